// The PE reader's invariants: a fault or sound results, names of bounded length without a zero
// byte, member prefixes that are prefixes, and the same answers from a second reading.
#include "fuzz/pe_check.h"

#include <optional>

#include "tools/check/pe_image.h"

namespace pecheck {

namespace {

// A default operator== compares every member, so a field added here joins the second-reading check
// by itself.
struct Reading {
    std::string headerFault, fault;
    bool dll = false;
    std::vector<std::string> exports, imports;
    std::optional<std::string> product;

    bool operator==(const Reading&) const = default;
};

// The order matters: fault() is taken once before any table is asked for and once after, so a
// fault met only while reading names shows in fault and leaves headerFault empty.
Reading read(const uint8_t* data, std::size_t size) {
    zcheck::PeImage image(data, size);
    Reading out;
    out.headerFault = image.fault();
    out.dll = image.isDll();
    out.product = image.versionString("ProductName");
    out.exports = image.exportNames();
    out.imports = image.importsFrom("SAMPFUNCS.asi");
    out.fault = image.fault();
    return out;
}

void checkNames(const std::vector<std::string>& names, const char* what,
                std::vector<std::string>& found) {
    if (names.size() > 65536) found.push_back(std::string(what) + ": over 65536 names");
    for (const std::string& name : names) {
        if (name.size() > 4096 || name.find('\0') != std::string::npos) {
            found.push_back(std::string(what) + ": a name over 4096 bytes or with a zero byte");
        }
        // rfind from position 0 can match only at the start; an empty prefix passes.
        if (name.rfind(zcheck::memberPrefix(name), 0) != 0) {
            found.push_back(std::string(what) + ": the member prefix of " + name +
                            " does not start it");
        }
        // Both sides must agree: an empty name declares no member, and a name with text must
        // declare one.
        if (zcheck::declaredMember(name).empty() != name.empty()) {
            found.push_back(std::string(what) + ": " + name + " declares no member");
        }
    }
}

}  // namespace

std::vector<std::string> findings(const uint8_t* data, std::size_t size) {
    std::vector<std::string> found;
    const Reading first = read(data, size);
    // Only a fault known before the queries forbids results; one found during them may leave names
    // already gathered.
    if (!first.headerFault.empty() &&
        (!first.exports.empty() || !first.imports.empty() || first.product)) {
        found.push_back("an image with a fault in its headers gave results");
    }
    if (!first.headerFault.empty() && first.fault != first.headerFault) {
        found.push_back("the headers' fault was lost");
    }
    checkNames(first.exports, "exports", found);
    checkNames(first.imports, "imports", found);
    // This builds a new PeImage over the same bytes, so a difference means the answer depends on
    // something besides the input.
    if (!(read(data, size) == first)) found.push_back("a second reading differs");
    return found;
}

}  // namespace pecheck

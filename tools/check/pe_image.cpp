// The PE32 reader: the headers and section table first, then, on request, the export table, the
// import table and the version resource. A read outside the file or its section throws a Fault
// inside this file, caught where the request began, so no damaged offset is ever followed.
#include "tools/check/pe_image.h"

#include <algorithm>

namespace zcheck {

namespace {

constexpr std::uint16_t machineI386 = 0x14C;
constexpr std::uint16_t pe32Magic = 0x10B;
constexpr std::uint16_t imageFileDll = 0x2000;
constexpr std::uint32_t resourceTypeVersion = 16;
// Bounds no real image comes near, so that a damaged count cannot make the work endless.
constexpr std::uint32_t maxNames = 65536;  // exported, or imported from one module in all
constexpr std::uint32_t maxImportModules = 4096;
// The terminating zero counts towards this, so the longest name cString returns has 4095 bytes.
constexpr std::size_t maxNameBytes = 4096;
constexpr std::size_t maxResourceEntries = 65536;  // read in all while looking for the version
constexpr int maxVersionLeaves = 16;

// Module names are compared without regard to case, as Windows does. Only A to Z are folded, so
// the result doesn't depend on the locale.
bool sameModule(std::string_view a, std::string_view b) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [&](char x, char y) { return lower(x) == lower(y); });
}

// Callers pass one UTF-16 unit at a time, so three bytes are enough and there is no four-byte
// form. For example, 0x20AC becomes E2 82 AC.
void appendUtf8(std::string& out, std::uint32_t c) {
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

}  // namespace

// Keeps the pointer rather than a copy, so the bytes must outlive the image. A Fault from the
// headers doesn't leave the constructor: it is stored in fault_, and each later request then
// returns empty at once, which keeps half-read sections from being used.
PeImage::PeImage(const unsigned char* data, std::size_t size) : data_(data), size_(size) {
    try {
        readHeaders();
    } catch (const Fault& fault) {
        fault_ = fault.what;
    }
}

std::uint16_t PeImage::u16(std::size_t offset) const {
    // Subtracting after the first test, instead of adding to offset, keeps an offset near the top
    // of the range from wrapping round and passing. With 10 bytes, offset 9 leaves 1 and throws.
    if (offset > size_ || size_ - offset < 2) throw Fault{"cut short"};
    return std::uint16_t(data_[offset] | data_[offset + 1] << 8);
}

std::uint32_t PeImage::u32(std::size_t offset) const {
    if (offset > size_ || size_ - offset < 4) throw Fault{"cut short"};
    return std::uint32_t(data_[offset]) | std::uint32_t(data_[offset + 1]) << 8 |
           std::uint32_t(data_[offset + 2]) << 16 | std::uint32_t(data_[offset + 3]) << 24;
}

// Turns an address in the loaded image into an offset in the file, and vouches that count bytes
// from there lie within one section's file bytes. With a section at 0x1000 whose 0x200 bytes start
// at file offset 0x400, rva 0x1010 gives 0x410; asking for 0x200 bytes there throws, since only
// 0x1F0 remain. Addresses in the headers, or in the part of a section that exists only in memory,
// throw as well.
std::size_t PeImage::offsetOf(std::uint32_t rva, std::size_t count, const char* what) const {
    for (const PeSection& s : sections_) {
        if (rva < s.virtualAddress) continue;
        const std::uint64_t into = rva - s.virtualAddress;
        // The section's bytes in the file; readHeaders made sure they all lie inside it.
        if (into < s.rawSize && count <= s.rawSize - into) return std::size_t(s.rawOffset + into);
    }
    throw Fault{what};
}

// The file offset just past the section that holds rva. It picks the same section as offsetOf does
// for a count of 1, so cString can use the two results as one range.
std::size_t PeImage::sectionEnd(std::uint32_t rva, const char* what) const {
    for (const PeSection& s : sections_) {
        if (rva >= s.virtualAddress && rva - s.virtualAddress < s.rawSize) {
            return std::size_t(std::uint64_t(s.rawOffset) + s.rawSize);
        }
    }
    throw Fault{what};
}

std::string PeImage::cString(std::uint32_t rva, const char* what) const {
    const std::size_t begin = offsetOf(rva, 1, what);
    const std::size_t end = std::min(sectionEnd(rva, what), begin + maxNameBytes);
    const auto* nul = static_cast<const unsigned char*>(std::find(data_ + begin, data_ + end, 0));
    // A name that reaches the section's end or the length bound without a zero is a fault, not a
    // shortened name.
    if (nul == data_ + end) throw Fault{what};
    return std::string(reinterpret_cast<const char*>(data_ + begin),
                       std::size_t(nul - data_) - begin);
}

void PeImage::readHeaders() {
    if (size_ == 0) throw Fault{"the file is empty"};
    if (size_ < 2 || data_[0] != 'M' || data_[1] != 'Z') {
        throw Fault{"it does not start as a Windows image does (no MZ header)"};
    }
    const std::uint32_t pe = u32(0x3C);
    if (u32(pe) != 0x00004550) throw Fault{"it has no PE header"};
    // This can't wrap: the signature read above has already shown that pe + 4 lies within the
    // file.
    const std::size_t coff = std::size_t(pe) + 4;
    if (u16(coff) != machineI386) throw Fault{"it is not a 32-bit x86 image"};
    const std::uint16_t sectionCount = u16(coff + 2);
    const std::uint16_t optionalSize = u16(coff + 16);
    dll_ = (u16(coff + 18) & imageFileDll) != 0;
    const std::size_t optional = coff + 20;
    // The offsets 92 and 96 used below hold for PE32 only; the 64-bit format places these fields
    // elsewhere.
    if (u16(optional) != pe32Magic) throw Fault{"it is not a PE32 image"};
    if (optionalSize < 96) throw Fault{"its optional header is damaged"};
    // Takes the smallest of the declared count, the entries that fit after the 96 fixed bytes, and
    // 16. An optional header of 224 bytes has room for (224 - 96) / 8 = 16 entries; one of 104
    // bytes has room for the export entry alone.
    const std::uint32_t directoryCount =
        std::min<std::uint32_t>({u32(optional + 92), std::uint32_t(optionalSize - 96) / 8, 16});
    // The order matters: entries 0, 1 and 2 of the data directory are exports, imports and
    // resources.
    Directory* const wanted[] = {&exportDirectory_, &importDirectory_, &resourceDirectory_};
    for (std::uint32_t i = 0; i < 3 && i < directoryCount; ++i) {
        wanted[i]->rva = u32(optional + 96 + 8 * i);
        wanted[i]->size = u32(optional + 100 + 8 * i);
    }
    // The section table follows the optional header at its declared size, whatever the number of
    // directories.
    const std::size_t table = optional + optionalSize;
    for (std::size_t i = 0; i < sectionCount; ++i) {
        const std::size_t at = table + 40 * i;
        PeSection s{u32(at + 12), u32(at + 8), u32(at + 20), u32(at + 16)};
        // The sum is made in 64 bits so that it can't wrap. A section without file bytes is let
        // through whatever its offset says, as offsetOf never matches it. offsetOf and sectionEnd
        // rely on this check.
        if (s.rawSize != 0 && std::uint64_t(s.rawOffset) + s.rawSize > size_) {
            throw Fault{"cut short: a section runs past the end of the file"};
        }
        sections_.push_back(s);
    }
}

// An empty list can mean no named exports or a fault. The first fault stays: after it, this and
// the other requests on the same image return nothing, even for tables that are intact.
std::vector<std::string> PeImage::exportNames() {
    if (!fault_.empty()) return {};
    try {
        return readExports();
    } catch (const Fault& fault) {
        fault_ = fault.what;
        return {};
    }
}

std::vector<std::string> PeImage::readExports() {
    if (exportDirectory_.size == 0) return {};
    constexpr const char* damaged = "its export table is damaged";
    const std::size_t directory = offsetOf(exportDirectory_.rva, 40, damaged);
    // Offset 24 holds the number of names and offset 32 the address of the table of name
    // addresses. Functions exported by ordinal alone are therefore not listed.
    const std::uint32_t count = u32(directory + 24);
    // Checked before count sizes the table and the reservation, so a damaged count can't ask for a
    // huge allocation.
    if (count > maxNames) throw Fault{damaged};
    const std::size_t names = offsetOf(u32(directory + 32), std::size_t(count) * 4, damaged);
    std::vector<std::string> out;
    out.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) out.push_back(cString(u32(names + 4 * i), damaged));
    return out;
}

std::vector<std::string> PeImage::importsFrom(std::string_view module) {
    if (!fault_.empty()) return {};
    try {
        return readImports(module);
    } catch (const Fault& fault) {
        fault_ = fault.what;
        return {};
    }
}

// Walks the 20-byte descriptors up to the all-zero one that ends the table, collecting the imports
// of each descriptor that names the module. The names of other modules are read too, so a damaged
// one faults the whole request.
std::vector<std::string> PeImage::readImports(std::string_view module) {
    if (importDirectory_.size == 0) return {};
    constexpr const char* damaged = "its import table is damaged";
    std::vector<std::string> out;
    for (std::uint32_t i = 0;; ++i) {
        if (i == maxImportModules) throw Fault{damaged};
        const std::uint64_t rva = std::uint64_t(importDirectory_.rva) + 20 * i;
        if (rva > UINT32_MAX) throw Fault{damaged};
        const std::size_t descriptor = offsetOf(std::uint32_t(rva), 20, damaged);
        const std::uint32_t lookup = u32(descriptor), nameRva = u32(descriptor + 12),
                            thunks = u32(descriptor + 16);
        if (lookup == 0 && nameRva == 0 && thunks == 0) return out;
        if (!sameModule(cString(nameRva, damaged), module)) continue;
        // The lookup table names the imports; an image bound before it was loaded may have only
        // the address table, which then holds the same entries.
        const std::uint32_t first = lookup != 0 ? lookup : thunks;
        // Many descriptors may name the module, each with the same long table: the bound holds
        // for all of them together.
        for (std::uint32_t j = 0;; ++j) {
            if (out.size() == maxNames) throw Fault{damaged};
            const std::uint64_t at = std::uint64_t(first) + 4 * j;
            if (at > UINT32_MAX) throw Fault{damaged};
            const std::uint32_t entry = u32(offsetOf(std::uint32_t(at), 4, damaged));
            if (entry == 0) break;
            // The top bit marks an import by ordinal, held in the low 16 bits: 0x8000000C is
            // listed as "#12".
            if ((entry & 0x80000000u) != 0) {
                out.push_back("#" + std::to_string(entry & 0xFFFF));
            } else if (entry > UINT32_MAX - 2) {
                throw Fault{damaged};
            } else {
                out.push_back(cString(entry + 2, damaged));  // after the two-byte hint
            }
        }
    }
}

std::optional<std::string> PeImage::versionString(std::string_view key) {
    if (!fault_.empty()) return std::nullopt;
    try {
        return readVersionString(key);
    } catch (const Fault& fault) {
        fault_ = fault.what;
        return std::nullopt;
    }
}

// Descends the three levels of the resource tree, type, id and language, and returns the value
// from the first version resource that has the key. One without the key leads on to the next, but
// a damaged one ends the search with a fault.
std::optional<std::string> PeImage::readVersionString(std::string_view key) {
    if (resourceDirectory_.size == 0) return std::nullopt;
    constexpr const char* damaged = "its resources are damaged";
    const std::uint32_t root = resourceDirectory_.rva;
    // The entries of the resource directory at offset from the root: (name or id, offset).
    // Directories may point back at each other, each level visiting a large one again for every
    // entry above it: the entries read in all are bounded.
    std::size_t entriesRead = 0;
    const auto entries = [&](std::uint32_t offset) {
        if (std::uint64_t(root) + offset + 16 > UINT32_MAX) throw Fault{damaged};
        const std::size_t at = offsetOf(root + offset, 16, damaged);
        // Named entries and numbered entries are counted separately but stand in one table, 8
        // bytes each.
        const std::size_t count = std::size_t(u16(at + 12)) + u16(at + 14);
        // Counted before the table is read, so directories that form a loop run into the bound
        // instead of going round for ever.
        entriesRead += count;
        if (entriesRead > maxResourceEntries) throw Fault{damaged};
        const std::size_t first = offsetOf(root + offset + 16, count * 8, damaged);
        std::vector<std::pair<std::uint32_t, std::uint32_t>> out;
        for (std::size_t i = 0; i < count; ++i) {
            out.emplace_back(u32(first + 8 * i), u32(first + 8 * i + 4));
        }
        return out;
    };
    constexpr std::uint32_t subdirectory = 0x80000000u;
    int leaves = 0;
    for (const auto& [type, typeAt] : entries(0)) {
        if (type != resourceTypeVersion || (typeAt & subdirectory) == 0) continue;
        for (const auto& [id, idAt] : entries(typeAt & ~subdirectory)) {
            if ((idAt & subdirectory) == 0) continue;
            for (const auto& [language, leafAt] : entries(idAt & ~subdirectory)) {
                if ((leafAt & subdirectory) != 0) continue;
                if (++leaves > maxVersionLeaves) throw Fault{damaged};
                if (std::uint64_t(root) + leafAt + 16 > UINT32_MAX) throw Fault{damaged};
                const std::size_t leaf = offsetOf(root + leafAt, 16, damaged);
                const std::uint32_t size = u32(leaf + 4);
                // Unlike the offsets in the directories, which count from the root, a leaf gives
                // its data's address as an rva.
                const std::size_t begin = offsetOf(u32(leaf), size, damaged);
                if (auto value = findVersionString(begin, begin + size, key)) return value;
            }
        }
    }
    return std::nullopt;
}

// VS_VERSIONINFO: a tree of blocks, each its length, its value's length, its type (1 for text),
// its key in UTF-16, then its value and its child blocks, each aligned to 4 bytes from the
// resource's start.
std::optional<std::string> PeImage::findVersionString(std::size_t begin, std::size_t end,
                                                      std::string_view key) const {
    constexpr const char* damaged = "its version resource is damaged";
    // Rounds up to 4 bytes counted from begin, not from the start of the file: with begin 0x402,
    // offset 0x407 gives 0x40A.
    const auto aligned = [begin](std::size_t at) { return begin + ((at - begin + 3) & ~3u); };
    struct Block {
        std::string key;
        std::size_t value, children, end;
    };
    // Reads the block at at, which must lie wholly before limit. Callers make sure that at least 6
    // bytes remain, so limit - at can't wrap. The minimum length of 6 also means that a walk over
    // the children always moves forward.
    const auto block = [&](std::size_t at, std::size_t limit) {
        const std::size_t length = u16(at);
        if (length < 6 || length > limit - at) throw Fault{damaged};
        Block out{{}, 0, 0, at + length};
        std::size_t c = at + 6;
        for (;; c += 2) {
            if (c + 2 > out.end) throw Fault{damaged};
            const std::uint16_t unit = u16(c);
            if (unit == 0) break;
            appendUtf8(out.key, unit);
        }
        // The last block may end without padding, so the rounded offset can pass its end and is
        // held to it.
        out.value = std::min(aligned(c + 2), out.end);
        // The value's length counts 16-bit units for text and bytes otherwise: 5 with type 1 means
        // 10 bytes.
        const std::size_t valueBytes = std::size_t(u16(at + 2)) * (u16(at + 4) == 1 ? 2 : 1);
        out.children =
            std::min(aligned(out.value + std::min(valueBytes, out.end - out.value)), out.end);
        return out;
    };
    const auto text = [&](const Block& b) {
        std::string out;
        for (std::size_t c = b.value; c + 2 <= b.end; c += 2) {
            const std::uint16_t unit = u16(c);
            if (unit == 0) break;
            appendUtf8(out, unit >= 0xD800 && unit < 0xE000 ? '?' : unit);
        }
        return out;
    };
    // Each child of b, in order; stops when visit returns a value.
    const auto children = [&](const Block& b, auto&& visit) -> std::optional<std::string> {
        // A tail of fewer than 6 bytes can't hold a block and is passed over as padding. The test
        // also stops the walk when rounding has carried at beyond the end.
        for (std::size_t at = b.children; at + 6 <= b.end;) {
            const Block child = block(at, b.end);
            if (auto found = visit(child)) return found;
            at = aligned(child.end);
        }
        return std::nullopt;
    };

    if (end - begin < 6) throw Fault{damaged};
    const Block root = block(begin, end);
    if (root.key != "VS_VERSION_INFO") throw Fault{damaged};
    // The strings lie three levels down: StringFileInfo, then a table per language, then the key
    // itself. Other blocks beside StringFileInfo are skipped, and the first table with the key
    // wins.
    return children(root, [&](const Block& info) -> std::optional<std::string> {
        if (info.key != "StringFileInfo") return std::nullopt;
        return children(info, [&](const Block& table) {
            return children(table, [&](const Block& value) -> std::optional<std::string> {
                if (value.key != key) return std::nullopt;
                return text(value);
            });
        });
    });
}

// The part of a decorated name that says which member it is, without its type: "?run@Host@@QAEXXZ"
// gives "?run@Host@@". A name without "@@" comes back whole. The view points into the argument's
// characters, so it must not outlive them.
std::string_view memberPrefix(std::string_view decorated) {
    const std::size_t end = decorated.find("@@");
    return end == std::string_view::npos ? decorated : decorated.substr(0, end + 2);
}

// Scopes are stored innermost first, so they are taken from the right: "?run@Host@game@@QAEXXZ" is
// cut to "run@Host@game" and becomes "game::Host::run". A name that doesn't start with '?', has
// nothing after its "@@" or has no "@@" at all is returned unchanged.
std::string declaredMember(std::string_view decorated) {
    const std::string_view prefix = memberPrefix(decorated);
    if (decorated.size() < 2 || decorated[0] != '?' || prefix.size() == decorated.size() ||
        prefix.size() < 4) {
        return std::string(decorated);
    }
    // "?member@class@outer@@" names outer::class::member.
    std::string_view scopes = prefix.substr(1, prefix.size() - 3);
    std::string out;
    while (!scopes.empty()) {
        const std::size_t at = scopes.rfind('@');
        const std::string_view last = at == std::string_view::npos ? scopes : scopes.substr(at + 1);
        if (!out.empty()) out += "::";
        out += last;
        scopes = at == std::string_view::npos ? std::string_view() : scopes.substr(0, at);
    }
    return out;
}

}  // namespace zcheck

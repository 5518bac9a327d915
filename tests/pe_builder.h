// Small PE32 DLLs made in memory for zorvex-check's tests: the headers and one section at
// bodyRva holding a body, to which the chosen data directories point.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace pe_builder {

// The section is mapped at this address, while its bytes lie at file offset 0x200. Every address
// written inside a body is therefore bodyRva plus an offset into the body: offset 40 is written as
// 0x1028.
constexpr std::uint32_t bodyRva = 0x1000;
// The values are indices into the optional header's array of data directories, and dllWith
// multiplies them by 8 to find an entry, so they must keep the PE format's numbering.
enum Directory { exportTable = 0, importTable = 1, resourceTable = 2 };

// Writes the value low byte first, as PE files need, whatever the byte order of the machine
// running the tests. It overwrites bytes already in the string and checks no bounds, so the caller
// sizes the string first.
inline void put32(std::string& bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = char(value >> (8 * i));
}

inline void put16(std::string& bytes, std::size_t at, std::uint16_t value) {
    bytes[at] = char(value);
    bytes[at + 1] = char(value >> 8);
}

inline std::string dllWith(const std::string& body, std::initializer_list<Directory> directories) {
    // The COFF header follows the 4-byte signature at 0x40. The optional header then starts at
    // 0x58 and the section table at 0x138; its one 40-byte entry ends at 0x160, well before the
    // body at 0x200.
    constexpr std::size_t coff = 0x44, optional = coff + 20, sections = optional + 224,
                          bodyAt = 0x200;
    std::string bytes(bodyAt, '\0');
    bytes[0] = 'M';
    bytes[1] = 'Z';
    put32(bytes, 0x3C, 0x40);
    // The length is given because a std::string made from the bare literal would stop at the first
    // of its two null bytes.
    bytes.replace(0x40, 4, std::string("PE\0\0", 4));
    put16(bytes, coff, 0x14C);
    put16(bytes, coff + 2, 1);
    put16(bytes, coff + 16, 224);
    // The flags add up from 0x2000 (a DLL), 0x100 (a 32-bit machine) and 0x2 (an executable
    // image).
    put16(bytes, coff + 18, 0x2102);
    put16(bytes, optional, 0x10B);
    // Sixteen directories of 8 bytes after the first 96 bytes give the 224 declared as the
    // optional header's size above.
    put32(bytes, optional + 92, 16);
    const auto size = std::uint32_t(body.size());
    for (Directory directory : directories) {
        // An entry is an address followed by a size, so the import table's pair lies at 104 and
        // 108. Each chosen directory spans the whole body, so its table must start at the body's
        // first byte.
        put32(bytes, optional + 96 + 8 * directory, bodyRva);
        put32(bytes, optional + 100 + 8 * directory, size);
    }
    // The size in memory equals the size in the file, so every address within the section has a
    // byte behind it.
    put32(bytes, sections + 8, size);
    put32(bytes, sections + 12, bodyRva);
    put32(bytes, sections + 16, size);
    put32(bytes, sections + 20, bodyAt);
    return bytes + body;
}

// A DLL whose export table gives these names.
inline std::string dllExporting(const std::vector<std::string>& names) {
    // The export directory takes 40 bytes, the array of name addresses follows it, and the strings
    // come last. With three names the strings start at offset 52.
    const std::size_t table = 40, strings = table + 4 * names.size();
    std::string body(strings, '\0');
    put32(body, 24, std::uint32_t(names.size()));
    put32(body, 32, bodyRva + std::uint32_t(table));
    for (std::size_t i = 0; i < names.size(); ++i) {
        // The body's size before the append is where this name will start, so the address must be
        // written before the name is added.
        put32(body, table + 4 * i, bodyRva + std::uint32_t(body.size()));
        body += names[i];
        body += '\0';
    }
    return dllWith(body, {exportTable});
}

// A DLL that imports these names from module.
inline std::string dllImporting(const std::string& module, const std::vector<std::string>& names) {
    // Two 20-byte descriptors come first: the one filled in below and a zeroed one that ends the
    // list. The extra lookup entry stays zero for the same reason, so three names put the module's
    // name at offset 56.
    const std::size_t lookup = 40, moduleAt = lookup + 4 * (names.size() + 1);
    std::string body(moduleAt, '\0');
    body += module;
    body += '\0';
    // The lookup table and the address table (offset 16) share one array, as both hold the same
    // entries in a file that has not been loaded.
    put32(body, 0, bodyRva + std::uint32_t(lookup));
    put32(body, 12, bodyRva + std::uint32_t(moduleAt));
    put32(body, 16, bodyRva + std::uint32_t(lookup));
    for (std::size_t i = 0; i < names.size(); ++i) {
        put32(body, lookup + 4 * i, bodyRva + std::uint32_t(body.size()));
        body += std::string(2, '\0') + names[i];  // the hint, then the name
        body += '\0';
    }
    return dllWith(body, {importTable});
}

}  // namespace pe_builder

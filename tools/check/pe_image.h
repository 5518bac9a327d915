// A reader of 32-bit Windows images (PE32) from their bytes: the export names, the names imported
// from one module and the version resource's strings. Every read is checked against the file's
// end and the section it lies in, so a cut or damaged file gives a fault, never a read past it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zcheck {

// Larger files are refused unread.
constexpr std::uintmax_t maxImageBytes = std::uintmax_t{64} << 20;

struct PeSection {
    std::uint32_t virtualAddress, virtualSize, rawOffset, rawSize;
};

class PeImage {
public:
    // The image in data[0, size), which must outlive it. Faults: fault() says what is wrong.
    PeImage(const unsigned char* data, std::size_t size);

    // Empty when the headers are sound; otherwise what is wrong, e.g. "cut short".
    const std::string& fault() const { return fault_; }
    bool isDll() const { return dll_; }

    // The names the export table gives, in its order. Nothing when there is no export table.
    // Sets fault() when the table is damaged.
    std::vector<std::string> exportNames();
    bool hasExportTable() const { return exportDirectory_.size != 0; }

    // The names imported from the module of that name (compared without regard to case, as
    // Windows does), in the import table's order, an import by ordinal N as "#N"; nothing when no
    // import comes from it. Sets fault() when the table is damaged.
    std::vector<std::string> importsFrom(std::string_view module);

    // The value of key in the version resource's first string table that has it, in UTF-8.
    // Nothing when there is none. Sets fault() when the resource is damaged.
    std::optional<std::string> versionString(std::string_view key);

private:
    struct Directory {
        std::uint32_t rva = 0, size = 0;
    };
    struct Fault {
        const char* what;
    };

    std::uint16_t u16(std::size_t offset) const;
    std::uint32_t u32(std::size_t offset) const;
    // The file offset of count bytes at rva, all inside one section's bytes in the file.
    std::size_t offsetOf(std::uint32_t rva, std::size_t count, const char* what) const;
    // The file offset where the section holding rva ends in the file.
    std::size_t sectionEnd(std::uint32_t rva, const char* what) const;
    std::string cString(std::uint32_t rva, const char* what) const;
    void readHeaders();
    std::vector<std::string> readExports();
    std::vector<std::string> readImports(std::string_view module);
    std::optional<std::string> readVersionString(std::string_view key);
    std::optional<std::string> findVersionString(std::size_t begin, std::size_t end,
                                                 std::string_view key) const;

    const unsigned char* data_;
    std::size_t size_;
    std::string fault_;
    bool dll_ = false;
    std::vector<PeSection> sections_;
    Directory exportDirectory_, importDirectory_, resourceDirectory_;
};

// What a Microsoft-decorated name declares: "SFRender::CreateNewFont" for
// "?CreateNewFont@SFRender@@QAEPAUstFontInfo@@PBDHK@Z", "GAME" for "?GAME@@3PAVCGame@@A"; any
// other name is itself.
std::string declaredMember(std::string_view decorated);

// The part of a decorated name that names its member, up to and with the first "@@"
// ("?CreateNewFont@SFRender@@"); a name without it is all prefix.
std::string_view memberPrefix(std::string_view decorated);

}  // namespace zcheck

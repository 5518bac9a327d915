// zorvex-check's PE reader on the seed images of fuzz/pe-corpus (a host, a plug-in, a program,
// and cut and damaged copies of them), the member a decorated name declares, and the fuzz
// target's invariants on every seed and found failure.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "fuzz/pe_check.h"
#include "tests/fuzz_inputs.h"
#include "tests/pe_builder.h"
#include "tools/check/pe_image.h"

namespace {

using pe_builder::dllWith;
using pe_builder::put16;
using pe_builder::put32;
using pe_builder::bodyRva;
using zcheck::PeImage;

// Reads in binary mode so that no byte is translated. A missing seed is reported by EXPECT, since
// ASSERT cannot be used in a function that returns a value; the caller then goes on with an empty
// string.
std::string seed(const char* name) {
    std::ifstream file(std::filesystem::path(ZORVEX_FUZZ_DIR "/pe-corpus") / name,
                       std::ios::binary);
    EXPECT_TRUE(file) << "no seed " << name;
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The image is given a pointer into bytes, so each test keeps the string in a local declared
// before the image, which outlives it.
PeImage imageOf(const std::string& bytes) {
    return PeImage(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

// Kept in byte order, where capitals sort before small letters. The export test compares the list
// as it is read; the import test sorts what it reads first, so a new name must be put in its
// sorted place.
const std::vector<std::string> hostNames = {
    "?CreateNewFont@SFRender@@QAEPAUstFontInfo@@PBDHK@Z",
    "?GAME@@3PAVCGame@@A",
    "?getGame@SAMPFUNCS@@QAEPAVSFGame@@XZ",
};

TEST(PeImage, ReadsTheHostsExportsAndVersionStrings) {
    const std::string bytes = seed("host.asi");
    PeImage image = imageOf(bytes);
    EXPECT_EQ(image.fault(), "");
    EXPECT_TRUE(image.isDll());
    EXPECT_TRUE(image.hasExportTable());
    EXPECT_EQ(image.exportNames(), hostNames);
    EXPECT_EQ(image.versionString("ProductName"), "Zorvex preview stand-in");
    EXPECT_EQ(image.versionString("FileDescription"), "Seed host");
    // A string the version resource lacks gives nullopt, and a module that is not imported gives
    // an empty list. Neither is a fault, which the last check of this test confirms.
    EXPECT_EQ(image.versionString("CompanyName"), std::nullopt);
    EXPECT_EQ(image.importsFrom("SAMPFUNCS.asi"), std::vector<std::string>());
    EXPECT_EQ(image.fault(), "");
}

TEST(PeImage, ReadsThePluginsImportsByModuleWithoutRegardToCase) {
    const std::string bytes = seed("plugin.sf");
    PeImage image = imageOf(bytes);
    std::vector<std::string> imports = image.importsFrom("sampfuncs.ASI");
    // The order of the imports in the seed is not part of what is checked.
    std::sort(imports.begin(), imports.end());
    EXPECT_EQ(imports, hostNames);
    EXPECT_EQ(image.importsFrom("KERNEL32.dll"), std::vector<std::string>());
    // A file without exports or a version resource is not damaged: the requests come back empty
    // and the fault stays empty too.
    EXPECT_FALSE(image.hasExportTable());
    EXPECT_EQ(image.exportNames(), std::vector<std::string>());
    EXPECT_EQ(image.versionString("ProductName"), std::nullopt);
    EXPECT_EQ(image.fault(), "");
}

TEST(PeImage, AProgramIsNoDll) {
    const std::string bytes = seed("program.exe");
    PeImage image = imageOf(bytes);
    EXPECT_EQ(image.fault(), "");
    EXPECT_FALSE(image.isDll());
}

TEST(PeImage, AnImportByOrdinalIsNamedByItsNumber) {
    const std::string bytes = seed("plugin-import-by-ordinal.sf");
    PeImage image = imageOf(bytes);
    const std::vector<std::string> imports = image.importsFrom("SAMPFUNCS.asi");
    EXPECT_EQ(image.fault(), "");
    ASSERT_EQ(imports.size(), 3u);
    // The import by ordinal keeps its place in the list, so the count is still three and the entry
    // can be found by index.
    EXPECT_EQ(imports[0], "#7");
}

// A damaged file: the fault the first request to meet the damage gives.
struct DamagedCase {
    // Becomes the end of the test's name, so it must be unique and made of letters, digits or
    // underscores.
    const char* name;
    const char* file;
    // Compared as the whole text, so rewording a message in the reader means changing its rows
    // here.
    const char* fault;
};

class DamagedImage : public testing::TestWithParam<DamagedCase> {};

TEST_P(DamagedImage, GivesItsFault) {
    const std::string bytes = seed(GetParam().file);
    PeImage image = imageOf(bytes);
    // Exports, imports and the version are asked for in this order, and the results of the first
    // two are dropped because the damage may lie in any of them. For a damaged version resource
    // the fault appears only at the third request; for a damaged export table it is set by the
    // first and must survive the other two.
    image.exportNames();
    image.importsFrom("SAMPFUNCS.asi");
    EXPECT_EQ(image.versionString("ProductName"), std::nullopt);
    EXPECT_EQ(image.fault(), GetParam().fault);
    // A request after the fault gives nothing, whatever it asks.
    EXPECT_EQ(image.exportNames(), std::vector<std::string>());
    EXPECT_EQ(image.importsFrom("SAMPFUNCS.asi"), std::vector<std::string>());
}

INSTANTIATE_TEST_SUITE_P(
    Seeds, DamagedImage,
    testing::Values(DamagedCase{"Empty", "empty", "the file is empty"},
                    DamagedCase{"OnlyMz", "mz-only", "cut short"},
                    DamagedCase{"CutInHeaders", "host-cut-in-headers.asi", "cut short"},
                    DamagedCase{"CutInSections", "host-cut-in-sections.asi",
                                "cut short: a section runs past the end of the file"},
                    DamagedCase{"PluginCut", "plugin-cut.sf",
                                "cut short: a section runs past the end of the file"},
                    DamagedCase{"NoPeSignature", "host-no-pe-signature.asi", "it has no PE header"},
                    DamagedCase{"PeOffsetPastEnd", "host-pe-offset-past-end.asi", "cut short"},
                    DamagedCase{"ExportTableOutside", "host-export-table-outside.asi",
                                "its export table is damaged"},
                    DamagedCase{"ExportCountHuge", "host-export-count-huge.asi",
                                "its export table is damaged"},
                    DamagedCase{"ExportNameOutside", "host-export-name-outside.asi",
                                "its export table is damaged"},
                    DamagedCase{"ExportNameUnterminated", "host-export-name-unterminated.asi",
                                "its export table is damaged"},
                    DamagedCase{"VersionLengthHuge", "host-version-length-huge.asi",
                                "its version resource is damaged"},
                    DamagedCase{"VersionLengthTiny", "host-version-length-tiny.asi",
                                "its version resource is damaged"},
                    DamagedCase{"ImportNameOutside", "plugin-import-name-outside.sf",
                                "its import table is damaged"},
                    DamagedCase{"ImportHintOutside", "plugin-import-hint-outside.sf",
                                "its import table is damaged"}),
    [](const testing::TestParamInfo<DamagedCase>& info) { return std::string(info.param.name); });

TEST(PeImage, AResourceTreeThatLoopsEndsWithoutAVersion) {
    const std::string bytes = seed("host-resource-loop.asi");
    PeImage image = imageOf(bytes);
    EXPECT_EQ(image.versionString("ProductName"), std::nullopt);
    // A request after a fault gives nothing, so getting the full list here also shows that the
    // loop left no fault behind.
    EXPECT_EQ(image.exportNames(), hostNames);
}

// Damage whose cost grows with the product of its counts ends with a fault, not after hours or
// gigabytes.
TEST(PeImage, ResourceDirectoriesThatPointBackAtALargeOneAreBounded) {
    // The root: 65535 entries, each of the version's type and each pointing back at the root,
    // which each of the three levels then reads again for every entry above it.
    constexpr std::uint16_t count = 65535;
    // A resource directory is a 16-byte header followed by 8-byte entries, so this one takes 16 +
    // 8 * 65535 = 524296 bytes.
    std::string body(16 + 8 * std::size_t(count), '\0');
    // Offset 14 counts the entries known by number; the count of named entries at offset 12 stays
    // zero.
    put16(body, 14, count);
    for (std::size_t i = 0; i < count; ++i) {
        // The first half of an entry is its type, and 16 is the type of version resources, so a
        // search for the version cannot skip any entry.
        put32(body, 16 + 8 * i, 16);
        // The high bit says that the entry leads to another directory, and the remaining bits give
        // its offset from the start of the resources: 0, the root itself. Following every entry
        // through three levels would take about 65535³, or 2.8 * 10^14, reads.
        put32(body, 20 + 8 * i, 0x80000000u);
    }
    const std::string bytes = dllWith(body, {pe_builder::resourceTable});
    PeImage image = imageOf(bytes);
    EXPECT_EQ(image.versionString("ProductName"), std::nullopt);
    EXPECT_EQ(image.fault(), "its resources are damaged");
}

TEST(PeImage, ManyDescriptorsOfTheModuleSharingOneLongTableAreBounded) {
    // 4095 descriptors, all naming SAMPFUNCS.asi and all giving the same 65535 imports.
    constexpr std::size_t modules = 4095, names = 65535;
    // The extra descriptor and the extra lookup entry stay zero and end their lists. The lookup
    // table starts at 20 * 4096 = 81920, the module's name at 344064 and the shared import at
    // 344080.
    constexpr std::size_t table = 20 * (modules + 1), nameAt = table + 4 * (names + 1),
                          importAt = nameAt + 16;
    std::string body(importAt + 4, '\0');
    for (std::size_t i = 0; i < modules; ++i) {
        // Each descriptor is a valid one, so only the total is out of proportion: 4095 * 65535 is
        // over 268 million names if each table is read in full.
        put32(body, 20 * i, bodyRva + table);
        put32(body, 20 * i + 12, bodyRva + nameAt);
        put32(body, 20 * i + 16, bodyRva + table);
    }
    for (std::size_t i = 0; i < names; ++i) put32(body, table + 4 * i, bodyRva + importAt);
    // Replaces 13 bytes with 13, so later offsets do not move, and the zero bytes left of the 16
    // reserved end the name.
    body.replace(nameAt, 13, "SAMPFUNCS.asi");
    // The two bytes before it are the hint and the zero after it ends the name, which makes one
    // import called "f".
    body[importAt + 2] = 'f';
    const std::string bytes = dllWith(body, {pe_builder::importTable});
    PeImage image = imageOf(bytes);
    // The names read before the limit was met are not handed out: a fault gives an empty list, not
    // a partial one.
    EXPECT_EQ(image.importsFrom("SAMPFUNCS.asi"), std::vector<std::string>());
    EXPECT_EQ(image.fault(), "its import table is damaged");
}

struct MemberCase {
    const char* name;
    const char* decorated;
    // Scopes run outermost first here, while the decorated name lists them innermost first:
    // "?draw@Inner@Outer@@" gives Outer::Inner::draw.
    const char* member;
    // The decorated name up to and including the first "@@", without the type and calling
    // convention that follow.
    const char* prefix;
};

class DeclaredMember : public testing::TestWithParam<MemberCase> {};

TEST_P(DeclaredMember, ComesFromTheNamesPrefix) {
    // A name that does not start with "?", has no "@@", or has nothing between the two comes back
    // unchanged from both functions, as the last four rows show.
    EXPECT_EQ(zcheck::declaredMember(GetParam().decorated), GetParam().member);
    EXPECT_EQ(zcheck::memberPrefix(GetParam().decorated), GetParam().prefix);
}

INSTANTIATE_TEST_SUITE_P(
    Names, DeclaredMember,
    testing::Values(MemberCase{"Member", "?CreateNewFont@SFRender@@QAEPAUstFontInfo@@PBDHK@Z",
                               "SFRender::CreateNewFont", "?CreateNewFont@SFRender@@"},
                    MemberCase{"Variable", "?GAME@@3PAVCGame@@A", "GAME", "?GAME@@"},
                    MemberCase{"NestedScopes", "?draw@Inner@Outer@@QAEXXZ", "Outer::Inner::draw",
                               "?draw@Inner@Outer@@"},
                    MemberCase{"PlainName", "_DllMain@12", "_DllMain@12", "_DllMain@12"},
                    MemberCase{"NoScopeEnd", "?broken@Name", "?broken@Name", "?broken@Name"},
                    MemberCase{"OnlyTheEnd", "?@@", "?@@", "?@@"}, MemberCase{"Empty", "", "", ""}),
    [](const testing::TestParamInfo<MemberCase>& info) { return std::string(info.param.name); });

// Both folders go through the same pecheck::findings, so an invariant added there is applied to
// the seeds and to the found failures alike.
TEST(PeFuzzInputs, SeedsHoldTheInvariants) {
    fuzzinputs::expectNoFindings(ZORVEX_FUZZ_DIR "/pe-corpus", true, pecheck::findings);
}

TEST(PeFuzzInputs, FoundFailuresStayFixed) {
    fuzzinputs::expectNoFindings(ZORVEX_FUZZ_DIR "/pe-regressions", false, pecheck::findings);
}

}  // namespace

// The version resources of the Windows build's files, read with zorvex-check's PE reader: the
// shipped files as Zorvex at the project's version, the stand-in host marked as the preview's,
// and the tests' second link of it without the mark.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "tools/check/pe_image.h"

namespace {

// Each row pairs one built file with the product and description its version resource must carry.
// The parameterised test opens the file, hands its bytes to the PE reader and compares the
// strings. The version is not in the row, because every file must carry the same one.
struct ResourceCase {
    const char* name;
    const char* file;  // in the Windows build's programs' folder
    const char* product;
    const char* description;
};

class VersionResource : public testing::TestWithParam<ResourceCase> {};

TEST_P(VersionResource, NamesTheFileAndTheVersion) {
    const std::string path = std::string(ZORVEX_WINDOWS_BIN "/") + GetParam().file;
    std::ifstream file(path, std::ios::binary);
    // ASSERT ends the test here, so a file that was not built is reported as such and not as a run
    // of wrong strings.
    ASSERT_TRUE(file) << "no " << path << ": run `make windows` first";
    const std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    zcheck::PeImage image(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    // A string the resource lacks comes back as nullopt, which equals no expected text, so a
    // missing entry fails like a wrong one.
    EXPECT_EQ(image.versionString("ProductName"), GetParam().product);
    EXPECT_EQ(image.versionString("FileDescription"), GetParam().description);
    EXPECT_EQ(image.versionString("FileVersion"), ZORVEX_VERSION);
    EXPECT_EQ(image.versionString("ProductVersion"), ZORVEX_VERSION);
    EXPECT_EQ(image.fault(), "");
}

// The first field becomes the test's name, where GoogleTest takes only letters, digits and
// underscores and no duplicates: hence LitePlugin, not zorvex-lite.sf.
INSTANTIATE_TEST_SUITE_P(
    WindowsBuild, VersionResource,
    testing::Values(ResourceCase{"Plugin", "zorvex.sf", "Zorvex", "Zorvex HUD with clock"},
                    ResourceCase{"LitePlugin", "zorvex-lite.sf", "Zorvex",
                                 "Zorvex HUD without clock"},
                    ResourceCase{"Check", "zorvex-check.exe", "Zorvex", "Zorvex install check"},
                    ResourceCase{"Preview", "zorvex-preview.exe", "Zorvex", "Zorvex preview"},
                    ResourceCase{"StandIn", "SAMPFUNCS.asi", "Zorvex preview stand-in",
                                 "Zorvex preview stand-in host, not SAMPFUNCS"}),
    [](const testing::TestParamInfo<ResourceCase>& info) { return std::string(info.param.name); });

TEST(VersionResource, TheTestsHostCarriesNoMark) {
    const std::string path = ZORVEX_UNMARKED_HOST;
    std::ifstream file(path, std::ios::binary);
    ASSERT_TRUE(file) << "no " << path << ": run `make windows` first";
    const std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    zcheck::PeImage image(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    // No product name would also be found in a file that is no host at all; the empty fault and
    // the exact export count below rule that out. An export added to or dropped from the host
    // changes the 24.
    EXPECT_EQ(image.versionString("ProductName"), std::nullopt);
    EXPECT_EQ(image.fault(), "");
    EXPECT_EQ(image.exportNames().size(), 24u);
}

}  // namespace

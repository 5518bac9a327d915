// zorvex.ini's reader on its own: what each kind of line sets, and what the one notice says; and
// the fuzz target's seeds and every failing input it found, through the same checks.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "fuzz/config_check.h"
#include "shell/config.h"

namespace {

struct ConfigCase {
    const char* name;
    std::string text;
    Layout layout;
    double scale;
    const char* notice;
};

void PrintTo(const ConfigCase& row, std::ostream* out) { *out << row.name; }

class ConfigLines : public testing::TestWithParam<ConfigCase> {};

TEST_P(ConfigLines, SetWhatTheyNameAndReportTheFirstBadLine) {
    const ConfigCase& row = GetParam();
    ConfigProblem problem;
    const Config config = parseConfig(row.text.data(), row.text.size(), problem);
    EXPECT_EQ(config.layout, row.layout);
    EXPECT_EQ(config.scale, row.scale);
    EXPECT_STREQ(problem.text, row.notice);
}

std::string repeated(char c, std::size_t count) { return std::string(count, c); }

const Layout canvas = Layout::canvas;
const Layout fit = Layout::fit;

INSTANTIATE_TEST_SUITE_P(
    Rows, ConfigLines,
    testing::Values(
        ConfigCase{"Empty", "", canvas, 1, ""},
        ConfigCase{"OnlyComments", "; a comment\n# another\n\n   \n", canvas, 1, ""},
        ConfigCase{"Fit", "layout = fit\n", fit, 1, ""},
        ConfigCase{"SectionCommentsAndScale",
                   "; mine\n[zorvex]\nlayout=fit\n# bigger\nscale = 1.5\n", fit, 1.5, ""},
        ConfigCase{"Crlf", "[zorvex]\r\nlayout = fit\r\nscale = 2\r\n", fit, 2, ""},
        ConfigCase{"TabsAndNoFinalNewline", "\t layout\t=\tfit \t\n  scale=0.75", fit, 0.75, ""},
        ConfigCase{"AnyCase", "[ZorVex]\nLAYOUT = Fit\n", fit, 1, ""},
        ConfigCase{"ByteOrderMark", "\xEF\xBB\xBFlayout = fit\n", fit, 1, ""},
        ConfigCase{"LastLineWins", "layout = fit\nlayout = canvas\n", canvas, 1, ""},
        ConfigCase{"ScaleEdges", "scale = 0.5\nscale = 3\n", canvas, 3, ""},
        ConfigCase{"NoEquals", "layout = fit\nwide screen please\n", fit, 1,
                   "zorvex.ini line 2: expected key = value, not \"wide screen please\""},
        ConfigCase{"NoKey", " = fit\n", canvas, 1,
                   "zorvex.ini line 1: expected key = value, not \"= fit\""},
        ConfigCase{"UnknownKey", "layout = fit\n\nsclae = 2\n", fit, 1,
                   "zorvex.ini line 3: unknown key \"sclae\""},
        ConfigCase{"BadLayout", "layout = wide\n", canvas, 1,
                   "zorvex.ini line 1: bad value \"wide\" for layout (canvas or fit)"},
        ConfigCase{"EmptyValue", "layout =\n", canvas, 1,
                   "zorvex.ini line 1: bad value \"\" for layout (canvas or fit)"},
        ConfigCase{"ScaleTooLarge", "layout = fit\nscale = 3.01\n", fit, 1,
                   "zorvex.ini line 2: bad value \"3.01\" for scale (0.5 to 3)"},
        ConfigCase{"ScaleTooSmall", "scale = 0.49", canvas, 1,
                   "zorvex.ini line 1: bad value \"0.49\" for scale (0.5 to 3)"},
        ConfigCase{"ScaleNotANumber", "scale = nan", canvas, 1,
                   "zorvex.ini line 1: bad value \"nan\" for scale (0.5 to 3)"},
        ConfigCase{"ScaleInfinite", "scale = inf", canvas, 1,
                   "zorvex.ini line 1: bad value \"inf\" for scale (0.5 to 3)"},
        ConfigCase{"ScaleWithExponent", "scale = 1e0", canvas, 1,
                   "zorvex.ini line 1: bad value \"1e0\" for scale (0.5 to 3)"},
        ConfigCase{"ScaleWithUnit", "scale = 2x", canvas, 1,
                   "zorvex.ini line 1: bad value \"2x\" for scale (0.5 to 3)"},
        ConfigCase{"FormatInValue", "layout = %n%n%s%x\n", canvas, 1,
                   "zorvex.ini line 1: bad value \"%n%n%s%x\" for layout (canvas or fit)"},
        ConfigCase{"FormatInKey", "%n%s = 1\n", canvas, 1,
                   "zorvex.ini line 1: unknown key \"%n%s\""},
        ConfigCase{"QuotedSafely", "layout = \"caf\xC3\xA9\"\n", canvas, 1,
                   "zorvex.ini line 1: bad value \"'caf?\?'\" for layout (canvas or fit)"},
        ConfigCase{
            "LongTextCut", "layout = " + repeated('w', 100), canvas, 1,
            "zorvex.ini line 1: bad value \"wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww...\" for layout "
            "(canvas or fit)"},
        ConfigCase{"SeveralBadLines", "sclae = 2\nlayout = fit\nwide\nscale = 9\n", fit, 1,
                   "zorvex.ini line 1: unknown key \"sclae\" (and 2 more bad lines)"},
        ConfigCase{"TwoBadLines", "a = 1\nb = 2\n", canvas, 1,
                   "zorvex.ini line 1: unknown key \"a\" (and 1 more bad line)"},
        ConfigCase{"OtherSectionIsNotOurs", "[other]\nlayout = fit\n[zorvex]\nscale = 2\n", canvas,
                   2, "zorvex.ini line 1: unknown section \"[other]\""},
        ConfigCase{"BrokenSection", "[zorvex\nlayout = fit\n", canvas, 1,
                   "zorvex.ini line 1: unknown section \"[zorvex\""},
        ConfigCase{"LargestFile", "layout = fit\n" + repeated(';', maxConfigBytes - 13), fit, 1,
                   ""},
        ConfigCase{"OneByteTooLarge", "layout = fit\n" + repeated(';', maxConfigBytes - 12), canvas,
                   1, "zorvex.ini is over 64 KiB; ignored"},
        ConfigCase{"NulByte", std::string("layout = fit\nscale = 2\0\n", 24), canvas, 1,
                   "zorvex.ini is not text (byte 0x00 on line 2); ignored"},
        ConfigCase{"ControlByte", "layout = fit\x1b\n", canvas, 1,
                   "zorvex.ini is not text (byte 0x1B on line 1); ignored"}),
    [](const testing::TestParamInfo<ConfigCase>& info) { return std::string(info.param.name); });

void checkAllIn(const std::filesystem::path& folder, bool mustHaveSome) {
    int inputs = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (!entry.is_regular_file() || entry.path().filename().string().front() == '.') continue;
        ++inputs;
        std::ifstream file(entry.path(), std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(file),
                                std::istreambuf_iterator<char>()};
        std::string report;
        for (const std::string& finding :
             configcheck::findings(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size())) {
            report += "\n  " + finding;
        }
        EXPECT_EQ(report, "") << entry.path().filename();
    }
    if (mustHaveSome) EXPECT_GT(inputs, 0) << "no inputs in " << folder;
}

TEST(ConfigFuzzInputs, SeedsHoldTheInvariants) {
    checkAllIn(ZORVEX_FUZZ_DIR "/config-corpus", true);
}

TEST(ConfigFuzzInputs, FoundFailuresStayFixed) {
    checkAllIn(ZORVEX_FUZZ_DIR "/config-regressions", false);
}

}  // namespace

// zorvex-check's report on game folders made here, with a host and a plug-in built in memory
// (tests/pe_builder.h): the bounds of the report on a crafted host and plug-in, and lines for
// hosts and files that mislead.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <zlib.h>

#include "tests/pe_builder.h"
#include "tools/check/check.h"

#if defined(__SANITIZE_ADDRESS__)
// GCC defines __SANITIZE_ADDRESS__ and Clang answers __has_feature, which is asked in an #if of
// its own because a compiler without it could not parse the call. Under AddressSanitizer the time
// and memory limits below are left out, as its checks and shadow memory cost both; the limits on
// the report's size and lines stay.
#define ZORVEX_CHECK_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZORVEX_CHECK_UNDER_ASAN 1
#endif
#endif

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

// A game folder of the test's own, with a host and a plug-in and nothing else.
class GameFolder : public testing::Test {
protected:
    void SetUp() override {
        // Process id and test name keep test processes running side by side apart; a parameterised
        // test's name holds a slash, so its folder is nested, which create_directories allows.
        // Removing the folder first clears what a process with the same id left behind.
        folder_ = fs::temp_directory_path() /
                  ("zorvex-check-" + std::to_string(getpid()) + "-" +
                   testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder_);
        fs::create_directories(folder_ / "SAMPFUNCS");
    }
    void TearDown() override { fs::remove_all(folder_); }

    void write(const fs::path& relative, const std::string& bytes) {
        // The stream is a temporary, closed at the end of this statement, so the bytes are in the
        // file before a report reads it.
        std::ofstream(folder_ / relative, std::ios::binary | std::ios::trunc) << bytes;
    }
    void install(const std::vector<std::string>& exports, const std::vector<std::string>& imports) {
        write("SAMPFUNCS.asi", pe_builder::dllExporting(exports));
        write("SAMPFUNCS/zorvex.sf", pe_builder::dllImporting("SAMPFUNCS.asi", imports));
    }
    Lines report() {
        Lines lines;
        zcheck::checkGameFolder(folder_.string(), nullptr,
                                [&](const std::string& line) { lines.push_back(line); });
        return lines;
    }
    // The report's lines about the names the plug-in imports.
    Lines bindingLines() {
        // Runs the whole check again on each call and keeps the lines that contain " imports", so
        // a change of that wording in the report would empty this list.
        Lines lines;
        for (const std::string& line : report()) {
            if (line.find(" imports") != std::string::npos) lines.push_back(line);
        }
        return lines;
    }

    fs::path folder_;
};

// A decorated C++ name of one SFRender member, made distinct by the number: member("Draw", 2) is
// ?Draw@SFRender@@QAEXH2@Z. Names that differ in the number alone count as overloads of the same
// member in the report.
std::string member(const std::string& name, std::size_t i) {
    return "?" + name + "@SFRender@@QAEXH" + std::to_string(i) + "@Z";
}

// None of the 24 imports is exported, so the report gives one verdict on the host instead of 24
// lines. A single match switches it to naming each lacking name; the Print that host and plug-in
// share in the tests below serves that.
TEST_F(GameFolder, AHostOfNoneOfThePluginsNamesIsOneLine) {
    std::vector<std::string> imports;
    for (std::size_t i = 0; i < 24; ++i) imports.push_back(member("Draw", i));
    install({"?other@@YAXXZ", "DllMain"}, imports);
    EXPECT_EQ(bindingLines(), Lines{"problem: SAMPFUNCS.asi exports none of the 24 names "
                                    "zorvex.sf imports: it is not SAMPFUNCS"});
}

// The nearest are those that share the longest start with the lacking name.
TEST_F(GameFolder, ALackingNameListsTheThreeNearestNamesOfItsMember) {
    // Against the lacking QAEXHH@Z, QAEXHHH@Z shares six characters after the common part, QAEXH@Z
    // five, QAEXM@Z and QAEXN@Z four and QBEXXZ one. The first three are listed, M before N in the
    // tie, and the five exports of Draw leave 2 more. Text has no export at all, so its line lists
    // none.
    const std::string draw = "?Draw@SFRender@@";
    install({draw + "QAEXH@Z", draw + "QAEXHHH@Z", draw + "QAEXM@Z", draw + "QAEXN@Z",
             draw + "QBEXXZ", "?Print@SFRender@@QAEXXZ"},
            {"?Print@SFRender@@QAEXXZ", draw + "QAEXHH@Z", "?Text@SFRender@@QAEXXZ"});
    EXPECT_EQ(bindingLines(),
              (Lines{"problem: SAMPFUNCS.asi lacks SFRender::Draw as zorvex.sf imports it: " +
                         draw + "QAEXHH@Z; SAMPFUNCS.asi has " + draw + "QAEXHHH@Z, " + draw +
                         "QAEXH@Z, " + draw + "QAEXM@Z (and 2 more)",
                     "problem: SAMPFUNCS.asi lacks SFRender::Text as zorvex.sf imports it: "
                     "?Text@SFRender@@QAEXXZ; SAMPFUNCS.asi has no export of that member"}));
}

// Bytes of a name that would split the line or reach the terminal as a command.
TEST_F(GameFolder, ANameOfControlBytesStaysOneHarmlessLine) {
    const std::string draw = "?Draw\n\x1B[2J@SFRender@@";
    install({draw + "QAEXH@Z", "?Print@SFRender@@QAEXXZ"},
            {"?Print@SFRender@@QAEXXZ", draw + "QAEXXZ"});
    EXPECT_EQ(bindingLines(),
              Lines{"problem: SAMPFUNCS.asi lacks SFRender::Draw\\x0A\\x1B[2J as zorvex.sf "
                    "imports it: ?Draw\\x0A\\x1B[2J@SFRender@@QAEXXZ; SAMPFUNCS.asi has "
                    "?Draw\\x0A\\x1B[2J@SFRender@@QAEXH@Z"});
}

struct NameBytesCase {
    // Becomes the suffix of the test's name, so it must be unique and hold only letters, digits
    // and underscores.
    const char* what;
    std::string name;
    std::string shown;
};

class NameBytes : public GameFolder, public testing::WithParamInterface<NameBytesCase> {};

TEST_P(NameBytes, AreWrittenAsTheTraceWritesThem) {
    install({"?Print@SFRender@@QAEXXZ"}, {"?Print@SFRender@@QAEXXZ", GetParam().name});
    EXPECT_EQ(bindingLines(), Lines{"problem: SAMPFUNCS.asi lacks " + GetParam().shown +
                                    " as zorvex.sf imports it: " + GetParam().shown +
                                    "; SAMPFUNCS.asi has no export of that member"});
}

// Bytes that are not well-formed UTF-8, and control characters even when they are, come out as
// \xNN each; other text is kept. C2 9B is valid UTF-8 for the control U+009B and is escaped, C3 A9
// is a letter and stays. C0 AF is a slash in two bytes where one would do, ED A0 80 the surrogate
// U+D800. The split literals end a hex escape that would otherwise take in the b as a digit.
INSTANTIATE_TEST_SUITE_P(
    Cases, NameBytes,
    testing::Values(NameBytesCase{"delete",
                                  "a\x7F"
                                  "b",
                                  "a\\x7Fb"},
                    NameBytesCase{"tab_and_bell", "a\tb\a", "a\\x09b\\x07"},
                    NameBytesCase{"utf8_kept", "caf\xC3\xA9", "caf\xC3\xA9"},
                    NameBytesCase{"c1_control",
                                  "a\xC2\x9B"
                                  "b",
                                  "a\\xC2\\x9Bb"},
                    NameBytesCase{"lone_lead_byte", "a\xC3", "a\\xC3"},
                    NameBytesCase{"overlong_slash", "a\xC0\xAF", "a\\xC0\\xAF"},
                    NameBytesCase{"surrogate", "a\xED\xA0\x80", "a\\xED\\xA0\\x80"},
                    NameBytesCase{"not_utf8", "\xFF\xFE", "\\xFF\\xFE"}),
    [](const auto& info) { return std::string(info.param.what); });

// A host that is there but no file to read is named with the reason, not taken for a folder
// without SAMPFUNCS.
struct UnreadableHostCase {
    const char* what;
    void (*make)(const fs::path& host);
    std::string line;
};

class UnreadableHost : public GameFolder, public testing::WithParamInterface<UnreadableHostCase> {};

TEST_P(UnreadableHost, IsNamedWithWhy) {
    write("SAMPFUNCS/zorvex.sf", pe_builder::dllImporting("SAMPFUNCS.asi", {"?f@@YAXXZ"}));
    GetParam().make(folder_ / "SAMPFUNCS.asi");
    const Lines lines = report();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], GetParam().line);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnreadableHost,
    testing::Values(
        UnreadableHostCase{
            "dangling_link",
            [](const fs::path& host) { fs::create_symlink("SAMPFUNCS-gone.asi", host); },
            "problem: SAMPFUNCS.asi cannot be read: it is a link to a file that is not there"},
        UnreadableHostCase{
            "loop_of_links",
            [](const fs::path& host) {
                // Relative link targets are looked up from the link's own folder, so the two names
                // lead to each other and opening either fails with ELOOP.
                fs::create_symlink("SAMPFUNCS-2.asi", host);
                fs::create_symlink("SAMPFUNCS.asi", host.parent_path() / "SAMPFUNCS-2.asi");
            },
            "problem: SAMPFUNCS.asi cannot be read: it is a link in a loop of links"},
        UnreadableHostCase{"fifo",
                           [](const fs::path& host) { ASSERT_EQ(mkfifo(host.c_str(), 0600), 0); },
                           "problem: SAMPFUNCS.asi cannot be read: it is not a regular file"},
        UnreadableHostCase{"folder", [](const fs::path& host) { fs::create_directory(host); },
                           "problem: SAMPFUNCS.asi cannot be read: it is a folder"}),
    [](const auto& info) { return std::string(info.param.what); });

// PNG files made here, well-formed or with one fault.
std::string be32(std::uint32_t value) {
    // PNG stores its integers with the highest byte first: 16 becomes 00 00 00 10 in hex.
    return {char(value >> 24), char(value >> 16), char(value >> 8), char(value)};
}

std::string chunk(const char* type, const std::string& data) {
    // The length counts the data alone while the checksum covers type and data, so an empty IEND
    // chunk still takes 12 bytes.
    const std::string body = type + data;
    const auto crc =
        std::uint32_t(crc32(0, reinterpret_cast<const Bytef*>(body.data()), uInt(body.size())));
    return be32(std::uint32_t(data.size())) + body + be32(crc);
}

std::string deflated(const std::string& raw) {
    // compressBound gives the most the result can need; compress then writes the true length into
    // size, and the string is cut to it.
    uLongf size = compressBound(uLong(raw.size()));
    std::string out(size, '\0');
    compress(reinterpret_cast<Bytef*>(out.data()), &size,
             reinterpret_cast<const Bytef*>(raw.data()), uLong(raw.size()));
    out.resize(size);
    return out;
}

// Rows of zero pixels, each after its filter type.
std::string rows(std::uint32_t width, std::uint32_t height, std::uint32_t bytesPerPixel,
                 char filter = 0) {
    std::string raw;
    // One filter byte and then the pixels: a 16 x 16 picture of 4 bytes a pixel makes 16 rows of
    // 65 bytes, 1040 in all. PNG has filter types 0 to 4, so a 9 gives data that inflates but is
    // no picture.
    for (std::uint32_t y = 0; y < height; ++y)
        raw += filter + std::string(width * bytesPerPixel, '\0');
    return raw;
}

std::string png(std::uint32_t width, std::uint32_t height, int depth, int colourType,
                const std::string& imageData, const std::string& before = {}) {
    const std::string header =
        be32(width) + be32(height) + std::string{char(depth), char(colourType), 0, 0, 0};
    return "\x89PNG\r\n\x1A\n" + chunk("IHDR", header) + before + chunk("IDAT", imageData) +
           chunk("IEND", "");
}

const std::string goodStar = png(16, 16, 8, 6, deflated(rows(16, 16, 4)));

// A game folder with the placeholder icon set, one file of which the case replaces.
class IconFiles : public GameFolder {
protected:
    void SetUp() override {
        GameFolder::SetUp();
        fs::copy(fs::path(ZORVEX_GAME_DIR) / "SAMPFUNCS" / "weapons_icons",
                 folder_ / "SAMPFUNCS" / "weapons_icons");
    }
    // The report's lines about the icons.
    Lines iconLines() {
        Lines lines;
        for (const std::string& line : report()) {
            // The second text catches the summary line, which speaks of icon files without naming
            // their folder.
            if (line.find("weapons_icons") != std::string::npos ||
                line.find("icon files") != std::string::npos) {
                lines.push_back(line);
            }
        }
        return lines;
    }
};

struct IconCase {
    const char* what;
    std::string bytes;
    std::string why;
};

class BadIcon : public IconFiles, public testing::WithParamInterface<IconCase> {};

TEST_P(BadIcon, IsNamedWithWhyItDoesNotDecode) {
    write("SAMPFUNCS/weapons_icons/star.png", GetParam().bytes);
    // The list must be this line alone, so the fault may not also draw the ok line for the folder.
    EXPECT_EQ(iconLines(),
              Lines{"problem: SAMPFUNCS/weapons_icons/star.png does not decode: " + GetParam().why +
                    "; unpack the zip again, or save your picture again as PNG"});
}

// The cuts rest on the file's layout. The signature takes 8 bytes and the header chunk 25, so the
// image chunk begins at 33 and its data at 41: 50 bytes keep nine of the data. The last 12 bytes
// are the end chunk and the 4 before them the image chunk's checksum, which XXXX replaces. The
// 8192 x 8192 header promises 256 MiB of pixels over ten bytes, and must still end in the same
// plain reason.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadIcon,
    testing::Values(
        IconCase{"bit_depth_7", png(16, 16, 7, 6, deflated(rows(16, 16, 4))),
                 "its bit depth 7 is not one colour type 6 takes"},
        IconCase{"filter_type_9", png(16, 16, 8, 6, deflated(rows(16, 16, 4, 9))),
                 "its image data does not decode"},
        IconCase{"random_image_data", png(16, 16, 8, 6, "\x13\x57\x9B\xDF\x02\x46\x8A\xCE"),
                 "its image data does not decode"},
        IconCase{"palette_without_plte", png(16, 16, 8, 3, deflated(rows(16, 16, 1))),
                 "it has colour type 3 and no PLTE chunk before its image data"},
        IconCase{"large_header_over_10_bytes", png(8192, 8192, 8, 6, std::string(10, '\0')),
                 "its image data does not decode"},
        IconCase{"colour_type_5", png(16, 16, 8, 5, deflated(rows(16, 16, 4))),
                 "its colour type 5 is none PNG has"},
        IconCase{"bad_checksum",
                 goodStar.substr(0, goodStar.size() - 16) + "XXXX" +
                     goodStar.substr(goodStar.size() - 12),
                 "its IDAT chunk's checksum is wrong"},
        IconCase{"cut_short", goodStar.substr(0, 50), "it is cut short in its IDAT chunk"},
        IconCase{"empty", "", "it is no PNG: it does not start with PNG's signature"}),
    [](const auto& info) { return std::string(info.param.what); });

// FIFOs where the icon and zorvex.ini belong are named at once: opened for reading, each would
// wait for a writer.
TEST_F(IconFiles, FifosForAnIconAndTheConfigAreNamedWithoutWaiting) {
    // mkfifo fails on a name that exists, so the copied icon goes first.
    fs::remove(folder_ / "SAMPFUNCS/weapons_icons/star.png");
    ASSERT_EQ(mkfifo((folder_ / "SAMPFUNCS/weapons_icons/star.png").c_str(), 0600), 0);
    ASSERT_EQ(mkfifo((folder_ / "SAMPFUNCS/zorvex.ini").c_str(), 0600), 0);
    const Lines lines = report();
    EXPECT_EQ(iconLines(), Lines{"problem: SAMPFUNCS/weapons_icons holds 1 of the 44 icon files "
                                 "that cannot be read (star.png): it is not a regular file"});
    EXPECT_EQ(lines.back(),
              "problem: SAMPFUNCS/zorvex.ini cannot be read: it is not a regular file");
}

TEST_F(IconFiles, AnIconLargerThan1024PixelsOnASideIsNotedWithItsMemory) {
    // A pixel counts as 4 bytes in the game: 2048 * 1024 * 4 is 8 MiB, and two loads make 16. 1025
    // * 1025 * 4 is just over 4 MiB and is written as 4, so the sum is 20. 1025 is the smallest
    // side past the limit.
    write("SAMPFUNCS/weapons_icons/nvgogglesicon.png",
          png(2048, 1024, 8, 6, deflated(rows(2048, 1024, 4))));
    write("SAMPFUNCS/weapons_icons/star.png", png(1025, 1025, 8, 6, deflated(rows(1025, 1025, 4))));
    EXPECT_EQ(iconLines(),
              (Lines{"ok: SAMPFUNCS/weapons_icons holds the 44 icon files, each a whole PNG",
                     "note: SAMPFUNCS/weapons_icons holds 1 of the 44 icon files that are not "
                     "square, which the panel draws squeezed into its square: nvgogglesicon.png "
                     "(2048 x 1024)",
                     "note: SAMPFUNCS/weapons_icons/nvgogglesicon.png is 2048x1024 pixels: the "
                     "game holds it in 16 MiB, once for each of its 2 loads",
                     "note: SAMPFUNCS/weapons_icons/star.png is 1025x1025 pixels: the game holds "
                     "it in 4 MiB",
                     "note: the 2 icon files larger than 1024 pixels on a side take 20 MiB in "
                     "the game"}));
}

// A file whose reported size is 0 but which has text is read to its end, as the plug-in reads it:
// /proc/self/status through a link is lines of "Name:\t..." the plug-in names as bad.
TEST_F(IconFiles, AnIniOfNoReportedSizeIsReadToItsEnd) {
    fs::create_symlink("/proc/self/status", folder_ / "SAMPFUNCS/zorvex.ini");
    const Lines lines = report();
    ASSERT_FALSE(lines.empty());
    // rfind from position 0 can match only at the start, so this asks for the beginning and leaves
    // the line number and the rest open.
    EXPECT_EQ(lines.back().rfind("problem: zorvex.ini line ", 0), 0u) << lines.back();
}

// The program's report for a folder, its exit status, and how long it took.
struct ProgramRun {
    // Stays -1 when the program could not be started or was ended by a signal.
    int status = -1;
    std::string report;
    double seconds = 0;     // from start to end
    double cpuSeconds = 0;  // of the processor's time, which a loaded machine does not stretch
    long peakKiB = 0;
};

// Runs the built program as a child, so its processor time and peak memory are measured apart from
// the test's own. The game folder is passed as its one argument, and its standard output goes to
// the file out, which is read back whole once the child has ended.
ProgramRun runProgram(const fs::path& game, const fs::path& out) {
    const std::string program = ZORVEX_CHECK, folder = game.string();
    char* argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>(folder.c_str()), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const auto started = std::chrono::steady_clock::now();
    ProgramRun run;
    pid_t pid;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return run;
    int status = 0;
    rusage usage{};
    // wait4 gives the usage of this child alone, where getrusage for children would mix in those
    // that ran before.
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status)) return run;
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    run.status = WEXITSTATUS(status);
    run.peakKiB = usage.ru_maxrss;
    const auto seconds = [](const timeval& t) {
        return double(t.tv_sec) + double(t.tv_usec) / 1e6;
    };
    run.cpuSeconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
    std::ifstream in(out, std::ios::binary);
    run.report.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return run;
}

// No plug-in and 100,000 files named like it, each holding MZ: each was a line (13.3 MB).
TEST_F(GameFolder, ManyStrayNamesAreFiftyLinesThenACount) {
    write("SAMPFUNCS.asi", pe_builder::dllExporting({"?f@@YAXXZ"}));
    constexpr int strays = 100000;
    for (int i = 0; i < strays; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "SAMPFUNCS/zorvex%06d.bak", i);
        write(name, "MZ");
    }
    const ProgramRun run = runProgram(folder_, folder_ / "report.txt");
    std::printf(
        "%d stray names: %zu bytes of report in %.2f s (%.2f s of processor time), peak "
        "resident %ld KiB\n",
        strays, run.report.size(), run.seconds, run.cpuSeconds, run.peakKiB);
    EXPECT_EQ(run.status, 1);
    EXPECT_LT(run.report.size(), 1u << 20);
#if !defined(ZORVEX_CHECK_UNDER_ASAN)
    EXPECT_LT(run.cpuSeconds, 2.0);
#endif
    Lines strayLines;
    std::istringstream lines(run.report);
    for (std::string line; std::getline(lines, line);) {
        // Six digits for a number below 100000 start with 0, so zorvex0 finds every stray's line
        // but not zorvex.sf or zorvex.ini; the second text finds the closing count.
        if (line.find("zorvex0") != std::string::npos ||
            line.find(" more files") != std::string::npos)
            strayLines.push_back(line);
    }
    // Fifty lines and the count: 100000 - 50 leaves 99950. Index 49 holding zorvex000049 shows the
    // files are reported in name order, not in whatever order the folder lists them.
    ASSERT_EQ(strayLines.size(), 51u);
    EXPECT_EQ(strayLines[49],
              "problem: SAMPFUNCS/zorvex000049.bak is named like Zorvex's plug-in but is no Zorvex "
              "build: unpack the zip into the game folder again");
    EXPECT_EQ(strayLines[50],
              "problem: 99950 more files in the game folder, scripts and SAMPFUNCS are named like "
              "Zorvex's plug-in or are one");
}

// A host of 65,536 exports of one member against a plug-in that imports one of them and 2,000
// names the host lacks: unbounded, it listed every export for every lacking name (1.55 GB).
class CraftedHost : public GameFolder {
protected:
    static constexpr std::size_t exports = 65536, lacking = 2000;

    void SetUp() override {
        GameFolder::SetUp();
        std::vector<std::string> offered, imports;
        // The host takes the even numbers and the lacking names the odd ones, so no lacking name
        // is exported by chance. The first offered name is imported too: with no shared name at
        // all the report would be the single line about a host that is not SAMPFUNCS.
        for (std::size_t i = 0; i < exports; ++i) offered.push_back(member("Draw", 2 * i));
        imports.push_back(offered[0]);
        for (std::size_t i = 0; i < lacking; ++i) imports.push_back(member("Draw", 2 * i + 1));
        install(offered, imports);
    }
};

TEST_F(CraftedHost, TheReportNamesFiftyLacksThenCountsTheRest) {
    const Lines lines = bindingLines();
    ASSERT_EQ(lines.size(), 51u);
    for (std::size_t i = 0; i < 50; ++i) {
        EXPECT_EQ(lines[i].rfind("problem: SAMPFUNCS.asi lacks SFRender::Draw as zorvex.sf "
                                 "imports it: " +
                                     member("Draw", 2 * i + 1) + "; SAMPFUNCS.asi has ",
                                 0),
                  0u)
            << lines[i];
        // All 65536 exports are of Draw and three are shown, so each line must end with (and 65533
        // more).
        const std::string more = " (and " + std::to_string(exports - 3) + " more)";
        EXPECT_EQ(lines[i].substr(lines[i].size() - more.size()), more) << lines[i];
        EXPECT_LT(lines[i].size(), 300u);
    }
    EXPECT_EQ(lines[50], "problem: SAMPFUNCS.asi lacks 1950 more of the names zorvex.sf imports");
}

TEST_F(CraftedHost, TheProgramStaysWithinItsTimeAndMemory) {
    // 2000 lacking names against 65536 exports are 131 million pairs, so costly work on each pair
    // would show in the time limit below, and keeping the candidates of each name in the memory
    // limit.
    const ProgramRun run = runProgram(folder_, folder_ / "report.txt");
    EXPECT_EQ(run.status, 1);
    std::printf("crafted host: %zu bytes of report in %.2f s, peak resident %ld KiB\n",
                run.report.size(), run.seconds, run.peakKiB);
    EXPECT_LT(run.report.size(), 64u * 1024);
#if !defined(ZORVEX_CHECK_UNDER_ASAN)
    EXPECT_LT(run.seconds, 2.0);
    EXPECT_LT(run.peakKiB, 64L * 1024);
#endif
}

}  // namespace

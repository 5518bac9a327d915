// zorvex-check's report on game folders made here, with a host and a plug-in built in memory
// (tests/pe_builder.h): the bounds of the report on a crafted host and plug-in, and lines for
// hosts and files that mislead.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/pe_builder.h"
#include "tools/check/check.h"

#if defined(__SANITIZE_ADDRESS__)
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
        folder_ = fs::temp_directory_path() /
                  ("zorvex-check-" + std::to_string(getpid()) + "-" +
                   testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder_);
        fs::create_directories(folder_ / "SAMPFUNCS");
    }
    void TearDown() override { fs::remove_all(folder_); }

    void write(const fs::path& relative, const std::string& bytes) {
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
        Lines lines;
        for (const std::string& line : report()) {
            if (line.find(" imports") != std::string::npos) lines.push_back(line);
        }
        return lines;
    }

    fs::path folder_;
};

std::string member(const std::string& name, std::size_t i) {
    return "?" + name + "@SFRender@@QAEXH" + std::to_string(i) + "@Z";
}

TEST_F(GameFolder, AHostOfNoneOfThePluginsNamesIsOneLine) {
    std::vector<std::string> imports;
    for (std::size_t i = 0; i < 24; ++i) imports.push_back(member("Draw", i));
    install({"?other@@YAXXZ", "DllMain"}, imports);
    EXPECT_EQ(bindingLines(), Lines{"problem: SAMPFUNCS.asi exports none of the 24 names "
                                    "zorvex.sf imports: it is not SAMPFUNCS"});
}

// The nearest are those that share the longest start with the lacking name.
TEST_F(GameFolder, ALackingNameListsTheThreeNearestNamesOfItsMember) {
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

// A host of 65,536 exports of one member against a plug-in that imports one of them and 2,000
// names the host lacks: unbounded, it listed every export for every lacking name (1.55 GB).
class CraftedHost : public GameFolder {
protected:
    static constexpr std::size_t exports = 65536, lacking = 2000;

    void SetUp() override {
        GameFolder::SetUp();
        std::vector<std::string> offered, imports;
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
        const std::string more = " (and " + std::to_string(exports - 3) + " more)";
        EXPECT_EQ(lines[i].substr(lines[i].size() - more.size()), more) << lines[i];
        EXPECT_LT(lines[i].size(), 300u);
    }
    EXPECT_EQ(lines[50], "problem: SAMPFUNCS.asi lacks 1950 more of the names zorvex.sf imports");
}

TEST_F(CraftedHost, TheProgramStaysWithinItsTimeAndMemory) {
    const fs::path out = folder_ / "report.txt";
    const std::string program = ZORVEX_CHECK, game = folder_.string();
    char* argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>(game.c_str()), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const auto started = std::chrono::steady_clock::now();
    pid_t pid;
    ASSERT_EQ(posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    rusage usage{};
    ASSERT_EQ(wait4(pid, &status, 0, &usage), pid);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    const auto bytes = fs::file_size(out);
    std::printf("crafted host: %ju bytes of report in %.2f s, peak resident %ld KiB\n",
                static_cast<uintmax_t>(bytes), seconds, usage.ru_maxrss);
    EXPECT_LT(bytes, 64u * 1024);
#if !defined(ZORVEX_CHECK_UNDER_ASAN)
    EXPECT_LT(seconds, 2.0);
    EXPECT_LT(usage.ru_maxrss, 64L * 1024);  // KiB
#endif
}

}  // namespace

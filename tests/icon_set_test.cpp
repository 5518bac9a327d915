// The placeholder icon set: runs zorvex-make-icons into temporary folders and checks what it
// writes. The generator is ZORVEX_MAKE_ICONS from the environment, or the path built in.
// With ZORVEX_ICON_DIR set, the set in that folder (the one the build ships) is checked too.

#include "hud/icon_table.h"
#include "sim/paint/raster.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;

namespace {

std::string generator() {
    if (const char* env = std::getenv("ZORVEX_MAKE_ICONS")) return env;
#ifdef ZORVEX_MAKE_ICONS
    return ZORVEX_MAKE_ICONS;
#else
    return "zorvex-make-icons";
#endif
}

struct RunResult {
    int status;  // exit status, or -1 if it did not exit normally
    std::string err;
};

// Runs the generator with the arguments, capturing its standard error.
RunResult runGenerator(const std::vector<std::string>& args, const fs::path& errFile) {
    const std::string exe = generator();
    std::vector<char*> argv{const_cast<char*>(exe.c_str())};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    pid_t pid;
    int rc = posix_spawnp(&pid, exe.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return {-1, "cannot start " + exe};
    int wstatus = 0;
    waitpid(pid, &wstatus, 0);
    std::ifstream in(errFile);
    std::string err{std::istreambuf_iterator<char>(in), {}};
    return {WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1, err};
}

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The distinct relative file paths of the table, star last, with '/' separators.
std::vector<std::string> expectedFiles() {
    std::vector<std::string> files;
    auto add = [&files](std::string p) {
        for (char& c : p)
            if (c == '\\') c = '/';
        for (const std::string& f : files)
            if (f == p) return;
        files.push_back(p);
    };
    for (const IconRow& row : iconTable) add(row.path);
    add(starIconPath);
    return files;
}

class IconSetTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "icon-set-test-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
    }
    void TearDown() override { fs::remove_all(dir); }

    // Generates a set into dir/name and returns its folder.
    fs::path generate(const std::string& name) {
        RunResult r = runGenerator({(dir / name).string()}, dir / (name + ".err"));
        EXPECT_EQ(r.status, 0) << r.err;
        return dir / name;
    }

    fs::path dir;
};

// All 44 files load as 128 x 128 pictures, nothing else is written, and no two are alike.
void checkCompleteSet(const fs::path& root) {
    const std::vector<std::string> files = expectedFiles();
    ASSERT_EQ(files.size(), 44u);
    std::set<std::string> contents;
    for (const std::string& rel : files) {
        auto img = standin::loadPng((root / rel).string());
        ASSERT_NE(img, nullptr) << rel;
        EXPECT_EQ(img->width(), 128) << rel;
        EXPECT_EQ(img->height(), 128) << rel;
        contents.insert(readFile(root / rel));
    }
    EXPECT_EQ(contents.size(), files.size()) << "two icons have the same bytes";
    size_t onDisk = 0;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (entry.is_regular_file()) ++onDisk;
    EXPECT_EQ(onDisk, files.size());
}

}  // namespace

TEST_F(IconSetTest, WritesEveryTableFileAndTheStar) { checkCompleteSet(generate("set")); }

TEST_F(IconSetTest, ShippedSetIsComplete) {
    const char* shipped = std::getenv("ZORVEX_ICON_DIR");
    if (!shipped) GTEST_SKIP() << "ZORVEX_ICON_DIR not set";
    checkCompleteSet(shipped);
}

TEST_F(IconSetTest, StarIsAFivePointedGoldStarOnTransparency) {
    auto star = standin::loadPng((generate("set") / "SAMPFUNCS/weapons_icons/star.png").string());
    ASSERT_NE(star, nullptr);
    auto alpha = [&](int x, int y) { return star->pixel(x, y) >> 24; };
    const uint32_t centre = star->pixel(64, 68);
    EXPECT_EQ(centre >> 24, 0xFFu);
    EXPECT_GT((centre >> 16) & 0xFF, 200u);  // gold: strong red and green, little blue
    EXPECT_GT((centre >> 8) & 0xFF, 120u);
    EXPECT_LT(centre & 0xFF, 100u);
    for (auto [x, y] :
         {std::pair{0, 0}, {127, 0}, {0, 127}, {127, 127}, {64, 124}, {30, 30}, {98, 30}})
        EXPECT_EQ(alpha(x, y), 0u) << x << "," << y;  // corners and the gaps between points
    for (auto [x, y] : {std::pair{64, 16}, {12, 50}, {116, 50}, {34, 106}, {94, 106}})
        EXPECT_GT(alpha(x, y), 0xC0u) << x << "," << y;  // the five points
}

TEST_F(IconSetTest, WeaponTileIsTranslucentWithOpaqueBorderAndClearCorners) {
    auto tile = standin::loadPng((generate("set") / "SAMPFUNCS/weapons_icons/m4icon.png").string());
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(tile->pixel(0, 0) >> 24, 0u);
    EXPECT_EQ(tile->pixel(127, 127) >> 24, 0u);
    EXPECT_EQ(tile->pixel(64, 4) >> 24, 0xFFu);  // the border, at the top edge
    const uint32_t body = tile->pixel(14, 64) >> 24;
    EXPECT_GT(body, 0x80u);
    EXPECT_LT(body, 0xFFu);
}

TEST_F(IconSetTest, SameBytesOnEveryRun) {
    const fs::path a = generate("a"), b = generate("b");
    for (const std::string& rel : expectedFiles())
        EXPECT_EQ(readFile(a / rel), readFile(b / rel)) << rel;
}

TEST_F(IconSetTest, FailureNamesThePathAndExitsNonZero) {
    // The output folder is a file.
    std::ofstream(dir / "plain") << "x";
    RunResult r = runGenerator({(dir / "plain").string()}, dir / "plain.err");
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.err.find((dir / "plain").string()), std::string::npos) << r.err;

    // One icon's file name is taken by a folder.
    const fs::path blocked = dir / "blocked/SAMPFUNCS/weapons_icons/m4icon.png";
    fs::create_directories(blocked);
    r = runGenerator({(dir / "blocked").string()}, dir / "blocked.err");
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.err.find(blocked.string()), std::string::npos) << r.err;
}

TEST_F(IconSetTest, UsageErrorWithoutExactlyOneFolder) {
    EXPECT_EQ(runGenerator({}, dir / "none.err").status, 2);
    EXPECT_EQ(runGenerator({"a", "b"}, dir / "two.err").status, 2);
    EXPECT_EQ(runGenerator({""}, dir / "empty.err").status, 2);
}

// Leaves Cairo's and fontconfig's caches empty at exit, so leak checkers see only our leaks.
class ReleaseFontCaches : public ::testing::Environment {
public:
    void TearDown() override { standin::releaseFontCaches(); }
};
const auto* const releaseAtExit = ::testing::AddGlobalTestEnvironment(new ReleaseFontCaches);

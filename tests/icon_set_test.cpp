// The icon set: runs zorvex-make-icons on the installed icon library, or on a copy of it with one
// fault, into temporary folders and checks what it writes. The generator is ZORVEX_MAKE_ICONS
// from the environment, or the path built in; the library ZORVEX_ICON_LIBRARY. With
// ZORVEX_ICON_DIR set, the set in that folder (the one the build ships) is checked too.

#include "hud/icon_table.h"
#include "sim/paint/raster.h"
#include "sim/paint/raster_shared.h"
#include "tools/make-icons/art_table.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdint>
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

void writeFile(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

const fs::path library = ZORVEX_ICON_LIBRARY;

uint32_t bigEndian(const std::string& bytes, size_t at) {
    uint32_t value = 0;
    for (size_t i = at; i < at + 4; ++i) value = value << 8 | static_cast<unsigned char>(bytes[i]);
    return value;
}

// What is wrong with the PNG file, or "": whole (as the stand-in checks a texture, checksums
// included), an 8-bit RGBA picture 128 x 128, with no text chunk.
std::string pngFault(const std::string& png) {
    if (!standin::isWholePng(png)) return "not a whole PNG";
    bool header = false;
    for (size_t at = 8; at + 12 <= png.size();) {
        const uint32_t length = bigEndian(png, at);
        const std::string type = png.substr(at + 4, 4);
        if (type == "IHDR") {
            header = bigEndian(png, at + 8) == 128 && bigEndian(png, at + 12) == 128 &&
                     png[at + 16] == 8 && png[at + 17] == 6;
            if (!header) return "not 128 x 128 with 8-bit RGBA";
        }
        if (type == "tEXt" || type == "zTXt" || type == "iTXt") return "a text chunk " + type;
        if (type == "IEND") return header ? "" : "no header";
        at += 12 + length;
    }
    return "no IEND";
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

// The credit, beside the pictures.
constexpr const char* creditsPath = "SAMPFUNCS/weapons_icons/CREDITS.txt";

class IconSetTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "icon-set-test-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
    }
    void TearDown() override { fs::remove_all(dir); }

    // Generates a set from the library into dir/name and returns its folder.
    fs::path generate(const std::string& name, const fs::path& from = library) {
        RunResult r = runGenerator({"--library", from.string(), (dir / name).string()},
                                   dir / (name + ".err"));
        EXPECT_EQ(r.status, 0) << r.err;
        return dir / name;
    }

    fs::path dir;
};

// All 44 files are whole 128 x 128 RGBA PNGs that load, no two alike, with the credit beside them
// and nothing else.
void checkCompleteSet(const fs::path& root) {
    const std::vector<std::string> files = expectedFiles();
    ASSERT_EQ(files.size(), 44u);
    std::set<std::string> contents;
    for (const std::string& rel : files) {
        const std::string png = readFile(root / rel);
        EXPECT_EQ(pngFault(png), "") << rel;
        auto img = standin::loadPng((root / rel).string());
        ASSERT_NE(img, nullptr) << rel;
        EXPECT_EQ(img->width(), 128) << rel;
        EXPECT_EQ(img->height(), 128) << rel;
        contents.insert(png);
    }
    EXPECT_EQ(contents.size(), files.size()) << "two icons have the same bytes";
    const std::string credits = readFile(root / creditsPath);
    for (const char* part :
         {"Game Icons", "GameIcons", "CC BY 3.0", "@iconify-json/game-icons 1.2.4",
          "https://github.com/game-icons/icons"})
        EXPECT_NE(credits.find(part), std::string::npos) << part << " not in\n" << credits;
    size_t onDisk = 0;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (entry.is_regular_file()) ++onDisk;
    EXPECT_EQ(onDisk, files.size() + 1);
}

// What is wrong with one weapon's picture, or "": a silhouette (alpha over one half) covering 4%
// to 60% of the square, white or near-white but for the outline, clear of a margin of 6 pixels
// and centred to 2 pixels. The outline is a band of dark: its pixels lie within 3 pixels of the
// clear outside or within 5 of the white (a gap of the art closed by the outline on both sides);
// details thinner than a pixel show as the outline too.
std::string artFault(const standin::Image& icon) {
    constexpr int side = 128, margin = 6;
    auto solid = [&icon](int x, int y) { return (icon.pixel(x, y) >> 24) > 0x80; };
    auto nearWhite = [&icon, &solid](int x, int y) {
        const uint32_t p = icon.pixel(x, y);
        return solid(x, y) && ((p >> 16) & 0xFF) >= 0xE8 && ((p >> 8) & 0xFF) >= 0xE8 &&
               (p & 0xFF) >= 0xE8;
    };
    auto within = [](int x, int y, int distance, auto holds) {
        for (int dy = -distance; dy <= distance; ++dy)
            for (int dx = -distance; dx <= distance; ++dx)
                if (holds(x + dx, y + dy)) return true;
        return false;
    };
    auto clear = [&solid](int x, int y) { return !solid(x, y); };  // outside the picture too
    int covered = 0, white = 0, left = side, right = -1, top = side, bottom = -1;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            if ((icon.pixel(x, y) >> 24) != 0) {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
            if (!solid(x, y)) continue;
            ++covered;
            if (nearWhite(x, y))
                ++white;
            else if (!within(x, y, 3, clear) && !within(x, y, 5, nearWhite))
                return "a dark pixel inside the silhouette at " + std::to_string(x) + "," +
                       std::to_string(y);
        }
    const double share = covered / double(side * side);
    if (share < 0.04 || share > 0.60) return "the silhouette covers " + std::to_string(share);
    if (white * 4 < covered) return "less than a quarter of the silhouette is white";
    if (left < margin || top < margin || right >= side - margin || bottom >= side - margin)
        return "ink in the margin";
    if (std::abs(left + right + 1 - side) > 4 && std::abs(top + bottom + 1 - side) > 4)
        return "not centred";
    return "";
}

// The pictures of the weapons (not the star).
void checkArt(const fs::path& root) {
    const std::vector<std::string> files = expectedFiles();
    for (size_t i = 0; i + 1 < files.size(); ++i) {
        auto img = standin::loadPng((root / files[i]).string());
        ASSERT_NE(img, nullptr) << files[i];
        EXPECT_EQ(artFault(*img), "") << files[i];
    }
}

}  // namespace

TEST_F(IconSetTest, WritesEveryTableFileAndTheStar) {
    const fs::path set = generate("set");
    checkCompleteSet(set);
    checkArt(set);
}

TEST_F(IconSetTest, ShippedSetIsComplete) {
    const char* shipped = std::getenv("ZORVEX_ICON_DIR");
    if (!shipped) GTEST_SKIP() << "ZORVEX_ICON_DIR not set";
    checkCompleteSet(shipped);
    checkArt(shipped);
}

TEST_F(IconSetTest, StarIsGoldOnTransparency) {
    auto star = standin::loadPng((generate("set") / "SAMPFUNCS/weapons_icons/star.png").string());
    ASSERT_NE(star, nullptr);
    const uint32_t centre = star->pixel(64, 64);
    EXPECT_EQ(centre >> 24, 0xFFu);
    EXPECT_GT((centre >> 16) & 0xFF, 200u);  // gold: strong red and green, little blue
    EXPECT_GT((centre >> 8) & 0xFF, 120u);
    EXPECT_LT(centre & 0xFF, 100u);
    for (auto [x, y] : {std::pair{0, 0}, {127, 0}, {0, 127}, {127, 127}, {64, 124}, {22, 22}})
        EXPECT_EQ(star->pixel(x, y) >> 24, 0u) << x << "," << y;  // corners, between the points
}

TEST_F(IconSetTest, SameBytesOnEveryRun) {
    const fs::path a = generate("a"), b = generate("b");
    for (const std::string& rel : expectedFiles())
        EXPECT_EQ(readFile(a / rel), readFile(b / rel)) << rel;
    EXPECT_EQ(readFile(a / creditsPath), readFile(b / creditsPath));
}

// A copy of the library with one fault, and the words the generator's message must hold.
struct BadLibrary {
    const char* name;
    void (*spoil)(nlohmann::json& package, nlohmann::json& icons);
    std::vector<std::string> message;
};

void PrintTo(const BadLibrary& bad, std::ostream* os) { *os << bad.name; }

class BadLibraryTest : public IconSetTest, public ::testing::WithParamInterface<BadLibrary> {};

// The generator names the icon or the package and the reason, exits non-zero, and leaves the
// folder as it was: the set an earlier run wrote stays whole, a new folder stays empty.
TEST_P(BadLibraryTest, NamesTheReasonAndWritesNothing) {
    const fs::path copy = dir / "library";
    fs::create_directories(copy);
    nlohmann::json package = nlohmann::json::parse(readFile(library / "package.json"));
    nlohmann::json icons = nlohmann::json::parse(readFile(library / "icons.json"));
    GetParam().spoil(package, icons);
    writeFile(copy / "package.json", package.dump());
    writeFile(copy / "icons.json", icons.dump());
    fs::copy_file(library / "info.json", copy / "info.json");

    const fs::path earlier = generate("earlier");
    std::vector<std::string> before;
    for (const std::string& rel : expectedFiles()) before.push_back(readFile(earlier / rel));
    for (const fs::path& out : {earlier, dir / "fresh"}) {
        RunResult r = runGenerator({"--library", copy.string(), out.string()}, dir / "bad.err");
        EXPECT_EQ(r.status, 1) << r.err;
        for (const std::string& word : GetParam().message)
            EXPECT_NE(r.err.find(word), std::string::npos) << word << " not in " << r.err;
    }
    const std::vector<std::string> files = expectedFiles();
    for (size_t i = 0; i < files.size(); ++i)
        EXPECT_EQ(readFile(earlier / files[i]), before[i]) << files[i];
    size_t onDisk = 0;
    for (const auto& entry : fs::recursive_directory_iterator(earlier))
        if (entry.is_regular_file()) ++onDisk;
    EXPECT_EQ(onDisk, files.size() + 1);  // no .part file left behind
    EXPECT_FALSE(fs::exists(dir / "fresh"));
}

INSTANTIATE_TEST_SUITE_P(
    Faults, BadLibraryTest,
    testing::Values(
        BadLibrary{"AnotherVersion",
                   [](nlohmann::json& package, nlohmann::json&) { package["version"] = "1.2.3"; },
                   {"@iconify-json/game-icons 1.2.3", "not @iconify-json/game-icons 1.2.4"}},
        BadLibrary{
            "AnotherPackage",
            [](nlohmann::json& package, nlohmann::json&) { package["name"] = "@iconify-json/mdi"; },
            {"@iconify-json/mdi", "not @iconify-json/game-icons"}},
        BadLibrary{"IconMissing",
                   [](nlohmann::json&, nlohmann::json& icons) { icons["icons"].erase("katana"); },
                   {"katana", "katanaicon.png", "is not in the set"}},
        BadLibrary{"IconLibrsvgCannotRead",
                   [](nlohmann::json&, nlohmann::json& icons) {
                       icons["icons"]["katana"]["body"] = "<path d=\"M0 0";
                   },
                   {"katana", "katanaicon.png", "cannot be rendered by librsvg"}},
        BadLibrary{"IconDrawsNothing",
                   [](nlohmann::json&, nlohmann::json& icons) {
                       icons["icons"]["katana"]["body"] = "<g/>";
                   },
                   {"katana", "katanaicon.png", "draws nothing"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(IconSetTest, MissingLibraryNamesThePackage) {
    RunResult r = runGenerator({"--library", (dir / "none").string(), (dir / "out").string()},
                               dir / "none.err");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("@iconify-json/game-icons"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("npm ci"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(dir / "out"));
}

TEST_F(IconSetTest, FailureToWriteNamesThePathAndExitsNonZero) {
    // The output folder is a file.
    std::ofstream(dir / "plain") << "x";
    RunResult r =
        runGenerator({"--library", library.string(), (dir / "plain").string()}, dir / "plain.err");
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.err.find((dir / "plain").string()), std::string::npos) << r.err;

    // One icon's file name is taken by a folder: nothing else is written either.
    const fs::path blocked = dir / "blocked/SAMPFUNCS/weapons_icons/m4icon.png";
    fs::create_directories(blocked);
    r = runGenerator({"--library", library.string(), (dir / "blocked").string()},
                     dir / "blocked.err");
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.err.find(blocked.string()), std::string::npos) << r.err;
    size_t written = 0;
    for (const auto& entry : fs::recursive_directory_iterator(dir / "blocked"))
        if (entry.is_regular_file()) ++written;
    EXPECT_EQ(written, 0u);
}

// docs/icons.md lists the art of every file as the art table has it.
TEST(IconDocs, ListTheArtOfEveryFile) {
    const std::string page = readFile(fs::path(ZORVEX_SOURCE_DIR) / "docs/icons.md");
    ASSERT_FALSE(page.empty());
    for (const icons::ArtRow& row : icons::artTable) {
        const std::string path = row.path;
        const std::string file = "| `" + path.substr(path.rfind('\\') + 1) + "` | ";
        const size_t at = page.find(file);
        ASSERT_NE(at, std::string::npos) << file;
        const std::string line = page.substr(at, page.find('\n', at) - at);
        std::string art = "`" + std::string(row.art.icon) + "`";
        if (row.extra.icon) art += " + `" + std::string(row.extra.icon) + "`";
        EXPECT_NE(line.find(file + art + " |"), std::string::npos) << line;
    }
}

TEST_F(IconSetTest, UsageError) {
    EXPECT_EQ(runGenerator({}, dir / "none.err").status, 2);
    EXPECT_EQ(runGenerator({"a"}, dir / "one.err").status, 2);
    EXPECT_EQ(runGenerator({"--library", "a"}, dir / "two.err").status, 2);
    EXPECT_EQ(runGenerator({"--library", "", "b"}, dir / "empty.err").status, 2);
    EXPECT_EQ(runGenerator({"--colour", "a", "b"}, dir / "flag.err").status, 2);
}

// Leaves Cairo's and fontconfig's caches empty at exit, so leak checkers see only our leaks.
class ReleaseFontCaches : public ::testing::Environment {
public:
    void TearDown() override { standin::releaseFontCaches(); }
};
const auto* const releaseAtExit = ::testing::AddGlobalTestEnvironment(new ReleaseFontCaches);

// zorvex-make-icons --library DIR OUTDIR
// zorvex-make-icons --contact-sheet OUT.png GAMEDIR
//
// The first form writes the icon set the plug-in loads: one 128 x 128 RGBA PNG for each file
// named in the plug-in's icon table and the star, under OUTDIR at the table's relative paths,
// drawn from the icon library in DIR (the npm package, node_modules/@iconify-json/game-icons) as
// the art table says, and CREDITS.txt beside them. It writes all of them or, on any failure,
// none. The second draws the set found in GAMEDIR on one contact sheet with ids and file names.
// The output depends only on the library, librsvg, Cairo and, for the sheet, the fonts.

#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "hud/icon_table.h"
#include "tools/make-icons/art_table.h"
#include "tools/make-icons/contact_sheet.h"
#include "tools/make-icons/icon_library.h"
#include "tools/make-icons/render.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* usage =
    "usage: zorvex-make-icons --library DIR OUTDIR\n"
    "       zorvex-make-icons --contact-sheet OUT.png GAMEDIR\n";

int failure(const std::string& reason) {
    std::fprintf(stderr, "zorvex-make-icons: %s\n", reason.c_str());
    return 1;
}

// The art table names each file of the icon table and the star once, under the file's first id:
// a fault here is the table's, found before anything is drawn.
bool tableMatchesIcons(std::string& error) {
    std::vector<std::pair<int32_t, std::string>> files;
    for (const IconRow& row : iconTable) {
        bool seen = false;
        for (const auto& file : files) seen = seen || file.second == row.path;
        if (!seen) files.emplace_back(row.weaponId, row.path);
    }
    files.emplace_back(-1, starIconPath);
    if (std::size(icons::artTable) != files.size()) {
        error = "the art table has " + std::to_string(std::size(icons::artTable)) +
                " rows for the " + std::to_string(files.size()) + " icon files";
        return false;
    }
    for (size_t i = 0; i < files.size(); ++i)
        if (icons::artTable[i].weaponId != files[i].first ||
            icons::artTable[i].path != files[i].second) {
            error = "the art table's row " + std::to_string(i) + " is for " +
                    icons::artTable[i].path + ", not " + files[i].second;
            return false;
        }
    return true;
}

std::string fileSystemPath(const char* tablePath) {
    std::string p = tablePath;
    for (char& c : p)
        if (c == '\\') c = '/';
    return p;
}

struct Output {
    fs::path path;
    cairo_surface_t* picture = nullptr;  // null: the text
    std::string text;
};

// Writes every output beside its place as NAME.part, then renames them all into place: a failure
// removes what it wrote and leaves the files there as they were. A place taken by anything but a
// file is refused first, since the rename onto it would fail after others were done.
bool writeAll(const std::vector<Output>& outputs, std::string& error) {
    for (const Output& out : outputs) {
        std::error_code ec;
        const fs::file_status status = fs::symlink_status(out.path, ec);
        if (fs::exists(status) && !fs::is_regular_file(status)) {
            error = "cannot write " + out.path.string() + ": something that is not a file is there";
            return false;
        }
    }
    std::vector<fs::path> written;
    auto undo = [&written] {
        std::error_code ignored;
        for (const fs::path& part : written) fs::remove(part, ignored);
    };
    for (const Output& out : outputs) {
        std::error_code ec;
        fs::create_directories(out.path.parent_path(), ec);
        if (ec) {
            error = "cannot create " + out.path.parent_path().string() + ": " + ec.message();
            undo();
            return false;
        }
        const fs::path part = out.path.string() + ".part";
        written.push_back(part);
        bool ok;
        if (out.picture) {
            ok = cairo_surface_write_to_png(out.picture, part.c_str()) == CAIRO_STATUS_SUCCESS;
        } else {
            std::ofstream file(part, std::ios::binary);
            ok = bool(file << out.text) && bool(file.flush());
        }
        if (!ok) {
            error = "cannot write " + out.path.string();
            undo();
            return false;
        }
    }
    for (size_t i = 0; i < outputs.size(); ++i) {
        std::error_code ec;
        fs::rename(written[i], outputs[i].path, ec);
        if (ec) {
            error = "cannot write " + outputs[i].path.string() + ": " + ec.message();
            undo();
            return false;
        }
    }
    return true;
}

int makeSet(const std::string& libraryDir, const fs::path& outDir) {
    std::string error;
    if (!tableMatchesIcons(error)) return failure(error);
    std::optional<icons::IconLibrary> library =
        icons::loadIconLibrary(libraryDir, ZORVEX_ICON_LIBRARY_VERSION, error);
    if (!library) return failure(error);

    std::vector<Output> outputs;
    auto release = [&outputs] {
        for (Output& out : outputs)
            if (out.picture) cairo_surface_destroy(out.picture);
    };
    for (const icons::ArtRow& row : icons::artTable) {
        cairo_surface_t* picture = icons::renderIcon(row, *library, error);
        if (!picture) {
            release();
            return failure(error);
        }
        outputs.push_back({outDir / fileSystemPath(row.path), picture, {}});
    }
    const fs::path credits = (outDir / fileSystemPath(starIconPath)).parent_path() / "CREDITS.txt";
    outputs.push_back({credits, nullptr, icons::creditText(*library)});
    const bool written = writeAll(outputs, error);
    release();
    return written ? 0 : failure(error);
}

int run(int argc, char** argv) {
    if (argc != 4 || argv[2][0] == '\0' || argv[3][0] == '\0') {
        std::fputs(usage, stderr);
        return 2;
    }
    const std::string mode = argv[1];
    if (mode == "--library") return makeSet(argv[2], argv[3]);
    if (mode == "--contact-sheet") {
        std::string error;
        return icons::drawContactSheet(argv[3], argv[2], error) ? 0 : failure(error);
    }
    std::fputs(usage, stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    int status = run(argc, argv);
    // Empty the font caches so leak checkers see a clean exit.
    cairo_debug_reset_static_data();
    FcFini();
    return status;
}

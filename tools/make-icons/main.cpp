// zorvex-make-icons OUTDIR
//
// Writes the placeholder icon set the plug-in loads: one 128 x 128 RGBA PNG for each file named
// in the plug-in's icon table (a tile with the weapon id and a short name, tinted by weapon
// class) and the star, under OUTDIR at the table's relative paths. The output depends only on
// the installed fonts: font rendering options are fixed here, not taken from the user's setup.

#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "hud/icon_table.h"

namespace fs = std::filesystem;

namespace {

constexpr int iconSide = 128;
constexpr double pi = 3.14159265358979323846;

struct Colour {
    double r, g, b;
};

Colour mix(Colour a, Colour b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// Tile colour by weapon class, following the game's weapon slots.
Colour classColour(int id) {
    if (id <= 1) return {0.62, 0.62, 0.66};                           // hand
    if (id <= 9) return {0.85, 0.52, 0.22};                           // melee
    if (id <= 15) return {0.90, 0.40, 0.70};                          // gifts
    if (id <= 18 || id == 39) return {0.78, 0.74, 0.20};              // thrown
    if (id <= 24) return {0.30, 0.55, 0.95};                          // pistols
    if (id <= 27) return {0.92, 0.28, 0.25};                          // shotguns
    if (id == 28 || id == 29 || id == 32) return {0.20, 0.78, 0.85};  // sub-machine guns
    if (id <= 31) return {0.30, 0.80, 0.35};                          // assault rifles
    if (id <= 34) return {0.15, 0.65, 0.55};                          // rifles
    if (id <= 38) return {0.62, 0.35, 0.90};                          // heavy
    if (id <= 43) return {0.55, 0.62, 0.70};                          // equipment
    return {0.60, 0.85, 0.25};                                        // wearables
}

std::string fileSystemPath(const char* tablePath) {
    std::string p = tablePath;
    for (char& c : p)
        if (c == '\\') c = '/';
    return p;
}

// "desert_eagleicon.png" -> "desert eagle"; "pd.png" -> "pd".
std::string labelFor(const std::string& fileName) {
    std::string s = fileName;
    if (s.size() > 4 && s.compare(s.size() - 4, 4, ".png") == 0) s.resize(s.size() - 4);
    if (s.size() > 4 && s.compare(s.size() - 4, 4, "icon") == 0) s.resize(s.size() - 4);
    for (char& c : s)
        if (c == '_') c = ' ';
    return s;
}

void setFontOptions(cairo_t* cr) {
    cairo_font_options_t* fo = cairo_font_options_create();
    cairo_font_options_set_antialias(fo, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(fo, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(fo, CAIRO_HINT_METRICS_OFF);
    cairo_set_font_options(cr, fo);
    cairo_font_options_destroy(fo);
}

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -pi / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, pi / 2);
    cairo_arc(cr, x + r, y + h - r, r, pi / 2, pi);
    cairo_arc(cr, x + r, y + r, r, pi, 3 * pi / 2);
    cairo_close_path(cr);
}

// Text with a soft dark shadow, centred on cx by its ink; centred on cy by its ink too, or with
// its baseline at cy when onBaseline (so labels line up whatever their letters).
void centredText(cairo_t* cr, const std::string& text, double cx, double cy, Colour colour,
                 bool onBaseline = false) {
    cairo_text_extents_t te;
    cairo_text_extents(cr, text.c_str(), &te);
    double x = cx - (te.x_bearing + te.width / 2);
    double y = onBaseline ? cy : cy - (te.y_bearing + te.height / 2);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.6);
    cairo_move_to(cr, x + 2, y + 2);
    cairo_show_text(cr, text.c_str());
    cairo_set_source_rgb(cr, colour.r, colour.g, colour.b);
    cairo_move_to(cr, x, y);
    cairo_show_text(cr, text.c_str());
}

// The label at the largest size from 22 down to 12 that fits the tile; cut at the end if even
// the smallest is too wide.
void drawLabel(cairo_t* cr, std::string label) {
    const double room = iconSide - 20;
    double size = 22;
    cairo_text_extents_t te;
    for (;; size -= 1) {
        cairo_set_font_size(cr, size);
        cairo_text_extents(cr, label.c_str(), &te);
        if (te.width <= room || size <= 12) break;
    }
    while (label.size() > 1 && te.width > room) {
        label.pop_back();
        while (!label.empty() && label.back() == ' ') label.pop_back();
        cairo_text_extents(cr, label.c_str(), &te);
    }
    centredText(cr, label, iconSide / 2.0, 110, {0.92, 0.93, 0.95}, true);
}

void drawTile(cairo_t* cr, int id, const std::string& label) {
    const Colour tone = classColour(id);
    const Colour dark{0.08, 0.09, 0.11};
    roundedRect(cr, 4, 4, iconSide - 8, iconSide - 8, 18);
    Colour fill = mix(dark, tone, 0.30);
    cairo_set_source_rgba(cr, fill.r, fill.g, fill.b, 0.78);
    cairo_fill_preserve(cr);
    Colour border = mix(tone, {1, 1, 1}, 0.45);
    cairo_set_source_rgb(cr, border.r, border.g, border.b);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);

    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, 58);
    centredText(cr, std::to_string(id), iconSide / 2.0, 54, {1, 1, 1});
    drawLabel(cr, label);
}

// A five-pointed gold star, point up, with a darker outline.
void drawStar(cairo_t* cr) {
    const double cx = iconSide / 2.0, cy = 68, outer = 58, inner = outer * 0.381966;
    for (int i = 0; i < 10; ++i) {
        double r = i % 2 == 0 ? outer : inner;
        double a = -pi / 2 + i * pi / 5;
        double px = cx + r * std::cos(a), py = cy + r * std::sin(a);
        if (i == 0)
            cairo_move_to(cr, px, py);
        else
            cairo_line_to(cr, px, py);
    }
    cairo_close_path(cr);
    cairo_pattern_t* gold = cairo_pattern_create_linear(0, cy - outer, 0, cy + outer);
    cairo_pattern_add_color_stop_rgb(gold, 0, 1.00, 0.88, 0.35);
    cairo_pattern_add_color_stop_rgb(gold, 1, 0.95, 0.66, 0.05);
    cairo_set_source(cr, gold);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(gold);
    cairo_set_source_rgb(cr, 0.50, 0.32, 0.00);
    cairo_set_line_width(cr, 5);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

// Draws one icon with `paint` and writes it to `path`, making its folder. Prints the reason and
// returns false on failure.
template <typename Paint>
bool writeIcon(const fs::path& path, Paint paint) {
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    if (ec) {
        std::fprintf(stderr, "zorvex-make-icons: cannot create %s: %s\n",
                     path.parent_path().c_str(), ec.message().c_str());
        return false;
    }
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, iconSide, iconSide);
    cairo_t* cr = cairo_create(s);
    setFontOptions(cr);
    paint(cr);
    cairo_status_t drawn = cairo_status(cr);
    cairo_destroy(cr);
    cairo_status_t written =
        drawn == CAIRO_STATUS_SUCCESS ? cairo_surface_write_to_png(s, path.c_str()) : drawn;
    cairo_surface_destroy(s);
    if (written != CAIRO_STATUS_SUCCESS) {
        std::fprintf(stderr, "zorvex-make-icons: cannot write %s: %s\n", path.c_str(),
                     cairo_status_to_string(written));
        return false;
    }
    return true;
}

}  // namespace

namespace {

int run(int argc, char** argv) {
    if (argc != 2 || argv[1][0] == '\0') {
        std::fprintf(stderr, "usage: zorvex-make-icons OUTDIR\n");
        return 2;
    }
    const fs::path outDir = argv[1];

    std::vector<std::string> done;  // files already written: a shared file takes its first id
    for (const IconRow& row : iconTable) {
        const std::string rel = fileSystemPath(row.path);
        bool seen = false;
        for (const std::string& d : done) seen = seen || d == rel;
        if (seen) continue;
        done.push_back(rel);
        const fs::path path = outDir / rel;
        const std::string label = labelFor(path.filename().string());
        if (!writeIcon(path, [&](cairo_t* cr) { drawTile(cr, row.weaponId, label); })) return 1;
    }
    return writeIcon(outDir / fileSystemPath(starIconPath), drawStar) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    int status = run(argc, argv);
    // Empty the font caches so leak checkers see a clean exit.
    cairo_debug_reset_static_data();
    FcFini();
    return status;
}

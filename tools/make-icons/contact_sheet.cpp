// Lays the icons out in rows of columns in the icon table's order, the star last. Text is drawn
// with Cairo's own font selection and fixed font options, so the sheet depends only on the
// installed fonts.

#include "tools/make-icons/contact_sheet.h"

#include <cairo.h>

#include <cmath>
#include <string>
#include <vector>

#include "hud/icon_table.h"

namespace icons {

namespace {

constexpr int columns = 8;
// From its top a cell holds a 10 pixel gap, the 144 pixel tile, the ids' baseline at 173 and the
// file name's at 190, which leaves 6 pixels for descenders. A larger tile or font has to fit the
// same sum.
constexpr int cellWidth = 176, cellHeight = 196;
constexpr int tileSide = 144;  // the dark square each icon is drawn on
// The icon files are drawn unscaled, so this has to match their real size; it serves to centre
// them, (144 - 128) / 2 = 8 pixels in from the tile's edge.
constexpr int iconInTile = 128;
constexpr double pi = 3.14159265358979323846;

struct Entry {
    std::string ids;   // "31", "44, 45", "star"
    std::string path;  // as the icon table spells it
};

// One entry per file, in the table's order, with every id that loads it.
std::vector<Entry> entries() {
    std::vector<Entry> list;
    for (const IconRow& row : iconTable) {
        Entry* same = nullptr;
        // Paths are compared as text, wherever the file stands in the list: id 44 adds the entry
        // "44", and id 45 with the same path turns it into "44, 45". The pointer is used before
        // the list grows, since growth may move the entries.
        for (Entry& e : list)
            if (e.path == row.path) same = &e;
        if (same)
            same->ids += ", " + std::to_string(row.weaponId);
        else
            list.push_back({std::to_string(row.weaponId), row.path});
    }
    list.push_back({"star", starIconPath});
    return list;
}

// Without a backslash rfind gives npos, and npos + 1 wraps to 0, so the whole path comes back.
std::string fileName(const std::string& tablePath) {
    return tablePath.substr(tablePath.rfind('\\') + 1);
}

// Centres the ink, not the advance: with a bearing of 1 and a width of 20, text centred on 88
// starts at 77 and its ink runs from 78 to 98. The face and size must be set before the call, as
// they decide the measure.
void centredText(cairo_t* cr, const std::string& text, double cx, double baseline) {
    cairo_text_extents_t te;
    cairo_text_extents(cr, text.c_str(), &te);
    cairo_move_to(cr, cx - (te.x_bearing + te.width / 2), baseline);
    cairo_show_text(cr, text.c_str());
}

void roundedSquare(cairo_t* cr, double x, double y, double side, double r) {
    // cairo_show_text leaves a current point after a label, and without a new sub-path the first
    // arc would be joined to it by a line. The later arcs rely on that joining for the straight
    // sides.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + side - r, y + r, r, -pi / 2, 0);
    cairo_arc(cr, x + side - r, y + side - r, r, 0, pi / 2);
    cairo_arc(cr, x + r, y + side - r, r, pi / 2, pi);
    cairo_arc(cr, x + r, y + r, r, pi, 3 * pi / 2);
    cairo_close_path(cr);
}

}  // namespace

bool drawContactSheet(const std::string& gameDir, const std::string& out, std::string& error) {
    const std::vector<Entry> list = entries();
    // Rounds up so that a part-filled last row gets its height: 44 entries make (44 + 7) / 8 = 6
    // rows.
    const int rows = (int(list.size()) + columns - 1) / columns;
    cairo_surface_t* sheet =
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, columns * cellWidth, rows * cellHeight);
    cairo_t* cr = cairo_create(sheet);
    cairo_font_options_t* fo = cairo_font_options_create();
    cairo_font_options_set_antialias(fo, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(fo, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(fo, CAIRO_HINT_METRICS_OFF);
    cairo_set_font_options(cr, fo);
    cairo_font_options_destroy(fo);
    cairo_set_source_rgb(cr, 0.93, 0.94, 0.95);
    cairo_paint(cr);

    bool ok = true;
    for (size_t i = 0; i < list.size() && ok; ++i) {
        const double x = double(i % columns) * cellWidth, y = double(i / columns) * cellHeight;
        const double tileX = x + (cellWidth - tileSide) / 2.0, tileY = y + 10;
        roundedSquare(cr, tileX, tileY, tileSide, 10);
        cairo_set_source_rgb(cr, 0.17, 0.19, 0.22);
        cairo_fill(cr);

        std::string path = gameDir + "/" + list[i].path;
        for (char& c : path)
            if (c == '\\') c = '/';
        cairo_surface_t* icon = cairo_image_surface_create_from_png(path.c_str());
        // Cairo returns a surface even on failure and keeps the reason in its status, so there is
        // no null to test and the surface is destroyed on both paths.
        if (cairo_surface_status(icon) != CAIRO_STATUS_SUCCESS) {
            error = "cannot read the icon " + path + ": " +
                    cairo_status_to_string(cairo_surface_status(icon));
            ok = false;
        } else {
            cairo_set_source_surface(cr, icon, tileX + (tileSide - iconInTile) / 2.0,
                                     tileY + (tileSide - iconInTile) / 2.0);
            cairo_paint(cr);
        }
        cairo_surface_destroy(icon);

        cairo_set_source_rgb(cr, 0.10, 0.11, 0.13);
        cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
        cairo_set_font_size(cr, 15);
        centredText(cr, list[i].ids, x + cellWidth / 2.0, tileY + tileSide + 19);
        cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
        cairo_set_font_size(cr, 12);
        centredText(cr, fileName(list[i].path), x + cellWidth / 2.0, tileY + tileSide + 36);
    }
    cairo_destroy(cr);
    // After an unreadable icon the loop has ended early, and no partial sheet is written over
    // `out`.
    if (ok) {
        cairo_status_t written = cairo_surface_write_to_png(sheet, out.c_str());
        if (written != CAIRO_STATUS_SUCCESS) {
            error = "cannot write " + out + ": " + cairo_status_to_string(written);
            ok = false;
        }
    }
    cairo_surface_destroy(sheet);
    return ok;
}

}  // namespace icons

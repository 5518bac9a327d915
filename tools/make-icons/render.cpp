// Each layer is an SVG document around the icon's body, rendered by librsvg onto Cairo twice:
// first stroked and filled as the dark outline, then filled as the silhouette, each as a mask
// painted in its colour. A first, larger rendering of the fills finds the art's ink, so that the
// layers together are centred and scaled to the same margin whatever their shape.

#include "tools/make-icons/render.h"

#include <librsvg/rsvg.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace icons {

namespace {

constexpr double pi = 3.14159265358979323846;
constexpr double margin = 8;        // pixels clear on each side, outside the outline
constexpr double outlineWidth = 2;  // pixels of dark outline outside the silhouette
constexpr double outlineGrey = 0.08;

// Where the art is placed while its ink is measured: the unit square of the layers' placement at
// measureScale pixels, with as much room around it for layers that reach out of it.
constexpr int measureScale = 256;
constexpr int measureSide = 3 * measureScale;

struct SurfaceDeleter {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;

struct HandleDeleter {
    void operator()(RsvgHandle* h) const { g_object_unref(h); }
};
using Handle = std::unique_ptr<RsvgHandle, HandleDeleter>;

// The layer's SVG document: the body as it is, or with every shape also stroked `stroke` wide
// (in the icon's units), rounded at corners and ends.
std::string svgDocument(const std::string& body, double side, double stroke) {
    const std::string box = std::to_string(side);
    std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + box + "\" height=\"" +
                      box + "\" viewBox=\"0 0 " + box + " " + box + "\" color=\"#fff\">";
    if (stroke > 0)
        svg +=
            "<g stroke=\"currentColor\" stroke-linejoin=\"round\" stroke-linecap=\"round\" "
            "stroke-width=\"" +
            std::to_string(stroke) + "\">" + body + "</g>";
    else
        svg += body;
    return svg + "</svg>";
}

// Maps the layer's icon square, turned and mirrored about its centre, onto itself.
cairo_matrix_t turning(const Layer& layer, double side) {
    cairo_matrix_t m;
    cairo_matrix_init_translate(&m, side / 2, side / 2);
    cairo_matrix_rotate(&m, layer.turn * pi / 180);
    if (layer.mirror) cairo_matrix_scale(&m, -1, 1);
    cairo_matrix_translate(&m, -side / 2, -side / 2);
    return m;
}

// Maps the turned icon square onto the placement square of side 1: the crop's centre to the
// layer's place, its longer side to the layer's size.
cairo_matrix_t placement(const Layer& layer) {
    const Crop& c = layer.crop;
    const double longer = std::max(c.x1 - c.x0, c.y1 - c.y0);
    cairo_matrix_t m;
    cairo_matrix_init_translate(&m, layer.x, layer.y);
    cairo_matrix_scale(&m, layer.size / longer, layer.size / longer);
    cairo_matrix_translate(&m, -(c.x0 + c.x1) / 2, -(c.y0 + c.y1) / 2);
    return m;
}

class Renderer {
public:
    Renderer(const ArtRow& row, const IconLibrary& library, std::string& error)
        : row_(row), library_(library), error_(error) {}

    cairo_surface_t* render() {
        const Layer* layers[] = {&row_.art, row_.extra.icon ? &row_.extra : nullptr};
        for (const Layer* layer : layers)
            if (layer && !library_.body(layer->icon)) {
                fail(layer->icon, "is not in the set");
                return nullptr;
            }

        // The ink of the fills, in the placement square's units.
        Surface measure{cairo_image_surface_create(CAIRO_FORMAT_A8, measureSide, measureSide)};
        cairo_matrix_t toMeasure;
        cairo_matrix_init_translate(&toMeasure, measureScale, measureScale);
        cairo_matrix_scale(&toMeasure, measureScale, measureScale);
        for (const Layer* layer : layers)
            if (layer && !drawMask(measure.get(), *layer, toMeasure, 0)) return nullptr;
        double x0, y0, x1, y1;
        if (!ink(measure.get(), x0, y0, x1, y1)) {
            fail(row_.art.icon, "draws nothing");
            return nullptr;
        }

        // Scaled so that the longer side of the ink fills the picture less the margin and the
        // outline, and centred.
        const double room = iconSide - 2 * (margin + outlineWidth);
        const double scale = room / std::max(x1 - x0, y1 - y0);
        cairo_matrix_t toPicture;
        cairo_matrix_init_translate(&toPicture, iconSide / 2.0, iconSide / 2.0);
        cairo_matrix_scale(&toPicture, scale, scale);
        cairo_matrix_translate(&toPicture, -(x0 + x1) / 2, -(y0 + y1) / 2);

        Surface picture{cairo_image_surface_create(CAIRO_FORMAT_ARGB32, iconSide, iconSide)};
        for (const Layer* layer : layers) {
            if (!layer) continue;
            Surface outline{cairo_image_surface_create(CAIRO_FORMAT_A8, iconSide, iconSide)};
            Surface fill{cairo_image_surface_create(CAIRO_FORMAT_A8, iconSide, iconSide)};
            // The stroke's width in the icon's units: twice the outline, half of it inside.
            const Crop& c = layer->crop;
            const double iconToPixels = scale * layer->size / std::max(c.x1 - c.x0, c.y1 - c.y0);
            if (!drawMask(outline.get(), *layer, toPicture, 2 * outlineWidth / iconToPixels) ||
                !drawMask(fill.get(), *layer, toPicture, 0))
                return nullptr;
            cairo_t* cr = cairo_create(picture.get());
            cairo_set_source_rgb(cr, outlineGrey, outlineGrey, outlineGrey);
            cairo_mask_surface(cr, outline.get(), 0, 0);
            setFill(cr);
            cairo_mask_surface(cr, fill.get(), 0, 0);
            cairo_destroy(cr);
        }
        cairo_surface_flush(picture.get());
        return picture.release();
    }

private:
    // Says why the row cannot be drawn; false, for the callers that return it.
    bool fail(const char* icon, const std::string& why) {
        error_ = std::string("the icon ") + icon + " of " + row_.path + " " + why;
        return false;
    }

    // Renders the layer's shapes (stroked `stroke` wide, or only filled when 0) as coverage onto
    // the A8 surface, through `toSurface` from the placement square.
    bool drawMask(cairo_surface_t* surface, const Layer& layer, const cairo_matrix_t& toSurface,
                  double stroke) {
        const std::string svg = svgDocument(*library_.body(layer.icon), library_.side, stroke);
        GError* gerror = nullptr;
        Handle handle{rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()),
                                                svg.size(), &gerror)};
        if (!handle) return failRsvg(layer, gerror);
        cairo_t* cr = cairo_create(surface);
        cairo_matrix_t m = placement(layer);
        cairo_matrix_multiply(&m, &m, &toSurface);
        cairo_set_matrix(cr, &m);
        if (layer.crop != Crop{}) {
            cairo_rectangle(cr, layer.crop.x0, layer.crop.y0, layer.crop.x1 - layer.crop.x0,
                            layer.crop.y1 - layer.crop.y0);
            cairo_clip(cr);
        }
        const cairo_matrix_t turned = turning(layer, library_.side);
        cairo_transform(cr, &turned);
        const RsvgRectangle viewport{0, 0, library_.side, library_.side};
        const bool drawn = rsvg_handle_render_document(handle.get(), cr, &viewport, &gerror);
        const cairo_status_t status = cairo_status(cr);
        cairo_destroy(cr);
        if (!drawn) return failRsvg(layer, gerror);
        if (status != CAIRO_STATUS_SUCCESS)
            return fail(layer.icon,
                        std::string("cannot be drawn: ") + cairo_status_to_string(status));
        cairo_surface_flush(surface);
        return true;
    }

    bool failRsvg(const Layer& layer, GError* gerror) {
        fail(layer.icon, std::string("cannot be rendered by librsvg: ") +
                             (gerror ? gerror->message : "no reason given"));
        if (gerror) g_error_free(gerror);
        return false;
    }

    // The smallest rectangle holding every pixel with any coverage, in the placement square's
    // units; false when there is none.
    static bool ink(cairo_surface_t* s, double& x0, double& y0, double& x1, double& y1) {
        const unsigned char* data = cairo_image_surface_get_data(s);
        const int stride = cairo_image_surface_get_stride(s);
        int left = measureSide, top = measureSide, right = -1, bottom = -1;
        for (int y = 0; y < measureSide; ++y)
            for (int x = 0; x < measureSide; ++x)
                if (data[y * stride + x] != 0) {
                    left = std::min(left, x), right = std::max(right, x);
                    top = std::min(top, y), bottom = std::max(bottom, y);
                }
        if (right < 0) return false;
        auto units = [](int pixel) { return double(pixel - measureScale) / measureScale; };
        x0 = units(left), y0 = units(top), x1 = units(right + 1), y1 = units(bottom + 1);
        return true;
    }

    // White, or for the star a gold that darkens towards its foot.
    void setFill(cairo_t* cr) const {
        if (row_.fill == Fill::white) {
            cairo_set_source_rgb(cr, 1, 1, 1);
            return;
        }
        cairo_pattern_t* gold = cairo_pattern_create_linear(0, margin, 0, iconSide - margin);
        cairo_pattern_add_color_stop_rgb(gold, 0, 1.00, 0.88, 0.35);
        cairo_pattern_add_color_stop_rgb(gold, 1, 0.95, 0.66, 0.05);
        cairo_set_source(cr, gold);
        cairo_pattern_destroy(gold);
    }

    const ArtRow& row_;
    const IconLibrary& library_;
    std::string& error_;
};

}  // namespace

cairo_surface_t* renderIcon(const ArtRow& row, const IconLibrary& library, std::string& error) {
    return Renderer(row, library, error).render();
}

}  // namespace icons

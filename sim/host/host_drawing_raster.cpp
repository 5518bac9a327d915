// The host's drawing calls painted into a picture of the screen (sim/paint/raster.h).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "sim/host/host_drawing.h"
#include "sim/host/picture.h"

namespace standin {

namespace {

// Paints each drawing call into an in-memory picture of the screen and keeps beside it the area
// touched and a list of the calls. Everything shares the one PictureState: drawPictures switches
// the painting on or off, startPicture readies it for a frame, and the lastPicture functions read
// what the frame left. The paint functions draw first, then widen the bounds, then record the
// call; without a picture they do none of this.
struct PictureState {
    bool on = false;
    std::unique_ptr<Raster> picture;
    // While this is false, the four edges below hold nothing meaningful.
    bool anyBounds = false;
    int64_t left = 0, top = 0, right = 0, bottom = 0;  // half-open, in screen pixels
    std::vector<PaintedCall> calls;
};

PictureState& pictureState() {
    static PictureState state;
    return state;
}

// Widens the frame's bounds by a half-open box, as far as it lies on the screen.
void cover(const PixelBox& box) {
    PictureState& state = pictureState();
    if (!state.picture) return;
    const int64_t left = std::max<int64_t>(box.left, 0);
    const int64_t top = std::max<int64_t>(box.top, 0);
    const int64_t right = std::min<int64_t>(box.right, state.picture->width());
    const int64_t bottom = std::min<int64_t>(box.bottom, state.picture->height());
    // A box wholly off the screen ends up inverted and is dropped: one from -30 to -10 becomes
    // left 0, right -10. Let through, it would pull the bounds to the screen's edge.
    if (right <= left || bottom <= top) return;
    // The first box replaces the edges instead of joining them, or the initial zeros would stretch
    // the bounds to the top left corner.
    if (!state.anyBounds) {
        state.left = left, state.top = top, state.right = right, state.bottom = bottom;
        state.anyBounds = true;
        return;
    }
    state.left = std::min(state.left, left), state.top = std::min(state.top, top);
    state.right = std::max(state.right, right), state.bottom = std::max(state.bottom, bottom);
}

void cover(int x, int y, int width, int height) {
    if (width <= 0 || height <= 0) return;
    // The sum is made in 64 bits, because x + width can overflow an int.
    cover(PixelBox{x, y, int64_t{x} + width, int64_t{y} + height});
}

PixelBox rectangle(int x, int y, int width, int height) {
    return {x, y, int64_t{x} + width, int64_t{y} + height};
}

void record(PaintedCall::Kind kind, const PixelBox& extent, std::string text = {},
            std::string texturePath = {}) {
    pictureState().calls.push_back({kind, extent, std::move(text), std::move(texturePath)});
}

// The rectangle a texture turned about its centre covers, as Raster::drawTexture turns it.
PixelBox turnedRectangle(int x, int y, int width, int height, float rotation) {
    constexpr double pi = 3.14159265358979323846;
    const double rad = std::fmod(static_cast<double>(rotation), 360.0) * pi / 180.0;
    const double c = std::fabs(std::cos(rad)), s = std::fabs(std::sin(rad));
    const double cx = x + width / 2.0, cy = y + height / 2.0;
    // Half the width and height of the turned box. 100 by 20 at (0, 0) turned by 90 degrees has
    // its centre at (50, 10) and half extents of about 10 and 50, so it covers about 40 to 60
    // across and -40 to 60 down. Rounding outwards then takes in partly covered pixels.
    const double ex = c * width / 2 + s * height / 2, ey = s * width / 2 + c * height / 2;
    return {static_cast<int64_t>(std::floor(cx - ex)), static_cast<int64_t>(std::floor(cy - ey)),
            static_cast<int64_t>(std::ceil(cx + ex)), static_cast<int64_t>(std::ceil(cy + ey))};
}

}  // namespace

void drawPictures(bool on) {
    PictureState& state = pictureState();
    state.on = on;
    // Switching on drops the picture as well, so none exists until the next startPicture, and a
    // pointer from lastPicture is dead after this call.
    state.picture.reset();
    state.anyBounds = false;
    state.calls.clear();
}

const Raster* lastPicture() { return pictureState().picture.get(); }

bool lastPictureBounds(CropRect& bounds) {
    const PictureState& state = pictureState();
    if (!state.picture || !state.anyBounds) return false;
    // Half-open edges become a corner and a size: left 10 and right 110 give a width of 100. The
    // casts lose nothing, since cover has clipped the edges to the screen.
    bounds = {static_cast<int>(state.left), static_cast<int>(state.top),
              static_cast<int>(state.right - state.left),
              static_cast<int>(state.bottom - state.top)};
    return true;
}

const std::vector<PaintedCall>& lastPictureCalls() { return pictureState().calls; }

void startPicture(int width, int height) {
    PictureState& state = pictureState();
    if (!state.on) return;
    state.anyBounds = false;
    state.calls.clear();
    // A raster of the right size is wiped and reused, which spares an allocation per frame.
    if (state.picture && state.picture->width() == width && state.picture->height() == height) {
        state.picture->clear();
        return;
    }
    // Freed before the new one is made, so that two large rasters are not held at once.
    state.picture.reset();
    // A size no raster can hold leaves the frame without a picture.
    if (width < 1 || height < 1 || width > maxScreenSide || height > maxScreenSide) return;
    // So does one the memory cannot hold (a 32-bit process may not find 1 GiB in one piece):
    // nothing thrown here may reach the plug-in or cross a module's edge.
    try {
        state.picture = std::make_unique<Raster>(width, height);
    } catch (const std::exception&) {
    }
}

void paintBox(int x, int y, int width, int height, uint32_t colour) {
    Raster* picture = pictureState().picture.get();
    if (!picture) return;
    picture->drawBox(x, y, width, height, colour);
    cover(x, y, width, height);
    if (width > 0 && height > 0) record(PaintedCall::Kind::box, rectangle(x, y, width, height));
}

void paintBorderedBox(int x, int y, int width, int height, uint32_t colour, int borderWidth,
                      uint32_t borderColour) {
    Raster* picture = pictureState().picture.get();
    if (!picture) return;
    picture->drawBorderedBox(x, y, width, height, colour, borderWidth, borderColour);
    cover(x, y, width, height);
    if (width > 0 && height > 0)
        record(PaintedCall::Kind::borderedBox, rectangle(x, y, width, height));
}

void paintTexture(const SimTexture& texture, int x, int y, int width, int height, float rotation,
                  uint32_t colour) {
    Raster* picture = pictureState().picture.get();
    // The cast is unchecked: whatever fills texture.picture must put an Image there.
    const auto* image = static_cast<const Image*>(texture.picture.get());
    if (!picture || !image) return;
    picture->drawTexture(*image, x, y, width, height, rotation, colour);
    cover(x, y, width, height);
    // A rotation that is NaN or infinite would give edges that cannot be converted to integers.
    if (width > 0 && height > 0 && std::isfinite(rotation)) {
        record(PaintedCall::Kind::texture, turnedRectangle(x, y, width, height, rotation), {},
               texture.path);
    }
}

void paintText(const SimFont& font, const char* text, uint32_t colour, float x, float y) {
    Raster* picture = pictureState().picture.get();
    if (!picture || text == nullptr) return;
    const FontStyle style{font.face, font.height, font.flags};
    picture->print(style, text, colour, x, y);
    PixelBox ink;
    // Text that leaves no ink neither widens the bounds nor enters the list.
    if (!picture->textInk(style, text, x, y, ink)) return;
    // A text is part of the panel too: with the box switched off, it may reach past the rest.
    cover(ink);
    record(PaintedCall::Kind::text, ink, text);
}

}  // namespace standin

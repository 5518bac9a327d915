// The pixels a frame's picture must show where the frame's own trace drew: the background box
// darkening the backdrop, the bars' colours inside 1-pixel black borders, the weapon icon, the
// stars' gold and lit text. Shared by picture-tests (the picture in memory) and picture-check
// (a PNG the Windows preview wrote under Wine).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace frame_picture {

struct Rect {
    int x, y, w, h;
    int centreX() const { return x + w / 2; }
    int centreY() const { return y + h / 2; }
};

// The rectangles of the frame's calls of one kind ("DrawBox", "DrawTexture"...), in order.
std::vector<Rect> rectsOf(const std::vector<std::string>& lines, const std::string& call);

// The lines of the last frame in a trace: from the last "> onPresent" to its "< onPresent".
std::vector<std::string> lastFrame(const std::vector<std::string>& trace);

using PixelAt = std::function<uint32_t(int x, int y)>;  // un-premultiplied 0xAARRGGBB

// What is wrong with the picture of a frame of the default scene on a screen `height` rows high
// (any size), one line each; empty when every check passes. Textures are checked as far as the
// frame drew them: the first the weapon icon, the others stars.
std::vector<std::string> faults(const std::vector<std::string>& frame, int height,
                                const PixelAt& pixel);

}  // namespace frame_picture

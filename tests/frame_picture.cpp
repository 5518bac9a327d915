// The checks of a frame's picture against the frame's trace.
#include "tests/frame_picture.h"

#include <cmath>
#include <cstdio>
#include <regex>

#include "sim/paint/raster.h"

namespace frame_picture {

namespace {

// One parsed Print line: the quoted text and the top-left position, kept as floats because the
// trace field is read with stof.
struct TextAt {
    std::string text;
    float x, y;
};

// Lines that do not fit the pattern are skipped without a word, so a changed trace format shows up
// in faults as too few texts. The greedy text group runs to the last quote that a colour follows,
// which keeps quotes inside the text. The line with "100" at 1851 24 becomes {100, 1851, 24}.
std::vector<TextAt> printsOf(const std::vector<std::string>& lines) {
    const std::regex pattern(R"re(Print font:1 "(.*)" 0x[0-9A-F]{8} (\S+) (\S+) .*)re");
    std::vector<TextAt> prints;
    for (const std::string& line : lines) {
        std::smatch m;
        if (std::regex_match(line, m, pattern)) {
            prints.push_back({m[1], std::stof(m[2]), std::stof(m[3])});
        }
    }
    return prints;
}

// Shift 16 picks red, 8 green and 0 blue. The result is a signed int so that callers can subtract
// and compare without unsigned wrap-around.
int channel(uint32_t argb, int shift) { return static_cast<int>((argb >> shift) & 0xFF); }

std::string hex(uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(value));
    return text;
}

// The backdrop at row y under a box of alpha 0x96 and colour black, within one step.
bool isDarkenedBackdrop(uint32_t pixel, int y, int height) {
    // 0x96 is 150, so black at that alpha leaves 1 - 150/255, about 0.412, of each channel: 200
    // becomes 82.35, and 82 or 83 passes. Alpha itself is not compared.
    const uint32_t under = standin::Raster::backdrop(y, height);
    for (int shift : {16, 8, 0}) {
        const double expected = channel(under, shift) * (1.0 - 0x96 / 255.0);
        if (std::abs(channel(pixel, shift) - expected) > 1.0) return false;
    }
    return true;
}

}  // namespace

std::vector<Rect> rectsOf(const std::vector<std::string>& lines, const std::string& call) {
    // The call name becomes part of the regex, so it must hold no special characters. The space
    // after it stops a longer call name from matching, and the texture id is left uncaptured so
    // that groups 1 to 4 are the rectangle with or without it: "DrawTexture tex:29 1509 46 128 128
    // 0 ..." gives {1509, 46, 128, 128}.
    const std::regex pattern(call + R"( (?:tex:\d+ )?(-?\d+) (-?\d+) (-?\d+) (-?\d+) .*)");
    std::vector<Rect> rects;
    for (const std::string& line : lines) {
        std::smatch m;
        if (std::regex_match(line, m, pattern)) {
            rects.push_back({std::stoi(m[1]), std::stoi(m[2]), std::stoi(m[3]), std::stoi(m[4])});
        }
    }
    return rects;
}

std::vector<std::string> lastFrame(const std::vector<std::string>& trace) {
    std::vector<std::string> frame;
    for (const std::string& line : trace) {
        // Clearing comes before the push, so the marker itself stays as the first line. A trace
        // with no marker comes back whole.
        if (line == "> onPresent") frame.clear();
        frame.push_back(line);
    }
    return frame;
}

// Positions are taken from the trace and passed to pixel unclamped, so pixel must answer for
// wherever the frame drew, and one column left of the box. Most failures are collected and the
// checks go on; a wrong count of boxes or bars ends them at once.
std::vector<std::string> faults(const std::vector<std::string>& frame, int height,
                                const PixelAt& pixel) {
    std::vector<std::string> found;
    auto expect = [&](bool holds, const std::string& what) {
        if (!holds) found.push_back(what);
    };
    // Compares the whole 32-bit value, alpha included, with no tolerance.
    auto expectPixel = [&](int x, int y, uint32_t expected, const std::string& what) {
        const uint32_t actual = pixel(x, y);
        expect(actual == expected, what + " at " + std::to_string(x) + "," + std::to_string(y) +
                                       " is " + hex(actual) + ", not " + hex(expected));
    };

    // The background box: the backdrop darkened by its alpha, just inside its bottom-left corner,
    // where nothing else draws; outside it the backdrop is untouched.
    const std::vector<Rect> boxes = rectsOf(frame, "DrawBox");
    if (boxes.size() != 1)
        return {"the frame drew " + std::to_string(boxes.size()) + " boxes, not 1"};
    const Rect box = boxes[0];
    // For the box 1500 12 405 217 the rows are 12 to 228, so this is row 227, and the sample is
    // column 1501. Column 1499, checked next, is the first one outside.
    const int insideY = box.y + box.h - 2;
    expect(isDarkenedBackdrop(pixel(box.x + 1, insideY), insideY, height),
           "the box does not darken the backdrop by 0x96 at " + std::to_string(box.x + 1) + "," +
               std::to_string(insideY) + ": " + hex(pixel(box.x + 1, insideY)));
    expectPixel(box.x - 1, insideY, standin::Raster::backdrop(insideY, height),
                "the backdrop left of the box");

    // The bars: their colour inside, a black 1-pixel border on every side.
    const std::vector<Rect> bars = rectsOf(frame, "DrawBorderedBox");
    // The loop below uses a bar's index to pick its colour from four entries, so another count
    // must stop here. This message is then returned alone, without the box's findings.
    if (bars.size() != 4) return {"the frame drew " + std::to_string(bars.size()) + " bars, not 4"};
    const uint32_t colours[] = {0xFFFF8000, 0xFF3399FF, 0xFFFF0000, 0xFFFFFFFF};
    for (std::size_t i = 0; i < bars.size(); ++i) {
        const Rect bar = bars[i];
        const std::string name = "bar " + std::to_string(i);
        // For the bar 1650 29 195 16 the samples inside are 1747,37 in the middle, then 1651,30
        // and 1843,43 just within the border, whose right column is 1844 and bottom row 44.
        expectPixel(bar.centreX(), bar.centreY(), colours[i], name + " inside");
        expectPixel(bar.x + 1, bar.y + 1, colours[i], name + " inside its top-left corner");
        expectPixel(bar.x + bar.w - 2, bar.y + bar.h - 2, colours[i],
                    name + " inside its bottom-right corner");
        expectPixel(bar.x, bar.centreY(), 0xFF000000u, name + "'s left border");
        expectPixel(bar.x + bar.w - 1, bar.centreY(), 0xFF000000u, name + "'s right border");
        expectPixel(bar.centreX(), bar.y, 0xFF000000u, name + "'s top border");
        expectPixel(bar.centreX(), bar.y + bar.h - 1, 0xFF000000u, name + "'s bottom border");
    }

    // The weapon icon and the stars: the icon's white silhouette lights a part of its square,
    // where the box alone lights nothing; the star's gold at its centre.
    const std::vector<Rect> textures = rectsOf(frame, "DrawTexture");
    // A frame without textures is accepted: the icon's checks are skipped and the star loop has
    // nothing to visit.
    if (!textures.empty()) {
        const Rect icon = textures[0];
        int lit = 0;
        for (int y = icon.y; y < icon.y + icon.h; ++y)
            for (int x = icon.x; x < icon.x + icon.w; ++x) {
                const uint32_t p = pixel(x, y);
                // The darkened backdrop cannot exceed 255 * 0.412, about 105, so a pixel above 200
                // in all three channels must come from the icon.
                if (channel(p, 16) > 200 && channel(p, 8) > 200 && channel(p, 0) > 200) ++lit;
            }
        // Multiplying by 25 tests for 4% without a division: a 128 by 128 icon has 16384 pixels
        // and needs 656 lit ones.
        expect(lit * 25 >= icon.w * icon.h, "the weapon icon lit " + std::to_string(lit) +
                                                " of its " + std::to_string(icon.w * icon.h) +
                                                " pixels, not 4% or more");
        const int edgeY = icon.centreY();
        expect(isDarkenedBackdrop(pixel(icon.x - 2, edgeY), edgeY, height),
               "the box left of the weapon icon is not the darkened backdrop");
    }
    // Starts at 1 because the icon is the first texture drawn. The low blue limit tells gold from
    // white.
    for (std::size_t i = 1; i < textures.size(); ++i) {
        const uint32_t gold = pixel(textures[i].centreX(), textures[i].centreY());
        expect(channel(gold, 16) > 200 && channel(gold, 8) > 120 && channel(gold, 0) < 100,
               "star " + std::to_string(i) + " is not gold at its centre: " + hex(gold));
    }

    // Text: light pixels in the band below and right of each text's top-left, where the box
    // alone leaves none.
    const std::vector<TextAt> prints = printsOf(frame);
    if (prints.size() < 7) found.push_back(std::to_string(prints.size()) + " texts, not 7 or more");
    for (const TextAt& print : prints) {
        int lit = 0;
        // The band is an estimate of 8 columns a character and 14 rows: "Pilot[12]" at 1515 covers
        // columns 1515 to 1586. An empty text has no columns, so it is reported as unlit.
        const int x0 = static_cast<int>(print.x), y0 = static_cast<int>(print.y);
        for (int y = y0; y < y0 + 14; ++y) {
            for (int x = x0; x < x0 + 8 * static_cast<int>(print.text.size()); ++x) {
                const uint32_t p = pixel(x, y);
                // Either channel is enough because the text 0xFF00CC00 has no red at all; its
                // green, 204, still passes.
                if (channel(p, 16) > 150 || channel(p, 8) > 150) ++lit;
            }
        }
        expect(lit > 5, "the text \"" + print.text + "\" lit " + std::to_string(lit) +
                            " pixels, not more than 5");
    }
    return found;
}

}  // namespace frame_picture

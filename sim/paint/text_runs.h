// A text the host prints, cut into lines of runs of one colour: "{RRGGBB}" switches the colour
// and is not drawn, '\n' starts a new line, bytes that are not UTF-8 become U+FFFD.
#pragma once

#include <cstdint>
#include <vector>

namespace standin {

struct TextRun {
    uint32_t argb;
    std::vector<uint32_t> codepoints;
};
using TextLine = std::vector<TextRun>;

// The lines of a zero-terminated text printed in argb; a colour code keeps argb's alpha.
std::vector<TextLine> textLines(const char* text, uint32_t argb);

}  // namespace standin

// The layout report: which elements of a frame leave the screen and which overlap one another,
// from the extents the host painted, and the report's line for a screen size.
//
// Line format, one per size:
//     WxH: ok
//     WxH: FINDING; FINDING; ...
//     WxH: no panel                        (the frame drew no box and no texture)
// FINDING is one of
//     NAME leaves the screen on the right by N pixels[ and at the bottom by N pixels]
//     NAME overlaps NAME by N pixels
// with "by 1 pixel" for one. Sides: "on the left", "on the right", "at the top", "at the
// bottom", in that order. A NAME is a text in double quotes (escaped as in the trace),
// "background box", "bar 1" to "bar 4", "weapon icon" or "star N", N counting from 1 in
// drawing order. An element leaves the screen by the pixels its extent reaches past the edge;
// two overlap by the smaller side of the rectangle they share, the distance one would move to
// clear the other. All leavings come first, then the overlaps, each in drawing order. The
// background box can leave the screen but overlaps nothing: everything lies on it. A text's
// shadow ([text] shadow) is part of its text: one element over the pixels of both.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sim/host/picture.h"
#include "tools/preview/sheet_sizes.h"

namespace preview {

struct Finding {
    enum Kind { leavesScreen, overlaps };
    Kind kind;
    std::string element;
    std::string other;  // overlaps: the element drawn later
    // leavesScreen: the pixels past each edge, 0 where the element stays inside.
    int64_t pastLeft = 0, pastRight = 0, pastTop = 0, pastBottom = 0;
    int64_t overlap = 0;     // overlaps: the smaller side of the shared rectangle
    standin::PixelBox mark;  // what the sheet outlines: the element, or the shared rectangle
};

// Whether shadow is the shadow of text ([text] shadow): the same text drawn right before it, as
// far right as down.
bool isShadowOf(const standin::PaintedCall& shadow, const standin::PaintedCall& text);

// The elements' names, one per painted call, in drawing order.
std::vector<std::string> elementNames(const std::vector<standin::PaintedCall>& calls);

std::vector<Finding> findLayoutProblems(const std::vector<standin::PaintedCall>& calls,
                                        ScreenSize screen);

std::string findingText(const Finding& finding);

// The report's line for one size, without the line end.
std::string reportLine(ScreenSize screen, bool panelDrawn, const std::vector<Finding>& findings);

}  // namespace preview

// Finds what leaves the screen or overlaps in a painted frame, and writes the report's lines.
#include "tools/preview/layout_report.h"

#include <algorithm>
#include <cstdio>

#include "sim/host/escaped_text.h"

namespace preview {

namespace {

using standin::PaintedCall;
using standin::PixelBox;

// Compares only what follows the last slash of either kind, and the case must match. Without a
// slash the whole path is the name.
bool isStar(const std::string& texturePath) {
    const auto slash = texturePath.find_last_of("\\/");
    return texturePath.substr(slash == std::string::npos ? 0 : slash + 1) == "star.png";
}

std::string pixels(int64_t count) {
    return std::to_string(count) + (count == 1 ? " pixel" : " pixels");
}

}  // namespace

// Adds exactly one name per call of the kinds listed, so that names[i] belongs to calls[i];
// findLayoutProblems relies on this. Bars and stars are counted separately, each from 1.
std::vector<std::string> elementNames(const std::vector<PaintedCall>& calls) {
    std::vector<std::string> names;
    int bars = 0, stars = 0;
    for (const PaintedCall& call : calls) {
        switch (call.kind) {
            case PaintedCall::Kind::box: names.push_back("background box"); break;
            case PaintedCall::Kind::borderedBox:
                names.push_back("bar " + std::to_string(++bars));
                break;
            case PaintedCall::Kind::texture:
                names.push_back(isStar(call.texturePath) ? "star " + std::to_string(++stars)
                                                         : "weapon icon");
                break;
            case PaintedCall::Kind::text: names.push_back(standin::quoted(call.text)); break;
        }
    }
    return names;
}

// Works in two passes, so that elements leaving the screen are listed before the overlaps.
std::vector<Finding> findLayoutProblems(const std::vector<PaintedCall>& calls, ScreenSize screen) {
    const std::vector<std::string> names = elementNames(calls);
    std::vector<Finding> findings;
    for (std::size_t i = 0; i < calls.size(); ++i) {
        const PixelBox& e = calls[i].extent;
        Finding leaves{Finding::leavesScreen, names[i], {}};
        leaves.pastLeft = std::max<int64_t>(0, -e.left);
        // The right and bottom edges lie just past the last pixel: on a screen 800 wide, a right
        // edge of 800 is inside and 805 is 5 pixels past.
        leaves.pastRight = std::max<int64_t>(0, e.right - screen.width);
        leaves.pastTop = std::max<int64_t>(0, -e.top);
        leaves.pastBottom = std::max<int64_t>(0, e.bottom - screen.height);
        leaves.mark = e;
        if (leaves.pastLeft || leaves.pastRight || leaves.pastTop || leaves.pastBottom) {
            findings.push_back(leaves);
        }
    }
    for (std::size_t i = 0; i < calls.size(); ++i) {
        if (calls[i].kind == PaintedCall::Kind::box) continue;
        // Starting after i takes each pair once, with the element drawn earlier named first.
        for (std::size_t j = i + 1; j < calls.size(); ++j) {
            if (calls[j].kind == PaintedCall::Kind::box) continue;
            const PixelBox& a = calls[i].extent;
            const PixelBox& b = calls[j].extent;
            const PixelBox shared{std::max(a.left, b.left), std::max(a.top, b.top),
                                  std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
            // Boxes that only touch have a shared side of 0 and are no overlap; boxes apart give a
            // negative one.
            if (shared.right <= shared.left || shared.bottom <= shared.top) continue;
            Finding overlap{Finding::overlaps, names[i], names[j]};
            // A shared rectangle 2 wide and 6 high counts as 2 pixels.
            overlap.overlap = std::min(shared.right - shared.left, shared.bottom - shared.top);
            overlap.mark = shared;
            findings.push_back(overlap);
        }
    }
    return findings;
}

std::string findingText(const Finding& finding) {
    if (finding.kind == Finding::overlaps) {
        return finding.element + " overlaps " + finding.other + " by " + pixels(finding.overlap);
    }
    std::string sides;
    // Adds one edge's phrase, or nothing when the element stays inside it. Each phrase brings its
    // own leading space, so two edges read " on the right by 5 pixels and at the bottom by 1
    // pixel".
    auto side = [&sides](int64_t past, const char* where) {
        if (past == 0) return;
        if (!sides.empty()) sides += " and";
        sides += std::string(" ") + where + " by " + pixels(past);
    };
    side(finding.pastLeft, "on the left");
    side(finding.pastRight, "on the right");
    side(finding.pastTop, "at the top");
    side(finding.pastBottom, "at the bottom");
    return finding.element + " leaves the screen" + sides;
}

std::string reportLine(ScreenSize screen, bool panelDrawn, const std::vector<Finding>& findings) {
    std::string line = sizeText(screen) + ": ";
    // Checked before the findings, so a frame without a panel is never reported as ok.
    if (!panelDrawn) return line + "no panel";
    if (findings.empty()) return line + "ok";
    for (std::size_t i = 0; i < findings.size(); ++i) {
        if (i > 0) line += "; ";
        line += findingText(findings[i]);
    }
    return line;
}

}  // namespace preview

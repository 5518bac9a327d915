// Writes a Result as JSON; see result_json.h.
#include "tools/preview/result_json.h"

#include <cstdio>
#include <string_view>

#include "sim/host/escaped_text.h"
#include "tools/preview/json_text.h"

namespace preview {

namespace {

template <typename Items, typename Write>
std::string list(const Items& items, Write write) {
    // out starts as the single character "[", so a size above 1 means an item was written and a
    // comma is due. No items gives "[]".
    std::string out = "[";
    for (const auto& item : items) {
        if (out.size() > 1) out += ", ";
        out += write(item);
    }
    return out + "]";
}

// Each texture load of the trace: the file's name, after the last backslash of its path, and
// the handle after " -> ".
std::string loadsJson(const std::vector<std::string>& trace) {
    constexpr std::string_view load = "LoadTextureFromFile ";
    std::string out = "[";
    for (const std::string& line : trace) {
        if (line.compare(0, load.size(), load) != 0) continue;
        std::string path;
        // end is where the quoted path stops. A line without a readable path, or without " -> "
        // straight after it, is left out.
        const std::size_t end = standin::readQuoted(line, load.size(), path);
        if (end == std::string::npos || line.compare(end, 4, " -> ") != 0) continue;
        if (out.size() > 1) out += ", ";
        // With no backslash find_last_of() gives npos, and npos + 1 is 0, so the whole path is
        // kept. A load of icons\star.png that gave tex:3 becomes ["star.png", "tex:3"].
        out += "[" + jsonString(path.substr(path.find_last_of('\\') + 1)) + ", " +
               jsonString(std::string_view(line).substr(end + 4)) + "]";
    }
    return out + "]";
}

}  // namespace

std::string resultJson(const Result& result) {
    const auto text = [](const std::string& line) { return jsonString(line); };
    std::string out = "{\"trace\": " + list(result.trace, text);
    out +=
        ", \"chat\": " + list(result.chat, [](const standin::ChatMessage& message) {
            // Room for "0x", eight digits and the ending null: 2 + 8 + 1 = 11. Smaller values are
            // padded, so 0xFF is written as 0x000000FF.
            char colour[11];
            std::snprintf(colour, sizeof colour, "0x%08X", static_cast<unsigned>(message.colour));
            return "{\"colour\": \"" + std::string(colour) +
                   "\", \"text\": " + jsonString(message.text) + "}";
        });
    out += ", \"drawn\": " + list(result.drawn, [](const DrawnElement& drawn) {
               const standin::PixelBox& e = drawn.extent;
               return "{\"element\": " + jsonString(drawn.element) +
                      ", \"name\": " + jsonString(drawn.name) + ", \"extent\": [" +
                      jsonNumber(e.left) + ", " + jsonNumber(e.top) + ", " + jsonNumber(e.right) +
                      ", " + jsonNumber(e.bottom) + "]}";
           });
    out += ", \"nothingDrawn\": " + jsonString(result.nothingDrawn);
    out += ", \"findings\": " + list(result.findings, [](const Finding& finding) {
               return jsonString(findingText(finding));
           });
    // run() fills tiles for View::sheet alone, so the report is [] for the other views.
    out += ", \"report\": " + list(result.tiles, [](const SheetTile& tile) {
               return jsonString(reportLine(tile.screen, tile.panelDrawn, tile.findings));
           });
    // The loads are read back out of the trace, so a Result with an empty trace, such as a
    // sheet's, lists none.
    return out + ", \"loads\": " + loadsJson(result.trace) + "}";
}

}  // namespace preview

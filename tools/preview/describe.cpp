// The tables the C++ owns, written as JSON: zorvex.ini's keys from its reader, the icon files
// from the plug-in's icon table, the sheet's sizes and the scene's defaults from the preview.
#include "tools/preview/describe.h"

#include <charconv>
#include <cstdio>
#include <string_view>

#include "hud/icon_table.h"
#include "settings/config.h"
#include "sim/host/standin.h"
#include "sim/paint/raster.h"
#include "tools/preview/options.h"
#include "tools/preview/sheet_sizes.h"

namespace preview {

namespace {

std::string quoted(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", c);
            out += escape;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

// The shortest text that reads back as the same value, as the preview's flags take it.
template <typename Number>
std::string number(Number value) {
    char text[32];
    return {text, std::to_chars(text, text + sizeof text, value).ptr};
}

const char* kindName(ValueKind kind) {
    switch (kind) {
        case ValueKind::word: return "word";
        case ValueKind::onOff: return "switch";
        case ValueKind::onOffAuto: return "switch-auto";
        case ValueKind::number: return "number";
        case ValueKind::numberOrOff: return "number-or-off";
        case ValueKind::colour: return "colour";
        case ValueKind::command: return "command";
        case ValueKind::colourOrWord: return "colour-or-word";
        case ValueKind::face: return "face";
    }
    return "";
}

// A file name of the icon folder, the path's last part.
std::string_view fileName(std::string_view path) { return path.substr(path.rfind('\\') + 1); }

std::string keyJson(const KeyDescription& key) {
    std::string out = "{\"section\": " + quoted(key.section) + ", \"name\": " + quoted(key.name) +
                      ", \"kind\": " + quoted(kindName(key.kind)) +
                      ", \"allowed\": " + quoted(key.allowed) +
                      ", \"default\": " + quoted(key.defaultValue);
    if (key.kind == ValueKind::word || key.kind == ValueKind::colourOrWord) {
        out += ", \"words\": [";
        for (std::size_t i = 0; i < key.wordCount; ++i) {
            out += (i > 0 ? ", " : "") + quoted(key.words[i]);
        }
        out += "]";
    }
    if (key.kind == ValueKind::number || key.kind == ValueKind::numberOrOff) {
        out += ", \"least\": " + number(key.least) + ", \"most\": " + number(key.most) +
               ", \"decimals\": " + number(key.decimals);
    }
    return out + ", \"needsFit\": " + (key.needsFit ? "true" : "false") + "}";
}

}  // namespace

std::string describeTables() {
    std::string out = "{\n\"keys\": [";
    for (std::size_t i = 0; i < configKeyCount(); ++i) {
        out += (i > 0 ? ",\n  " : "\n  ") + keyJson(describeKey(i));
    }
    out += "],\n\"icons\": [";
    for (std::size_t i = 0; i < std::size(iconTable); ++i) {
        out += (i > 0 ? ", " : "") + std::string("[") + number(iconTable[i].weaponId) + ", " +
               quoted(fileName(iconTable[i].path)) + "]";
    }
    out += "],\n\"star\": " + quoted(fileName(starIconPath)) + ",\n\"sheetSizes\": [";
    for (std::size_t i = 0; i < defaultSheetSizes.size(); ++i) {
        out += (i > 0 ? ", " : "") + quoted(sizeText(defaultSheetSizes[i]));
    }
    const standin::Scene scene;
    out += "],\n\"scene\": {\"size\": " + quoted(number(scene.width) + "x" + number(scene.height)) +
           ", \"weapon\": " + quoted(number(int{scene.weapon})) +
           ", \"clip\": " + quoted(number(scene.clip)) +
           ", \"ammo\": " + quoted(number(scene.ammo)) +
           ", \"money\": " + quoted(number(scene.money)) +
           ", \"stars\": " + quoted(number(scene.stars)) +
           ", \"orange\": " + quoted(number(scene.orange)) +
           ", \"blue\": " + quoted(number(scene.blue)) + ", \"red\": " + quoted(number(scene.red)) +
           ", \"white\": " + quoted(number(scene.white)) + ", \"name\": " + quoted(scene.name) +
           ", \"id\": " + quoted(number(int{scene.id})) + ", \"missing\": \"\"},\n\"missing\": [";
    const std::vector<std::string> missing = missingWords();
    for (std::size_t i = 0; i < missing.size(); ++i) {
        out += (i > 0 ? ", " : "") + quoted(missing[i]);
    }
    out += "],\n\"largestSide\": " + number(standin::maxScreenSide) +
           ",\n\"maxConfigBytes\": " + number(maxConfigBytes) + "\n}\n";
    return out;
}

}  // namespace preview

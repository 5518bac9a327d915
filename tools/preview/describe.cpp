// The tables the C++ owns, written as JSON: zorvex.ini's keys from its reader, the icon files
// from the plug-in's icon table, the sheet's sizes and the scene's defaults from the preview.
#include "tools/preview/describe.h"

#include <charconv>
#include <cstdio>
#include <string_view>
#include <type_traits>
#include <variant>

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
        case ValueKind::integers: return "integers";
        case ValueKind::ratio: return "ratio";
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
    if (key.kind == ValueKind::word) {
        out += ", \"words\": [";
        for (std::size_t i = 0; i < key.wordCount; ++i) {
            out += (i > 0 ? ", " : "") + quoted(key.words[i]);
        }
        out += "]";
    }
    if (key.kind == ValueKind::number || key.kind == ValueKind::numberOrOff ||
        key.kind == ValueKind::ratio) {
        out += ", \"least\": " + number(key.least) + ", \"most\": " + number(key.most) +
               ", \"decimals\": " + number(key.decimals);
    }
    if (key.kind == ValueKind::integers) {
        out += ", \"parts\": [";
        for (std::size_t i = 0; i < key.partCount; ++i) {
            out += std::string(i > 0 ? ", " : "") + "[" + number(key.partLeast[i]) + ", " +
                   number(key.partMost[i]) + "]";
        }
        out += "], \"needed\": " + number(key.needed);
    }
    return out + ", \"needsFit\": " + (key.needsFit ? "true" : "false") + "}";
}

const char* sceneKindName(standin::SceneKind kind) {
    switch (kind) {
        case standin::SceneKind::side: return "size";
        case standin::SceneKind::presence: return "presence";
        case standin::SceneKind::onOff: return "switch";
        case standin::SceneKind::whole: return "whole";
        case standin::SceneKind::real: return "real";
        case standin::SceneKind::text: return "text";
        case standin::SceneKind::missing: return "missing";
        case standin::SceneKind::folder: return "folder";
    }
    return "";
}

// A row's value in the default scene, as its flag takes it.
std::string defaultText(const standin::SceneField& field) {
    const standin::Scene scene;
    if (field.kind == standin::SceneKind::side) {
        return number(scene.width) + "x" + number(scene.height);
    }
    if (field.kind == standin::SceneKind::missing) {
        std::string words;
        const std::vector<std::string> names = missingWords();
        for (std::size_t i = 0; i < names.size(); ++i) {
            if ((scene.missing & (1u << i)) != 0) words += (words.empty() ? "" : ",") + names[i];
        }
        return words;
    }
    return std::visit(
        [&scene](auto member) -> std::string {
            const auto& value = scene.*member;
            if constexpr (std::is_same_v<std::decay_t<decltype(value)>, std::string>) {
                return value;
            } else if constexpr (std::is_same_v<std::decay_t<decltype(value)>, float>) {
                return number(value);
            } else {
                return number(static_cast<long long>(value));
            }
        },
        field.at);
}

// The rows the preview has a flag for, --size once for width and height.
std::string sceneJson() {
    std::string out;
    bool sizeWritten = false;
    for (const standin::SceneField& field : standin::sceneFields) {
        if (field.flag == nullptr || (field.kind == standin::SceneKind::side && sizeWritten)) {
            continue;
        }
        sizeWritten = sizeWritten || field.kind == standin::SceneKind::side;
        out += std::string(out.empty() ? "\n  " : ",\n  ") + "{\"name\": " + quoted(field.flag) +
               ", \"kind\": " + quoted(sceneKindName(field.kind)) +
               ", \"default\": " + quoted(defaultText(field));
        if (field.kind == standin::SceneKind::whole) {
            out +=
                ", \"least\": " + number(field.least) + ", \"greatest\": " + number(field.greatest);
        }
        out += std::string(", \"settable\": ") +
               (field.change == standin::SceneChange::settable ? "true" : "false") + "}";
    }
    return out;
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
    out += "],\n\"scene\": [" + sceneJson() + "],\n\"missing\": [";
    const std::vector<std::string> missing = missingWords();
    for (std::size_t i = 0; i < missing.size(); ++i) {
        out += (i > 0 ? ", " : "") + quoted(missing[i]);
    }
    out += "],\n\"largestSide\": " + number(standin::maxScreenSide) +
           ",\n\"maxConfigBytes\": " + number(maxConfigBytes) + "\n}\n";
    return out;
}

}  // namespace preview

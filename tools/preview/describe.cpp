// The tables the C++ owns, written as JSON: zorvex.ini's keys from its reader, the icon files
// from the plug-in's icon table, the sheet's sizes and the scene's defaults from the preview.
#include "tools/preview/describe.h"

#include <cstdio>
#include <string_view>
#include <type_traits>
#include <variant>

#include "hud/icon_table.h"
#include "settings/config.h"
#include "sim/host/standin.h"
#include "sim/paint/raster.h"
#include "tools/preview/json_text.h"
#include "tools/preview/options.h"
#include "tools/preview/sheet_sizes.h"

namespace preview {

namespace {

// Turns a key's kind into the word written to the JSON. The switch has no default, so a compiler
// that checks switches over enums can report a kind added without a word; a value outside the
// cases gives an empty string.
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

// Builds one key's object by hand. The brace opened here is closed only in the return, so each
// optional group in between must begin with its own comma and leave the object open.
std::string keyJson(const KeyDescription& key) {
    std::string out = "{\"section\": " + jsonString(key.section) +
                      ", \"name\": " + jsonString(key.name) +
                      ", \"kind\": " + jsonString(kindName(key.kind)) +
                      ", \"allowed\": " + jsonString(key.allowed) +
                      ", \"default\": " + jsonString(key.defaultValue);
    // The fields that follow depend on the kind: a reader should look at "kind" before expecting
    // "words", "least" or "parts".
    if (key.kind == ValueKind::word) {
        out += ", \"words\": [";
        for (std::size_t i = 0; i < key.wordCount; ++i) {
            out += (i > 0 ? ", " : "") + jsonString(key.words[i]);
        }
        out += "]";
    }
    if (key.kind == ValueKind::number || key.kind == ValueKind::numberOrOff ||
        key.kind == ValueKind::ratio) {
        out += ", \"least\": " + jsonNumber(key.least) + ", \"most\": " + jsonNumber(key.most) +
               ", \"decimals\": " + jsonNumber(key.decimals);
    }
    // Each part is a pair of its own least and most: two parts that each run from 0 to 9 give [[0,
    // 9], [0, 9]]. "needed" follows the closed array.
    if (key.kind == ValueKind::integers) {
        out += ", \"parts\": [";
        for (std::size_t i = 0; i < key.partCount; ++i) {
            // The separator is made a std::string first, because two character pointers cannot be
            // joined with +.
            out += std::string(i > 0 ? ", " : "") + "[" + jsonNumber(key.partLeast[i]) + ", " +
                   jsonNumber(key.partMost[i]) + "]";
        }
        out += "], \"needed\": " + jsonNumber(key.needed);
    }
    // zorvex-lite reads the clock's keys, and draws no clock.
    const bool clockOnly =
        std::string_view(key.section) == "clock" ||
        (std::string_view(key.section) == "show" && std::string_view(key.name) == "clock");
    // The two flags are written bare, as JSON's true and false, not as quoted text.
    return out + ", \"needsFit\": " + (key.needsFit ? "true" : "false") +
           ", \"clockOnly\": " + (clockOnly ? "true" : "false") + "}";
}

// A side is called "size" because width and height share one flag and are written as one WxH
// value.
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
    // A default-constructed scene holds the defaults, so they are read from its members and not
    // repeated here.
    const standin::Scene scene;
    // Either side row gives the whole size: a width of 800 and a height of 600 give 800x600.
    if (field.kind == standin::SceneKind::side) {
        return jsonNumber(scene.width) + "x" + jsonNumber(scene.height);
    }
    if (field.kind == standin::SceneKind::missing) {
        std::string words;
        const std::vector<std::string> names = missingWords();
        for (std::size_t i = 0; i < names.size(); ++i) {
            // Bit i of the mask stands for names[i], so the order of missingWords() matters. A
            // mask of 5 has bits 0 and 2 set and gives the first and third words with a comma
            // between; a mask of 0 gives an empty text.
            if ((scene.missing & (1u << i)) != 0) words += (words.empty() ? "" : ",") + names[i];
        }
        return words;
    }
    // The row holds a pointer to a member of the scene, one of several types; the visit picks the
    // branch for the member's type at compile time.
    return std::visit(
        [&scene](auto member) -> std::string {
            const auto& value = scene.*member;
            if constexpr (std::is_same_v<std::decay_t<decltype(value)>, std::string>) {
                // Text goes out as it is here; the caller adds the quotes and escapes.
                return value;
            } else if constexpr (std::is_same_v<std::decay_t<decltype(value)>, float>) {
                // Kept as a float, not widened to double, so that 0.1f is written as 0.1 and not
                // with the extra digits its double value would need.
                return jsonNumber(value);
            } else {
                // The cast gives bools and enums an integer type that std::to_chars takes; a bool
                // comes out as 0 or 1.
                return jsonNumber(static_cast<long long>(value));
            }
        },
        field.at);
}

// The rows the preview has a flag for, --size once for width and height.
std::string sceneJson() {
    // Returns the objects without the array's brackets, which describeTables puts around them.
    std::string out;
    bool sizeWritten = false;
    for (const standin::SceneField& field : standin::sceneFields) {
        if (field.flag == nullptr || (field.kind == standin::SceneKind::side && sizeWritten)) {
            continue;
        }
        sizeWritten = sizeWritten || field.kind == standin::SceneKind::side;
        // The separator depends on whether anything has been written, not on the row's index,
        // since the first rows may be skipped.
        out += std::string(out.empty() ? "\n  " : ",\n  ") +
               "{\"name\": " + jsonString(field.flag) +
               ", \"kind\": " + jsonString(sceneKindName(field.kind)) +
               ", \"default\": " + jsonString(defaultText(field));
        if (field.kind == standin::SceneKind::whole) {
            out += ", \"least\": " + jsonNumber(field.least) +
                   ", \"greatest\": " + jsonNumber(field.greatest);
        }
        out += std::string(", \"settable\": ") +
               (field.change == standin::SceneChange::settable ? "true" : "false") + "}";
    }
    return out;
}

}  // namespace

// Joins the tables into one object, each piece of literal text closing the table before it and
// opening the next. Strings go through jsonString, so a quote or backslash in a table cannot break
// the document.
std::string describeTables() {
    std::string out = "{\n\"keys\": [";
    for (std::size_t i = 0; i < configKeyCount(); ++i) {
        out += (i > 0 ? ",\n  " : "\n  ") + keyJson(describeKey(i));
    }
    out += "],\n\"icons\": [";
    for (std::size_t i = 0; i < std::size(iconTable); ++i) {
        // An icon is a pair, the weapon's number and then the bare file name without its folders.
        out += (i > 0 ? ", " : "") + std::string("[") + jsonNumber(iconTable[i].weaponId) + ", " +
               jsonString(fileName(iconTable[i].path)) + "]";
    }
    out += "],\n\"star\": " + jsonString(fileName(starIconPath)) + ",\n\"sheetSizes\": [";
    for (std::size_t i = 0; i < defaultSheetSizes.size(); ++i) {
        out += (i > 0 ? ", " : "") + jsonString(sizeText(defaultSheetSizes[i]));
    }
    out += "],\n\"scene\": [" + sceneJson() + "],\n\"missing\": [";
    // Written in the order of the mask's bits, the same order defaultText uses.
    const std::vector<std::string> missing = missingWords();
    for (std::size_t i = 0; i < missing.size(); ++i) {
        out += (i > 0 ? ", " : "") + jsonString(missing[i]);
    }
    out += "],\n\"largestSide\": " + jsonNumber(standin::maxScreenSide) +
           ",\n\"maxConfigBytes\": " + jsonNumber(maxConfigBytes) + "\n}\n";
    return out;
}

}  // namespace preview

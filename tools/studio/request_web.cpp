// Zorvex Studio's one entry for a redraw: a request in, a result out, both JSON, in a fresh
// instance of the build's program (the plug-in's globals are fresh once per instance).
//
//   zorvexRun(json, length) -> the result
//
// The request: {"lite": BOOL, "scene": {FIELD: TEXT, ...}, "flags": [FLAG, ...], "ini": TEXT or
// null, "view": "none" | "report" | "screen" | "panel" | "sheet", "screen": BOOL}. scene: the
// scene's fields by their flags' names (sim/host/scene_fields.h), each as its flag reads it;
// flags: more of the preview's scene flags, as the command line gives them; screen: with the
// panel, the whole screen's picture too.
//
// The result: the Result's JSON (tools/preview/result_json.h) and "error" (why the request was
// refused or failed, or ""), "notice" (the chat message that names zorvex.ini's problem, colour
// codes kept, or ""), "pictures" ({"panel": PATH, "screen": PATH, "sheet": PATH}, those written:
// the panel cut out at 1:1 when a frame drew one, the screen over the preview's backdrop, the
// sheet). A screen no picture can hold is run without one, and nothingDrawn says so.
#include <emscripten/emscripten.h>

#include <algorithm>
#include <exception>
#include <iterator>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "settings/config.h"
#include "tools/preview/json_text.h"
#include "tools/preview/options.h"
#include "tools/preview/platform.h"
#include "tools/preview/request.h"
#include "tools/preview/result_json.h"

namespace {

constexpr const char* panelPicture = "/out/panel.png";
constexpr const char* screenPicture = "/out/screen.png";
constexpr const char* sheetPicture = "/out/sheet.png";

const std::pair<const char*, preview::View> views[] = {
    {"none", preview::View::none},     {"report", preview::View::report},
    {"screen", preview::View::screen}, {"panel", preview::View::panel},
    {"sheet", preview::View::sheet},
};

// The request's scene as the preview's flags, read by the preview's own parser.
std::vector<std::string> sceneFlags(const nlohmann::json& request) {
    std::vector<std::string> args;
    if (request.value("lite", false)) args.push_back("--lite");
    const nlohmann::json scene = request.value("scene", nlohmann::json::object());
    for (const auto& [name, value] : scene.items()) {
        const std::string text = value.get<std::string>();
        const bool presence =
            std::any_of(std::begin(standin::sceneFields), std::end(standin::sceneFields),
                        [&name = name](const standin::SceneField& field) {
                            return field.kind == standin::SceneKind::presence && name == field.flag;
                        });
        if (presence) {
            if (text == "1") args.push_back("--" + name);
            continue;
        }
        args.push_back("--" + name);
        args.push_back(text);
    }
    const nlohmann::json flags = request.value("flags", nlohmann::json::array());
    for (const auto& flag : flags) {
        args.push_back(flag.get<std::string>());
    }
    return args;
}

preview::View viewOf(const std::string& name) {
    for (const auto& [word, view] : views) {
        if (name == word) return view;
    }
    throw std::invalid_argument("view: '" + name + "' is not a view");
}

// The chat message that names zorvex.ini's problem, as the plug-in's reader words it.
std::string noticeOf(const preview::Result& result, const std::optional<std::string>& ini) {
    if (!ini) return "";
    ConfigProblem problem;
    parseConfig(ini->data(), ini->size(), problem);
    const std::string text = problem.text;
    if (text.empty()) return "";
    for (const standin::ChatMessage& message : result.chat) {
        if (message.text.size() >= text.size() &&
            message.text.compare(message.text.size() - text.size(), text.size(), text) == 0) {
            return message.text;
        }
    }
    return "";
}

// Writes what the result holds to the program's file system, each picture once.
std::string writePictures(const preview::Request& request, const preview::Result& result,
                          bool screen) {
    std::string out;
    const auto add = [&out](const char* name, const char* path) {
        out +=
            std::string(out.empty() ? "" : ", ") + "\"" + name + "\": " + preview::jsonString(path);
    };
    if (result.picture == nullptr) return "{}";
    if (request.view == preview::View::sheet) {
        if (result.picture->writePng(sheetPicture, 1)) add("sheet", sheetPicture);
        return "{" + out + "}";
    }
    if (result.crop && result.picture->writePng(panelPicture, 1, &*result.crop)) {
        add("panel", panelPicture);
    }
    if (screen && result.picture->writePng(screenPicture, 1)) add("screen", screenPicture);
    return "{" + out + "}";
}

std::string answer(const std::string& result, const std::string& error, const std::string& notice,
                   const std::string& pictures) {
    return result.substr(0, result.size() - 1) + ", \"error\": " + preview::jsonString(error) +
           ", \"notice\": " + preview::jsonString(notice) + ", \"pictures\": " + pictures + "}";
}

std::string run(const char* bytes, int length) {
    const nlohmann::json json = nlohmann::json::parse(bytes, bytes + length);
    const preview::ParseResult parsed = preview::parseOptions(sceneFlags(json));
    const std::string empty = preview::resultJson({});
    if (!parsed.error.empty()) return answer(empty, parsed.error, "", "{}");
    preview::Request request;
    request.lite = parsed.options.lite;
    request.scene = parsed.options.scene;
    request.scene.iconsDir = preview::defaultGameFolder();
    request.trace = standin::TraceLevel::effects;
    if (json.contains("ini") && json["ini"].is_string()) request.config = json["ini"];
    request.view = viewOf(json.value("view", std::string("panel")));
    // A screen no picture can hold is traced all the same.
    if (!preview::refusal(request).empty()) request.view = preview::View::report;
    try {
        const preview::Result result = preview::run(request);
        return answer(preview::resultJson(result), "", noticeOf(result, request.config),
                      writePictures(request, result, json.value("screen", false)));
    } catch (const std::exception& failure) {
        return answer(empty, failure.what(), "", "{}");
    }
}

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE const char* zorvexRun(const char* json, int length) {
    static std::string out;
    try {
        out = run(json, length);
    } catch (const std::exception& failure) {
        out = answer(preview::resultJson({}), failure.what(), "", "{}");
    }
    return out.c_str();
}

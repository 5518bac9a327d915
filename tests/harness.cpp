/*
 * Loads a plugin build into a simulated host, drives it one host event at a time and hands back
 * the trace lines each event added. The scene and the trace belong to the standin namespace and
 * not to a Plugin, so constructing one resets them for everybody and two should not be used side
 * by side. The usual order is construct, attach, tick, then frame; start covers attach and tick,
 * and frameOf and frameWithConfig make the whole run. The remaining functions mask or filter the
 * lines for comparison.
 */
#include "tests/harness.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <stdexcept>

namespace harness {

standin::Scene defaultScene() {
    standin::Scene scene;
    scene.iconsDir = ZORVEX_GAME_DIR;
    return scene;
}

standin::Scene sizedScene(int width, int height) {
    standin::Scene scene = defaultScene();
    scene.width = width;
    scene.height = height;
    return scene;
}

TempFile::TempFile(const std::string& bytes) {
    const char* tmp = std::getenv("TMPDIR");
    // An empty TMPDIR counts as unset. The name must end in six X's, which mkstemp overwrites in
    // place.
    path_ = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/zorvex-test-XXXXXX";
    const int fd = mkstemp(path_.data());
    if (fd < 0) throw std::runtime_error("cannot create a file for the test");
    // mkstemp has already created the file under a unique name, so the descriptor can go and the
    // stream reopens it by path.
    close(fd);
    std::ofstream(path_, std::ios::binary | std::ios::trunc) << bytes;
}

TempFile::~TempFile() { unlink(path_.c_str()); }

Plugin::Plugin(const standin::Scene& scene, standin::TraceLevel level, Build build,
               const std::string& configFile) {
    // Comes before the module is loaded, so that it starts in the given scene.
    standin::resetHost(scene, level);
    module_ = std::make_unique<standin::PluginModule>(
        build == Build::clock ? ZORVEX_PLUGIN : ZORVEX_LITE_PLUGIN, configFile,
        configFile.empty() ? standin::PluginModule::ConfigEdits::none
                           : standin::PluginModule::ConfigEdits::allowed);
}

template <typename Action>
std::vector<std::string> Plugin::linesOf(Action action) {
    // Remembers a count and not an iterator, because lines added by the action may move the
    // vector's storage. The action must not shorten the trace.
    const std::size_t before = standin::traceLines().size();
    action();
    const auto& lines = standin::traceLines();
    return std::vector<std::string>(lines.begin() + static_cast<std::ptrdiff_t>(before),
                                    lines.end());
}

std::vector<std::string> Plugin::attach() { return entry(standin::processAttach); }
std::vector<std::string> Plugin::entry(unsigned long reason) {
    // The entry's result is kept in a member because the return value carries the lines.
    return linesOf([&] { lastEntryResult_ = module_->callEntry(reason); });
}
std::vector<std::string> Plugin::tick() {
    return linesOf([] { standin::tick(); });
}
std::vector<std::string> Plugin::frame() {
    return linesOf([] { standin::frame(); });
}
std::vector<std::string> Plugin::reload(const std::string& text) {
    return linesOf([&] { standin::reload(text); });
}
std::vector<std::string> Plugin::destroy() {
    return linesOf([] { standin::destroy(); });
}

std::vector<std::string> Plugin::command(const std::string& name) {
    return linesOf([&] { standin::command(name); });
}

std::string Plugin::configPath() const { return module_->configPath(); }

void Plugin::writeConfig(const char* bytes) {
    // Null removes the config file, while an empty string is still written.
    if (bytes == nullptr) return module_->removeConfig();
    module_->writeConfig(bytes);
}

// Drops the lines of both steps; a later frame() returns only its own.
void Plugin::start() {
    attach();
    tick();
}

std::vector<std::string> frameOf(const standin::Scene& scene, Build build) {
    Plugin plugin(scene, standin::TraceLevel::effects, build);
    plugin.start();
    return plugin.frame();
}

// Turns "12:34:56" in a Print line into "HH:MM:SS" and leaves other lines as they are. The regex
// is static so that it is compiled once.
std::vector<std::string> clockMasked(std::vector<std::string> lines) {
    static const std::regex clock(R"re(^(Print \S+ )"\d\d:\d\d:\d\d"( .*)$)re");
    for (std::string& line : lines) line = std::regex_replace(line, clock, "$1\"HH:MM:SS\"$2");
    return lines;
}

std::vector<std::string> frameWithConfig(const standin::Scene& scene, const std::string& configText,
                                         Build build) {
    // Declared before the plugin, so it is destroyed after it and the file outlives its user.
    const TempFile config(configText);
    Plugin plugin(scene, standin::TraceLevel::effects, build, config.path());
    plugin.start();
    return clockMasked(plugin.frame());
}

std::vector<std::string> callsOnly(const std::vector<std::string>& lines) {
    std::vector<std::string> calls;
    for (const std::string& line : lines) {
        // rfind from position 0 can match only at the start, which makes it a prefix test.
        if (line.rfind("> ", 0) != 0 && line.rfind("< ", 0) != 0) calls.push_back(line);
    }
    return calls;
}

std::vector<std::string> linesNamed(const std::vector<std::string>& lines,
                                    const std::string& name) {
    std::vector<std::string> named;
    for (const std::string& line : lines) {
        // Equality catches calls without arguments, such as EndRender. The added space keeps a
        // name from matching a longer one.
        if (line == name || line.rfind(name + " ", 0) == 0) named.push_back(line);
    }
    return named;
}

}  // namespace harness

// A freshly loaded plug-in in a fresh stand-in host, and helpers to read the trace.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "sim/host/standin.h"
#include "sim/loader/plugin_loader.h"

namespace harness {

// The default scene with the built icon set.
standin::Scene defaultScene();
// The default scene on a screen of another size.
standin::Scene sizedScene(int width, int height);

enum class Build { clock, lite };

// A file the test writes, removed when the test is done with it.
class TempFile {
public:
    explicit TempFile(const std::string& bytes);
    ~TempFile();
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

class Plugin {
public:
    // configFile: copied beside the loaded module as its zorvex.ini; none when empty.
    explicit Plugin(const standin::Scene& scene = defaultScene(),
                    standin::TraceLevel level = standin::TraceLevel::effects,
                    Build build = Build::clock, const std::string& configFile = {});

    // Each returns the trace lines the call produced.
    std::vector<std::string> attach();
    std::vector<std::string> entry(unsigned long reason);
    std::vector<std::string> tick();
    std::vector<std::string> frame();
    std::vector<std::string> reload(const std::string& text);
    std::vector<std::string> destroy();
    // The chat command of that name, as the player enters it.
    std::vector<std::string> command(const std::string& name);
    // zorvex.ini beside the module becomes these bytes; none when nullptr. Needs a plug-in made
    // with a config file.
    void writeConfig(const char* bytes);
    // Where zorvex.ini lies beside the module, for a plug-in made with a config file.
    std::string configPath() const;
    // Attach and one tick: the plug-in is running.
    void start();

    int lastEntryResult() const { return lastEntryResult_; }

private:
    template <typename Action>
    std::vector<std::string> linesOf(Action action);

    std::unique_ptr<standin::PluginModule> module_;
    int lastEntryResult_ = 0;
};

// A fresh plug-in started in the scene, at the effects level: the lines of its first frame.
std::vector<std::string> frameOf(const standin::Scene& scene, Build build = Build::clock);

// The clock line's text as "HH:MM:SS", so that runs at different moments compare.
std::vector<std::string> clockMasked(std::vector<std::string> lines);

// A fresh plug-in started in the scene with these bytes as its zorvex.ini, at the effects level:
// the lines of its first frame, the clock masked.
std::vector<std::string> frameWithConfig(const standin::Scene& scene, const std::string& configText,
                                         Build build = Build::clock);

// The lines of the plug-in's own calls: without the host's "> " and "< " lines.
std::vector<std::string> callsOnly(const std::vector<std::string>& lines);
// The lines that start with the given call name.
std::vector<std::string> linesNamed(const std::vector<std::string>& lines, const std::string& name);

}  // namespace harness

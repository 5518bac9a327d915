// A freshly loaded plug-in in a fresh stand-in host, and helpers to read the trace.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "sim/plugin_loader.h"
#include "sim/standin.h"

namespace harness {

// The default scene with the placeholder icon set.
standin::Scene defaultScene();

enum class Build { clock, lite };

class Plugin {
public:
    explicit Plugin(const standin::Scene& scene = defaultScene(),
                    standin::TraceLevel level = standin::TraceLevel::effects,
                    Build build = Build::clock);

    // Each returns the trace lines the call produced.
    std::vector<std::string> attach();
    std::vector<std::string> entry(unsigned long reason);
    std::vector<std::string> tick();
    std::vector<std::string> frame();
    std::vector<std::string> reload(const std::string& text);
    std::vector<std::string> destroy();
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

// The lines of the plug-in's own calls: without the host's "> " and "< " lines.
std::vector<std::string> callsOnly(const std::vector<std::string>& lines);
// The lines that start with the given call name.
std::vector<std::string> linesNamed(const std::vector<std::string>& lines, const std::string& name);

}  // namespace harness

// picture-check TRACE PNG: holds a PNG the preview wrote to the pixel checks of picture-tests, at
// the coordinates the run's trace (at --trace) gives for its last frame. Prints each fault and
// exits 1 when there is one; the Wine tests use it on pictures painted by zorvex-preview.exe.
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "sim/paint/raster.h"
#include "tests/frame_picture.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: picture-check TRACE PNG\n");
        return 2;
    }
    std::ifstream traceFile(argv[1]);
    if (!traceFile) {
        std::fprintf(stderr, "picture-check: cannot read the trace '%s'\n", argv[1]);
        return 2;
    }
    std::vector<std::string> trace;
    for (std::string line; std::getline(traceFile, line);) trace.push_back(line);
    const std::unique_ptr<standin::Image> picture = standin::loadPng(argv[2]);
    if (!picture) {
        std::fprintf(stderr, "picture-check: '%s' is not a PNG that loads\n", argv[2]);
        return 1;
    }
    const std::vector<std::string> faults =
        frame_picture::faults(frame_picture::lastFrame(trace), picture->height(),
                              [&picture](int x, int y) { return picture->pixel(x, y); });
    for (const std::string& fault : faults) std::printf("FAULT: %s\n", fault.c_str());
    if (faults.empty())
        std::printf("%dx%d: every check passed\n", picture->width(), picture->height());
    standin::releaseFontCaches();
    return faults.empty() ? 0 : 1;
}

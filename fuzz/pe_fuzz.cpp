// libFuzzer target for zorvex-check's PE reader: any bytes as a host or a plug-in, the invariants
// checked after each; a broken one, like any sanitizer report, stops the run with the input saved.
#include <cstdio>
#include <cstdlib>

#include "fuzz/pe_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<std::string> findings = pecheck::findings(data, size);
    if (!findings.empty()) {
        std::fprintf(stderr, "fuzz: invariants broken\n");
        for (const std::string& finding : findings) std::fprintf(stderr, "  %s\n", finding.c_str());
        std::abort();
    }
    return 0;
}

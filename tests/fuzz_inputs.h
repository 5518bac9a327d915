// The fuzz targets' kept inputs, their seeds and the failures they once found, read back through
// the same invariant check the target runs: every file of a folder must give no finding.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fuzzinputs {

using Findings = std::vector<std::string> (*)(const uint8_t* data, std::size_t size);

inline void expectNoFindings(const std::filesystem::path& folder, bool mustHaveSome,
                             Findings findings) {
    int inputs = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (!entry.is_regular_file() || entry.path().filename().string().front() == '.') continue;
        ++inputs;
        std::ifstream file(entry.path(), std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(file),
                                std::istreambuf_iterator<char>()};
        std::string report;
        for (const std::string& finding :
             findings(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size())) {
            report += "\n  " + finding;
        }
        EXPECT_EQ(report, "") << entry.path().filename();
    }
    if (mustHaveSome) EXPECT_GT(inputs, 0) << "no inputs in " << folder;
}

}  // namespace fuzzinputs

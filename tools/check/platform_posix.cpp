// zorvex-check natively: the folder comes from /proc/self/exe, and names stay decorated.
#include <unistd.h>

#include <system_error>

#include "tools/check/platform.h"

namespace zcheck {

std::vector<std::filesystem::path> arguments(int argc, char** argv) {
    return std::vector<std::filesystem::path>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

std::filesystem::path programFolder() {
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::current_path(error) : self.parent_path();
}

std::string readableDeclaration(const std::string&) { return {}; }

void waitWhenAlone() {}

}  // namespace zcheck

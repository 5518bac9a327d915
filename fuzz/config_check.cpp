// The reader's invariants: settings in their ranges, the same answer twice, and a notice that is
// short, printable and about zorvex.ini, whatever the file holds.
#include "fuzz/config_check.h"

#include <cstring>

#include "shell/config.h"

namespace configcheck {

std::vector<std::string> findings(const uint8_t* data, std::size_t size) {
    std::vector<std::string> found;
    const char* text = reinterpret_cast<const char*>(data);
    ConfigProblem problem;
    const Config config = parseConfig(text, size, problem);

    if (config.layout != Layout::canvas && config.layout != Layout::fit) {
        found.push_back("the layout is neither canvas nor fit");
    }
    if (!(config.scale >= 0.5 && config.scale <= 3.0)) {
        found.push_back("the scale " + std::to_string(config.scale) + " is outside 0.5 to 3");
    }
    const void* end = std::memchr(problem.text, '\0', sizeof problem.text);
    if (end == nullptr) {
        found.push_back("the notice is not terminated within its buffer");
        return found;
    }
    const std::string notice(problem.text);
    for (unsigned char c : notice) {
        if (c < 0x20 || c > 0x7E) {
            found.push_back("the notice holds the byte " + std::to_string(c) + ": " + notice);
            break;
        }
    }
    if (!notice.empty() && notice.rfind("zorvex.ini ", 0) != 0) {
        found.push_back("the notice does not name zorvex.ini: " + notice);
    }
    // Ignored files give the defaults. (File text in a line's notice may read "; ignored" too.)
    const bool ignored = notice.rfind("zorvex.ini is ", 0) == 0;
    if ((size > maxConfigBytes || ignored) &&
        (config.layout != Layout::canvas || config.scale != 1.0)) {
        found.push_back("an ignored file changed a setting");
    }
    if (size > maxConfigBytes && notice != "zorvex.ini is over 64 KiB; ignored") {
        found.push_back("a file over 64 KiB was not ignored: " + notice);
    }

    ConfigProblem again;
    const Config second = parseConfig(text, size, again);
    if (second.layout != config.layout || second.scale != config.scale ||
        std::strcmp(again.text, problem.text) != 0) {
        found.push_back("the same bytes read differently the second time");
    }
    return found;
}

}  // namespace configcheck

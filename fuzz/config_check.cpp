// The reader's invariants: settings in their ranges, the same answer twice, a printable
// description of them, a notice that is short, printable and about zorvex.ini, and every bad
// line in the file's order and counted by the notice, whatever the file holds; the same in UTF-16.
#include "fuzz/config_check.h"

#include <cstring>
#include <utility>

#include "settings/config.h"

namespace configcheck {

namespace {

// Every bad line the sink heard: printable, about zorvex.ini, in the file's order, the first one
// the notice's, the others counted there.
void checkEveryBadLine(const std::vector<std::pair<unsigned long, std::string>>& heard,
                       const std::string& notice, std::vector<std::string>& found) {
    // Either both are empty or neither is. On a disagreement the function stops here, since the
    // checks below compare the two and would only report the same breach again.
    if (heard.empty() != notice.empty()) {
        found.push_back("the sink heard " + std::to_string(heard.size()) +
                        " bad lines for the notice: " + notice);
        return;
    }
    for (std::size_t i = 0; i < heard.size(); ++i) {
        const auto& [number, text] = heard[i];
        // Strictly rising numbers are required, so a line heard twice is reported as well as one
        // heard out of order.
        if (i > 0 && number <= heard[i - 1].first) {
            found.push_back("the sink heard line " + std::to_string(number) + " after " +
                            std::to_string(heard[i - 1].first));
        }
        if (text.rfind("zorvex.ini ", 0) != 0) {
            found.push_back("a bad line's text does not name zorvex.ini: " + text);
        }
        for (unsigned char c : text) {
            if (c < 0x20 || c > 0x7E) {
                found.push_back("a bad line's text holds the byte " + std::to_string(c));
                break;
            }
        }
    }
    if (!heard.empty() && notice.rfind(heard.front().second, 0) != 0) {
        found.push_back("the notice does not start with the first bad line: " + notice);
    }
    // The count leaves out the first bad line, which the notice quotes: three heard lines need "
    // (and 2 more bad line". The searched text stops before any plural ending, so it matches
    // "line" and "lines" alike.
    if (heard.size() > 1 && notice.find(" (and " + std::to_string(heard.size() - 1) +
                                        " more bad line") == std::string::npos) {
        found.push_back("the notice does not count the sink's other " +
                        std::to_string(heard.size() - 1) + " lines: " + notice);
    }
}

// The code point of the UTF-8 sequence at text[at], which moves past it; false when it is not
// valid (cut short, overlong, a surrogate, past U+10FFFF).
bool nextCodePoint(const std::string& text, std::size_t& at, uint32_t& code) {
    const auto lead = static_cast<unsigned char>(text[at]);
    // The lead byte gives the sequence's length, with 0 for bytes that cannot start one: 0x80 to
    // 0xBF are continuation bytes, 0xC0 and 0xC1 could only begin overlong forms, and 0xF5 upwards
    // would pass U+10FFFF.
    const std::size_t length = lead < 0x80   ? 1
                               : lead < 0xC2 ? 0
                               : lead < 0xE0 ? 2
                               : lead < 0xF0 ? 3
                               : lead < 0xF5 ? 4
                                             : 0;
    // This must come before the loop below, which reads length - 1 bytes past the lead.
    if (length == 0 || at + length > text.size()) return false;
    // The mask keeps the lead's payload bits: 0x1F, 0x0F or 0x07 for lengths 2, 3 and 4. For E2 82
    // AC the lead gives 2, the next byte makes it 0x82 and the last 0x20AC.
    code = length == 1 ? lead : lead & (0x3Fu >> (length - 1));
    for (std::size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(text[at + k]);
        if ((next & 0xC0) != 0x80) return false;
        code = code << 6 | (next & 0x3Fu);
    }
    // Indexed by length, the smallest code point that needs that many bytes. E0 80 80 decodes to
    // 0, below 0x800, and is refused as overlong.
    const uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < least[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
        return false;
    }
    at += length;
    return true;
}

// A file of valid UTF-8, saved as UTF-16 instead, reads the same, as long as its own bytes are
// not too many.
void checkUtf16(const std::string& text, const std::string& changed, const std::string& notice,
                std::vector<std::string>& found) {
    for (bool bigEndian : {false, true}) {
        std::string wide;
        // Returning instead of trying the other byte order loses nothing: validity and size are
        // the same for both. ASCII text doubles and gains two bytes for the mark, so a file within
        // the limit can pass it as UTF-16.
        if (!utf16From(text, bigEndian, wide) || wide.size() > maxConfigBytes) return;
        ConfigProblem problem;
        const Config config = parseConfig(wide.data(), wide.size(), problem);
        char changes[1024];
        describeChanges(config, changes, sizeof changes);
        if (changed != changes || notice != problem.text) {
            found.push_back(std::string("the file read differently as UTF-16 ") +
                            (bigEndian ? "BE" : "LE") + ": " + problem.text);
        }
    }
}

}  // namespace

// Replaces out with a byte order mark and the converted text. On false, out holds whatever was
// converted before the invalid sequence, so callers must not use it.
bool utf16From(const std::string& utf8, bool bigEndian, std::string& out) {
    out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    auto unit = [&](uint32_t value) {
        const char high = static_cast<char>(value >> 8), low = static_cast<char>(value & 0xFF);
        // Built from two chars and not from a C string, because one of them is often zero: "A" is
        // 00 41 in big-endian order.
        out += bigEndian ? std::string{high, low} : std::string{low, high};
    };
    // The loop has no step of its own; nextCodePoint moves at forward when it succeeds, and a
    // failure leaves the function.
    for (std::size_t at = 0; at < utf8.size();) {
        uint32_t code = 0;
        if (!nextCodePoint(utf8, at, code)) return false;
        if (code < 0x10000) {
            unit(code);
        } else {
            // Code points past 0xFFFF become a surrogate pair. U+1F600 less 0x10000 is 0xF600,
            // whose top ten bits give D83D and low ten DE00.
            unit(0xD800 + ((code - 0x10000) >> 10));
            unit(0xDC00 + ((code - 0x10000) & 0x3FF));
        }
    }
    return true;
}

// Returns one description for each broken rule, empty when all hold. The first parse is the
// baseline that the second parse and the UTF-16 ones are compared with.
std::vector<std::string> findings(const uint8_t* data, std::size_t size) {
    std::vector<std::string> found;
    const char* text = reinterpret_cast<const char*>(data);
    ConfigProblem problem;
    const Config config = parseConfig(text, size, problem);

    if (config.layout != Layout::canvas && config.layout != Layout::fit) {
        found.push_back("the layout is neither canvas nor fit");
    }
    // Negating the whole range also catches a NaN, for which both comparisons are false.
    if (!(config.scale >= 0.5 && config.scale <= 3.0)) {
        found.push_back("the scale " + std::to_string(config.scale) + " is outside 0.5 to 3");
    }
    if (!(config.offsetX >= -1920 && config.offsetX <= 1920 && config.offsetY >= -1080 &&
          config.offsetY <= 1080)) {
        found.push_back("an offset is outside its range");
    }
    if (!(config.opacity >= 0 && config.opacity <= 1000)) {
        found.push_back("the opacity " + std::to_string(config.opacity) + " is outside 0 to 1000");
    }
    if (config.layout == Layout::canvas &&
        (config.corner != Corner::topRight || config.offsetX != 0 || config.offsetY != 0)) {
        found.push_back("the canvas layout kept a corner or an offset");
    }
    // The terminator is looked for within the buffer first, since building a string from an
    // unterminated name would read past its end. An empty name passes.
    const void* commandEnd = std::memchr(config.toggleCommand, '\0', sizeof config.toggleCommand);
    if (commandEnd == nullptr) {
        found.push_back("the command's name is not terminated within its buffer");
    } else {
        const std::string command = config.toggleCommand;
        for (char c : command) {
            if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) {
                found.push_back("the command's name holds other than a-z 0-9 _: " + command);
                break;
            }
        }
        // This name passes the character test above, so it needs a check of its own.
        if (command == "hudreload") found.push_back("the command's name is hudreload");
    }
    char changes[1024];
    describeChanges(config, changes, sizeof changes);
    const std::string changed = changes;
    // Read as unsigned char, so that bytes from 0x80 up compare as large values and not as
    // negative ones where char is signed.
    for (unsigned char c : changed) {
        if (c < 0x20 || c > 0x7E) {
            found.push_back("the description holds the byte " + std::to_string(c));
            break;
        }
    }
    const void* end = std::memchr(problem.text, '\0', sizeof problem.text);
    if (end == nullptr) {
        found.push_back("the notice is not terminated within its buffer");
        // Everything below treats the notice as a C string, so nothing more can be checked.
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
    // An empty description stands for no setting changed, which is what a file ignored as a whole
    // must give.
    if ((size > maxConfigBytes || ignored) && !changed.empty()) {
        found.push_back("an ignored file changed a setting");
    }
    if (size > maxConfigBytes && notice != "zorvex.ini is over 64 KiB; ignored") {
        found.push_back("a file over 64 KiB was not ignored: " + notice);
    }

    // Read again, the second time with every bad line asked for.
    std::vector<std::pair<unsigned long, std::string>> heard;
    // Each text is copied into a std::string, so the list does not depend on the parser's storage
    // after the call.
    auto keep = [&](const BadLine& line) { heard.emplace_back(line.number, line.text); };
    ConfigProblem again;
    // The first read had no sink, so a difference here also shows listening for bad lines altering
    // the result.
    const Config second = parseConfig(text, size, again, badLinesTo(keep));
    char secondChanges[sizeof changes];
    describeChanges(second, secondChanges, sizeof secondChanges);
    if (changed != secondChanges || std::strcmp(again.text, problem.text) != 0) {
        found.push_back("the same bytes read differently the second time");
    }
    checkEveryBadLine(heard, notice, found);
    // Passing the size keeps zero bytes inside the file, where a C string would end at the first.
    checkUtf16(std::string(text, size), changed, notice, found);
    return found;
}

}  // namespace configcheck

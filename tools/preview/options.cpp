// The preview's command line: every flag, its value and its checks, and the usage text.
#include "tools/preview/options.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <variant>

#include "sim/host/regular_file.h"

namespace preview {

// Turns the argument list into an Options value or one error string. parseOptions walks the words
// from left to right: it handles the flags without a value and --trace itself, and passes each
// other flag's value to a setter from valueFlags, a map that joins handwritten setters with ones
// built from standin::sceneFields. A setter refuses its value by throwing BadValue, which becomes
// "FLAG: reason". One function, readField, reads a scene value for its own flag and for a set:
// event, so both accept the same text. Files for --config and config:PATH are read during parsing,
// so a bad path is reported before any event is played.
const char* const usage =
    "usage: zorvex-preview [--lite] [scene] [--run EVENTS] [--trace[=all]] [--out FILE.png]\n"
    "\n"
    "Loads the Zorvex plug-in into the stand-in host, plays EVENTS and writes the last frame\n"
    "as a PNG and/or prints the trace of host calls.\n"
    "\n"
    "  --lite                 load zorvex-lite instead of zorvex\n"
    "  --size WxH             screen resolution (1920x1080)\n"
    "  --no-game              GAME is null\n"
    "  --game-state N         what gameState returns (9)\n"
    "  --samp-ready 0|1       what IsInitialized returns (1)\n"
    "  --menu 0|1             what isGTAMenuActive returns (0)\n"
    "  --local-active N       localActive of the local player record (1)\n"
    "  --begin-render N       what BeginRender returns (0)\n"
    "  --orange F --blue F --red F --white F\n"
    "                         the bar readings (3123 2000 57.5 100; nan, inf accepted)\n"
    "  --weapon N --clip N --ammo N\n"
    "                         weapon id 0-255, ammo in clip, total ammo (31 30 150)\n"
    "  --money N --stars N    money, wanted stars (1500 3)\n"
    "  --name TEXT --id N     local player's name and id (Pilot 12)\n"
    "  --missing LIST         comma list of what is null: pool, local, ped, weapon, money,\n"
    "                         hud, font, name, game (GAME becomes null after start-up)\n"
    "  --icons DIR            game folder the icon paths resolve against\n"
    "  --config FILE          the zorvex.ini the plug-in finds beside itself (none)\n"
    "  --run EVENTS           comma list of tick, frame, reload[:TEXT], command:NAME,\n"
    "                         config:[PATH], destroy, wait:MS, set:FIELD=VALUE (tick,frame);\n"
    "                         config:PATH puts PATH's bytes in zorvex.ini beside the plug-in,\n"
    "                         config: deletes it; wait:MS moves the plug-in's clock on by MS\n"
    "                         milliseconds, 0-3600000 (it reads 1000000 at the start);\n"
    "                         set:FIELD=VALUE changes orange, blue, red, white, money, stars,\n"
    "                         weapon, clip, ammo or menu as its flag reads VALUE\n"
    "  --threads N            a render thread presents N frames while EVENTS run; frame\n"
    "                         then waits for the next one (no --trace)\n"
    "  --trace[=all]          print the trace on standard output\n"
    "  --out FILE.png         the last frame drawn (hud.png unless --trace is given)\n"
    "  --scale K              enlarge the picture K times, 1 to 4 (1)\n"
    "  --crop panel           cut the picture to the panel and a 16-pixel margin\n"
    "  --sheet                one frame at each of --sizes, the panels in one picture\n"
    "                         (--out, sheet.png) and the layout report on standard output\n"
    "  --sizes W1xH1,...      the sheet's screen sizes (15 from 640x480 to 3840x2160)\n"
    "  --describe             print zorvex.ini's keys, the icon files, the sheet's sizes and\n"
    "                         the scene's fields as JSON, and run nothing\n"
    "  --result               print the run's result as JSON on standard output: the trace,\n"
    "                         the chat, the drawn elements, why nothing was drawn, the\n"
    "                         layout report (no picture unless --out is given)\n"
    "  --help                 this text\n";

namespace {

// Carries the reason a value was refused, without the flag's name: parseOptions puts that in
// front. sizeValue and sceneChange catch it on the way to reword it or add to it. Any other
// exception type passes straight through parseOptions.
struct BadValue : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The whole text has to be the number. from_chars skips no leading space and takes no plus sign,
// so " 5" and "+5" are refused, and "12ab" is too, because parsing stops at the "a", short of end.
// The words in what finish the sentence "'TEXT' is not ...".
template <typename T>
T wholeNumber(const std::string& text, T lowest, T highest, const char* what) {
    // Wider than the narrow types asked for, so the limits are tested before the cast: 4294967296
    // read for an int32_t is refused here, where a cast first would have made it 0.
    long long value = 0;
    const char* end = text.data() + text.size();
    const auto parsed = std::from_chars(text.data(), end, value);
    if (text.empty() || parsed.ec != std::errc() || parsed.ptr != end || value < lowest ||
        value > highest) {
        throw BadValue("'" + text + "' is not " + what);
    }
    return static_cast<T>(value);
}

// The limits are the type's own, so only text that is no whole number or does not fit 32 bits is
// refused.
int32_t int32Value(const std::string& text) {
    return wholeNumber<int32_t>(text, std::numeric_limits<int32_t>::min(),
                                std::numeric_limits<int32_t>::max(), "a 32-bit whole number");
}

bool switchValue(const std::string& text) { return wholeNumber<int>(text, 0, 1, "0 or 1") == 1; }

// Takes the whole text or nothing, as wholeNumber does: "57.5" gives 57.5, "57.5f" is refused. A
// number beyond float's range, such as 1e99, sets parsed.ec and is refused as well.
float floatValue(const std::string& text) {
    float value = 0;
    const char* end = text.data() + text.size();
    const auto parsed = std::from_chars(text.data(), end, value);
    if (text.empty() || parsed.ec != std::errc() || parsed.ptr != end) {
        throw BadValue("'" + text + "' is not a number (nan and inf are accepted)");
    }
    return value;
}

// Splits at the first "x", so "1920x1080" gives 1920 and 1080. In "1920x1080x60" the second part
// is "1080x60", which int32Value refuses.
void sizeValue(const std::string& text, standin::Scene& scene) {
    const auto x = text.find('x');
    if (x == std::string::npos) throw BadValue("'" + text + "' is not WIDTHxHEIGHT");
    // int32Value would quote only the half that failed, an empty one for "1920x"; the message is
    // replaced by one that quotes the whole size.
    try {
        scene.width = int32Value(text.substr(0, x));
        scene.height = int32Value(text.substr(x + 1));
    } catch (const BadValue&) {
        throw BadValue("'" + text + "' is not WIDTHxHEIGHT in whole pixels");
    }
}

// Empty items are kept: "a,,b" gives three and an empty text gives one empty item. missingValue
// and eventsValue therefore see a stray comma as an unknown word and refuse it.
std::vector<std::string> commaList(const std::string& text) {
    std::vector<std::string> items;
    std::string::size_type start = 0;
    while (true) {
        const auto comma = text.find(',', start);
        // For the last item comma is npos, and comma - start is still far longer than the text;
        // substr cuts it at the end. In "tick,frame" the items start at 0 and 5.
        items.push_back(text.substr(start, comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return items;
}

// What --missing takes, in the order the usage lists it.
const std::pair<const char*, unsigned> missingFlags[] = {
    {"pool", standin::missingPool},   {"local", standin::missingLocal},
    {"ped", standin::missingPed},     {"weapon", standin::missingWeapon},
    {"money", standin::missingMoney}, {"hud", standin::missingHud},
    {"font", standin::missingFont},   {"name", standin::missingName},
    {"game", standin::missingGame},
};

// Joins the words' bits with OR, so order and repeats make no difference. One unknown word refuses
// the whole list.
unsigned missingValue(const std::string& text) {
    unsigned missing = 0;
    for (const std::string& word : commaList(text)) {
        const auto found = std::find_if(std::begin(missingFlags), std::end(missingFlags),
                                        [&word](const auto& flag) { return word == flag.first; });
        if (found == std::end(missingFlags)) {
            throw BadValue(
                "'" + word +
                "' is not one of pool, local, ped, weapon, money, hud, font, name, game");
        }
        missing |= found->second;
    }
    return missing;
}

using FileHandle = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

// A file named on the command line must be a regular file there to read, tested without waiting
// (a FIFO would hang the open); BadValue names it.
FileHandle readableFile(const std::string& path) {
    if (path.empty()) throw BadValue("the file name is empty");
    // Starts as a plain failure, so the note about a regular file is added only when
    // openRegularFile reports that case.
    standin::FileOpen why = standin::FileOpen::failed;
    FileHandle file(standin::openRegularFile(path, &why), std::fclose);
    if (!file) {
        throw BadValue("cannot read '" + path + "'" +
                       (why == standin::FileOpen::notRegular ? ": it is not a regular file" : ""));
    }
    return file;
}

std::string fileBytes(const std::string& path) {
    const FileHandle file = readableFile(path);
    std::string bytes;
    char buffer[1 << 16];
    std::size_t read;
    // fread returns 0 both at the end of the file and on an error, so the loop cannot tell them
    // apart; the ferror test after it does, and keeps a partly read file from passing as a whole
    // one.
    while ((read = std::fread(buffer, 1, sizeof buffer, file.get())) > 0)
        bytes.append(buffer, read);
    if (std::ferror(file.get())) throw BadValue("cannot read '" + path + "'");
    return bytes;
}

// "a NOUN from LEAST to GREATEST", or, for the whole 32-bit range, "a 32-bit whole number".
std::string wholeWhat(const standin::SceneField& field) {
    // A row without a noun gets the general wording, which does not show its limits; a row with
    // narrower limits needs a noun for its error to name them.
    if (field.noun == nullptr) return "a 32-bit whole number";
    return std::string("a ") + field.noun + " from " + std::to_string(field.least) + " to " +
           std::to_string(field.greatest);
}

// A value of a scene row read as its flag reads it, into that row's member of the scene.
void readField(const standin::SceneField& field, const std::string& text, standin::Scene& scene) {
    using standin::SceneKind;
    // Each kind fills one of these two or leaves both at 0. The switch makes every check and may
    // throw, so a refused value leaves the scene untouched; the visit below does the storing.
    long long number = 0;
    float real = 0;
    switch (field.kind) {
        case SceneKind::onOff: number = switchValue(text); break;
        case SceneKind::whole:
            // The string from wholeWhat lives until this full statement ends, and a BadValue
            // thrown inside copies the words, so passing c_str() of a temporary is sound here.
            number =
                wholeNumber<long long>(text, field.least, field.greatest, wholeWhat(field).c_str());
            break;
        case SceneKind::real: real = floatValue(text); break;
        case SceneKind::missing: number = missingValue(text); break;
        case SceneKind::folder: {
            if (text.empty()) throw BadValue("the folder name is empty");
            if (!standin::isFolder(text)) {
                throw BadValue("there is no folder '" + text + "'");
            }
            break;
        }
        case SceneKind::side:
        case SceneKind::presence:
        // No check is made for these kinds. A string member takes the text as it stands, even when
        // empty; a member of another type would receive the 0 set above.
        case SceneKind::text: break;
    }
    // The member's type, not the row's kind, picks what is stored, so the two must agree in the
    // table: a real row whose member is a whole number would store number, still 0.
    std::visit(
        [&](auto member) {
            using Value = std::remove_reference_t<decltype(scene.*member)>;
            if constexpr (std::is_same_v<Value, std::string>) {
                scene.*member = text;
            } else if constexpr (std::is_same_v<Value, float>) {
                scene.*member = real;
            } else {
                // The cast checks nothing. For a whole row, the least and greatest in the table
                // are what keep the number inside the member's type.
                scene.*member = static_cast<Value>(number);
            }
        },
        field.at);
}

using SceneChange = std::function<void(standin::Scene&)>;

// set:FIELD=VALUE for a row that may change between frames, VALUE read as FIELD's own flag reads
// it.
SceneChange sceneChange(const std::string& assignment) {
    // Only the first "=" splits, so VALUE may hold others. For "money=200" equals is 5, the name
    // is "money" and the value starts at 6.
    const auto equals = assignment.find('=');
    const std::string name = assignment.substr(0, equals);
    if (equals == std::string::npos) {
        throw BadValue("'set:" + assignment + "' is not set:FIELD=VALUE");
    }
    // Collects the settable flags on the way for the error at the end, which is reached only when
    // no row matched, so by then the list is complete.
    std::string settable;
    for (const standin::SceneField& field : standin::sceneFields) {
        if (field.change != standin::SceneChange::settable) continue;
        // A settable row must have a flag: building a std::string from a null pointer is
        // undefined.
        settable += (settable.empty() ? "" : ", ") + std::string(field.flag);
        if (name != field.flag) continue;
        // A scratch scene: the value is checked and converted now, once, and the returned function
        // only copies the finished field when its event comes.
        standin::Scene read;
        try {
            readField(field, assignment.substr(equals + 1), read);
        } catch (const BadValue& bad) {
            // Adds the field to the reason, and parseOptions then adds the flag, so a bad value
            // reads "--run: set:money: 'x' is not ...".
            throw BadValue("set:" + name + ": " + bad.what());
        }
        // The row is held by reference, so the sceneFields table must outlive the event; the
        // scratch scene is held by value because it ends with this call.
        return [&field, read](standin::Scene& scene) { standin::copyField(field, read, scene); };
    }
    throw BadValue("'" + name + "' is not one of " + settable);
}

// Events come out in the order written, repeats included, and one bad word refuses the whole list.
// The commas are split first, so a TEXT, PATH or VALUE cannot contain one: "reload:a,b" becomes
// "reload:a" and the unknown word "b".
std::vector<RunEvent> eventsValue(const std::string& text) {
    std::vector<RunEvent> events;
    const auto host = [&events](standin::EventKind kind, std::string eventText) {
        events.push_back({RunEvent::Kind::host, {kind, std::move(eventText)}, {}});
    };
    for (const std::string& word : commaList(text)) {
        if (word == "tick") {
            host(standin::EventKind::tick, {});
        } else if (word == "frame") {
            host(standin::EventKind::frame, {});
        } else if (word == "destroy") {
            host(standin::EventKind::destroy, {});
        } else if (word == "reload") {
            host(standin::EventKind::reload, {});
        } else if (word.rfind("reload:", 0) == 0) {
            // The 7 is the length of "reload:". With nothing after the colon the text is empty and
            // the event equals a plain reload.
            host(standin::EventKind::reload, word.substr(7));
        } else if (word.rfind("command:", 0) == 0) {
            // As the player types it in the chat, with its slash, or without.
            const std::size_t slash = word.compare(8, 1, "/") == 0 ? 1 : 0;
            // "command:" is 8 characters, so "command:/hud" skips 9 and gives "hud". With nothing
            // after the colon, the compare starts at the very end of the word, which is allowed,
            // finds no slash, and the name is empty.
            host(standin::EventKind::command, word.substr(8 + slash));
        } else if (word == "config:") {
            // Must be tested before the prefix "config:" below, which would also match and then
            // fail in fileBytes on an empty file name.
            events.push_back({RunEvent::Kind::removeConfig, {}, {}});
        } else if (word.rfind("config:", 0) == 0) {
            events.push_back({RunEvent::Kind::writeConfig, {}, fileBytes(word.substr(7))});
        } else if (word.rfind("wait:", 0) == 0) {
            RunEvent wait{RunEvent::Kind::wait};
            // The lower limit of 0 matters beyond the message: milliseconds is unsigned, and a
            // negative number would turn into a huge one.
            wait.milliseconds = wholeNumber<long>(word.substr(5), 0, 3600000,
                                                  "a wait from 0 to 3600000 milliseconds");
            events.push_back(std::move(wait));
        } else if (word.rfind("set:", 0) == 0) {
            RunEvent change{RunEvent::Kind::changeScene};
            change.change = sceneChange(word.substr(4));
            events.push_back(std::move(change));
        } else {
            throw BadValue("'" + word +
                           "' is not one of tick, frame, reload[:TEXT], command:NAME, "
                           "config:[PATH], destroy, wait:MS, set:FIELD=VALUE");
        }
    }
    return events;
}

using Setter = std::function<void(const std::string&, Options&)>;

// The flags of the scene's rows that take a value, beside the others.
std::map<std::string, Setter> withSceneFlags(std::map<std::string, Setter> flags) {
    // Rows without a flag, and side rows, get no entry. Presence rows are left to presenceFlag,
    // because a setter here would make parseOptions demand a value for them.
    for (const standin::SceneField& field : standin::sceneFields) {
        if (field.flag == nullptr || field.kind == standin::SceneKind::side ||
            field.kind == standin::SceneKind::presence) {
            continue;
        }
        // emplace leaves an existing entry alone, so a handwritten setter wins over a table row
        // with the same flag. The setter keeps a reference to its row, and the map lives to the
        // end of the program, so the table must too.
        flags.emplace(std::string("--") + field.flag, [&field](const std::string& v, Options& o) {
            readField(field, v, o.scene);
            // Set only after readField has accepted the folder. The Windows preview's main puts in
            // its default folder when this is still false.
            if (field.kind == standin::SceneKind::folder) o.iconsGiven = true;
        });
    }
    return flags;
}

// Built on the first call and then shared. parseOptions compares the result of find with end()
// from a second call, which works only because both calls return the same map.
const std::map<std::string, Setter>& valueFlags() {
    static const std::map<std::string, Setter> flags = withSceneFlags({
        {"--size", [](const std::string& v, Options& o) { sizeValue(v, o.scene); }},
        {"--config", [](const std::string& v, Options& o) { o.config = fileBytes(v); }},
        {"--run",
         [](const std::string& v, Options& o) {
             // Replaces the default tick and frame, or the list of an earlier --run, rather than
             // adding to it; editsConfig is worked out again from the new list for the same
             // reason.
             o.events = eventsValue(v);
             o.editsConfig = std::any_of(o.events.begin(), o.events.end(), [](const RunEvent& e) {
                 return e.kind == RunEvent::Kind::writeConfig ||
                        e.kind == RunEvent::Kind::removeConfig;
             });
         }},
        {"--threads",
         [](const std::string& v, Options& o) {
             // The range starts at 1 because 0 in threads already means that no render thread was
             // asked for.
             o.threads = wholeNumber<long>(v, 1, 1000000000, "a frame count from 1 to 1000000000");
         }},
        {"--out",
         [](const std::string& v, Options& o) {
             if (v.empty()) throw BadValue("the file name is empty");
             o.out = v;
         }},
        {"--scale", [](const std::string& v,
                       Options& o) { o.scale = wholeNumber<int>(v, 1, 4, "a scale from 1 to 4"); }},
        {"--sizes",
         [](const std::string& v, Options& o) {
             // parseSheetSizes reports bad text with std::invalid_argument, which is no BadValue;
             // without this translation it would escape parseOptions.
             try {
                 o.sheetSizes = parseSheetSizes(v);
             } catch (const std::invalid_argument& bad) {
                 throw BadValue(bad.what());
             }
         }},
        {"--crop",
         [](const std::string& v, Options& o) {
             if (v != "panel") throw BadValue("'" + v + "' is not panel");
             o.cropPanel = true;
         }},
    });
    return flags;
}

// The scene's row whose flag takes no value, by that flag; nullptr for any other.
const standin::SceneField* presenceFlag(const std::string& flag) {
    // The kind is tested first, so the flag, which may be null in other rows, is joined to "--"
    // only for presence rows. Those must have one.
    for (const standin::SceneField& field : standin::sceneFields) {
        if (field.kind == standin::SceneKind::presence && flag == std::string("--") + field.flag) {
            return &field;
        }
    }
    return nullptr;
}

// The sheet draws its own sequence and its own picture: the flags that set those for a single
// picture have no meaning with it, and --sizes none without it.
std::string sheetConflict(const Options& options, const std::vector<std::string>& given) {
    // given holds only flags that took a value. It is needed because a flag given with its default
    // value leaves no mark in Options.
    const bool sizes = std::find(given.begin(), given.end(), "--sizes") != given.end();
    if (!options.sheet) return sizes ? "--sizes: only with --sheet" : "";
    // Tested through options, since parseOptions handles --trace before it reaches the line that
    // fills given.
    if (options.trace != standin::TraceLevel::off) {
        return "--trace: not with --sheet, whose report is on standard output";
    }
    static const std::pair<const char*, const char*> singlePictureFlags[] = {
        {"--size", "--size: not with --sheet; give its sizes with --sizes"},
        {"--run", "--run: not with --sheet, which runs start-up and then a frame per size"},
        {"--threads", "--threads: not with --sheet, which runs start-up and then a frame per size"},
        {"--scale", "--scale: not with --sheet, whose tiles are at 1:1"},
        {"--crop", "--crop: not with --sheet, whose tiles are the panel already"},
    };
    // With several conflicts, the first in the table's order is reported, not the first on the
    // command line.
    for (const auto& [flag, error] : singlePictureFlags) {
        if (std::find(given.begin(), given.end(), flag) != given.end()) return error;
    }
    return "";
}

}  // namespace

// Reads the table that missingValue matches against, so a new row shows up in both. The lists in
// missingValue's error and in usage are plain text and have to be changed by hand.
std::vector<std::string> missingWords() {
    std::vector<std::string> words;
    for (const auto& flag : missingFlags) words.emplace_back(flag.first);
    return words;
}

// Stops at the first error, with options filled only as far as it got, so callers must test error
// before using them. --help does not end the walk: a bad flag after it is still an error. When a
// flag is repeated, the last value counts.
ParseResult parseOptions(const std::vector<std::string>& args) {
    ParseResult result;
    std::vector<std::string> given;  // the value flags, as given
    Options& options = result.options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string flag = args[i];
        std::optional<std::string> inlineValue;
        // Only words that begin with "--" are split, and only at the first "=":
        // "--run=set:money=5" gives "--run" and "set:money=5". The value has to be copied out
        // before resize cuts it off.
        if (const auto equals = flag.find('=');
            flag.rfind("--", 0) == 0 && equals != std::string::npos) {
            inlineValue = flag.substr(equals + 1);
            flag.resize(equals);
        }
        if (flag == "--trace") {
            // The value counts only when joined by "=". In "--trace all" the second word is left
            // for the next round and refused as an unknown flag.
            if (!inlineValue) {
                options.trace = standin::TraceLevel::effects;
            } else if (*inlineValue == "all") {
                options.trace = standin::TraceLevel::all;
            } else {
                result.error = "--trace: '" + *inlineValue + "' is not all";
                return result;
            }
            continue;
        }
        const standin::SceneField* presence = presenceFlag(flag);
        if (flag == "--lite" || presence != nullptr || flag == "--sheet" || flag == "--help" ||
            flag == "-h" || flag == "--describe" || flag == "--result") {
            if (inlineValue) {
                result.error = flag + " takes no value";
                return result;
            }
            if (flag == "--lite") options.lite = true;
            // std::get throws std::bad_variant_access for a member that is not a bool, so every
            // presence row in the table must point to one.
            if (presence != nullptr)
                options.scene.*std::get<bool standin::Scene::*>(presence->at) = true;
            if (flag == "--sheet") options.sheet = true;
            if (flag == "--help" || flag == "-h") options.help = true;
            if (flag == "--describe") options.describe = true;
            if (flag == "--result") options.result = true;
            continue;
        }
        const auto setter = valueFlags().find(flag);
        if (setter == valueFlags().end()) {
            // Quotes args[i], the word as typed, because flag may have lost its "=VALUE" part.
            result.error = "unknown flag '" + args[i] + "' (see --help)";
            return result;
        }
        std::string value;
        if (inlineValue) {
            value = *inlineValue;
        } else if (i + 1 < args.size()) {
            // Steps past the next word whatever it looks like. That lets "--orange -5" work, and
            // it also means "--out --lite" names a file "--lite".
            value = args[++i];
        } else {
            result.error = flag + " needs a value";
            return result;
        }
        try {
            setter->second(value, options);
        } catch (const BadValue& bad) {
            result.error = flag + ": " + bad.what();
            return result;
        }
        if (flag == "--out") options.outGiven = true;
        given.push_back(flag);
    }
    // Checks between flags wait until the walk is over, so "--threads 5 --trace" and "--trace
    // --threads 5" get the same answer.
    if (options.threads > 0 && options.trace != standin::TraceLevel::off) {
        result.error = "--threads: the trace is recorded from one thread only; leave out --trace";
        return result;
    }
    result.error = sheetConflict(options, given);
    if (!result.error.empty()) return result;
    // A default picture is named only when neither a trace nor a JSON result was asked for;
    // otherwise out stays empty unless --out set it.
    if (!options.outGiven && options.trace == standin::TraceLevel::off && !options.result) {
        options.out = options.sheet ? "sheet.png" : "hud.png";
    }
    return result;
}

}  // namespace preview

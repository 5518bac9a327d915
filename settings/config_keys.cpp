// zorvex.ini's key table: each key's section, name, reading and the member it lands in, and how
// each kind of value reads and is written back.
#include "settings/config_keys.h"

#include <charconv>
#include <cstdio>
#include <iterator>

namespace configkeys {

namespace {

// One character of the member is kept for the terminating null, so the limit follows the member's
// size. The 15 in commandValue's allowed text is written by hand and has to be changed along with
// it.
constexpr std::size_t longestCommand = sizeof Config::toggleCommand - 1;

// The count comes from the array's type. Only a pointer to the list is kept, so the list has to
// outlive the Reading that holds it.
template <std::size_t count>
constexpr Words wordsOf(const char* const (&list)[count]) {
    return {list, count};
}

// The position of the matching word is the value stored, so a word list has to stand in the order
// of its type's values. The field is untyped here: Value has to be the member's real type. When no
// word matches, the field keeps what it had.
template <typename Value>
bool readWord(const Reading& how, Text value, void* field) {
    for (std::size_t i = 0; i < how.words.count; ++i) {
        if (!sameWord(value, how.words.list[i])) continue;
        *static_cast<Value*>(field) = static_cast<Value>(i);
        return true;
    }
    return false;
}

template <typename Value>
void writeWord(const Reading& how, const void* field, Writer& out) {
    // The way back from readWord: the value serves as the index into the same list. A value beyond
    // the list writes empty text rather than reading past its end.
    const auto index = static_cast<std::size_t>(*static_cast<const Value*>(field));
    out.add(index < how.words.count ? how.words.list[index] : "");
}

// "on" and its synonyms are the odd entries, so that a word's index modulo 2 is its value.
constexpr const char* switchWords[] = {"off", "on", "no", "yes", "false", "true", "0", "1"};

bool readSwitch(const Reading&, Text value, void* field) {
    // "yes" is entry 3, and 3 % 2 is 1, so it reads as true; "0" is entry 6 and reads as false.
    // New synonyms have to be added in off/on pairs to keep this.
    for (std::size_t i = 0; i < std::size(switchWords); ++i) {
        if (!sameWord(value, switchWords[i])) continue;
        *static_cast<bool*>(field) = i % 2 == 1;
        return true;
    }
    return false;
}

// Whichever synonym was read, one of two words is written, so "yes" and "on" count as the same
// value when isDefault compares texts.
void writeSwitch(const Reading&, const void* field, Writer& out) {
    out.add(*static_cast<const bool*>(field) ? "on" : "off");
}

// A switch, or "auto" for an element that shows itself when it changes.
bool readVisibility(const Reading& how, Text value, void* field) {
    // readSwitch stores through a bool pointer, so it gets a local bool and not the field, which
    // is a Visibility.
    bool on = false;
    if (readSwitch(how, value, &on)) {
        *static_cast<Visibility*>(field) = on ? Visibility::on : Visibility::off;
        return true;
    }
    if (!sameWord(value, "auto")) return false;
    *static_cast<Visibility*>(field) = Visibility::automatic;
    return true;
}

void writeVisibility(const Reading&, const void* field, Writer& out) {
    // Indexed by the enumerator's value, so the words have to stay in the order in which
    // Visibility declares off, on and automatic.
    constexpr const char* words[] = {"off", "on", "auto"};
    const auto index = static_cast<std::size_t>(*static_cast<const Visibility*>(field));
    out.add(index < std::size(words) ? words[index] : "");
}

bool readScale(const Reading& how, Text value, void* field) {
    double read = 0;
    // from_chars ignores the locale, so the decimal point is a dot on every system. The fixed
    // format takes no exponent: "1e0" stops at the "e", and the test that the whole value was used
    // then refuses it, as it does "1.5x". A leading "+" is refused too.
    const auto parsed = std::from_chars(value.begin, value.end, read, std::chars_format::fixed);
    if (value.empty() || parsed.ec != std::errc() || parsed.ptr != value.end) return false;
    // Written so that NaN fails the test too.
    if (!(read >= how.range.least && read <= how.range.most)) return false;
    *static_cast<double*>(field) = read;
    return true;
}

void writeScale(const Reading&, const void* field, Writer& out) {
    char text[32];
    // Without a format, to_chars writes the shortest text that reads back as the same double, so
    // 0.5 gives "0.5" and two different scales never give the same text. It writes no terminator,
    // hence the byte held back.
    const auto written =
        std::to_chars(text, text + sizeof text - 1, *static_cast<const double*>(field));
    *written.ptr = '\0';
    out.add(text);
}

// An optional sign and decimal digits, within the range.
bool integerIn(Range range, Text value, int32_t& out) {
    const char* next = value.begin;
    const bool negative = next < value.end && *next == '-';
    if (next < value.end && (*next == '-' || *next == '+')) ++next;
    // Nothing left after the optional sign: both an empty value and a lone "-" end here. readPlace
    // relies on this to refuse an empty piece between two commas.
    if (next == value.end) return false;
    int64_t magnitude = 0;
    for (; next < value.end; ++next) {
        if (!isDigit(*next)) return false;
        // The magnitude is at most INT32_MAX before each step, so ten times it plus a digit fits
        // easily in 64 bits. Leading zeros are harmless, as they leave it at 0: "007" reads as 7.
        magnitude = magnitude * 10 + (*next - '0');
        // Past either end already; stopping here keeps the arithmetic in range.
        if (magnitude > int64_t{INT32_MAX}) return false;
    }
    const int64_t read = negative ? -magnitude : magnitude;
    // The range's ends are doubles, which hold every 32-bit integer exactly, so the comparison
    // loses nothing. The out parameter is set only after this test, and a refused value leaves the
    // caller's field as it was.
    if (read < range.least || read > range.most) return false;
    out = static_cast<int32_t>(read);
    return true;
}

bool readInteger(const Reading& how, Text value, void* field) {
    return integerIn(how.range, value, *static_cast<int32_t*>(field));
}

void addInteger(int32_t value, Writer& out) {
    // The longest int32_t, -2147483648, takes 11 characters, so the text and its terminator fit.
    char text[16];
    *std::to_chars(text, text + sizeof text - 1, value).ptr = '\0';
    out.add(text);
}

void writeInteger(const Reading&, const void* field, Writer& out) {
    addInteger(*static_cast<const int32_t*>(field), out);
}

// "off", or an integer within the reading's range at which the warning starts.
bool readWarning(const Reading& how, Text value, void* field) {
    auto& warning = *static_cast<Warning*>(field);
    if (sameWord(value, "off")) {
        // "off" clears the threshold as well as the switch, so no earlier number stays behind in
        // the field.
        warning = Warning{};
        return true;
    }
    // The number is read into a local first: a value that is out of range or no integer leaves the
    // whole warning unchanged, with its switch and threshold still matching.
    int32_t at = 0;
    if (!readInteger(how, value, &at)) return false;
    warning = Warning{true, at};
    return true;
}

void writeWarning(const Reading& how, const void* field, Writer& out) {
    const auto& warning = *static_cast<const Warning*>(field);
    if (warning.on) {
        // The threshold is itself an int32_t, which is the type writeInteger expects behind its
        // untyped pointer.
        writeInteger(how, &warning.at, out);
    } else {
        out.add("off");
    }
}

// 0 to 1 with at most three decimals, kept in thousandths.
bool readThousandths(const Reading&, Text value, void* field) {
    const char* next = value.begin;
    int32_t whole = 0;
    const char* const digits = next;
    for (; next < value.end && isDigit(*next); ++next) {
        whole = whole * 10 + (*next - '0');
        // Refusing at the first value above 1 also keeps a long run of digits from overflowing.
        if (whole > 1) return false;
    }
    // At least one digit has to stand before the point, so ".5" is refused while "0.5" is taken.
    if (next == digits) return false;
    int32_t thousandths = whole * 1000;
    if (next < value.end && *next == '.') {
        ++next;
        // The worth of the next decimal in thousandths: 100, 10, 1, then 0. "0.75" gives 700 + 50
        // = 750. A fourth decimal meets 0 and is refused, even when it is a zero as in "0.5000".
        int32_t place = 100;
        if (next == value.end) return false;
        for (; next < value.end && isDigit(*next); ++next, place /= 10) {
            if (place == 0) return false;
            thousandths += (*next - '0') * place;
        }
    }
    // Refuses anything left after the digits, and values just above 1: "1.001" comes to 1001.
    if (next != value.end || thousandths > 1000) return false;
    *static_cast<int32_t*>(field) = thousandths;
    return true;
}

void writeThousandths(const Reading&, const void* field, Writer& out) {
    const int32_t thousandths = *static_cast<const int32_t*>(field);
    // One digit before the point is enough, since readThousandths stores nothing above 1000. 750
    // becomes "0.750" here and is then shortened to "0.75".
    char text[8] = {static_cast<char>('0' + thousandths / 1000 % 10), '.',
                    static_cast<char>('0' + thousandths / 100 % 10),
                    static_cast<char>('0' + thousandths / 10 % 10),
                    static_cast<char>('0' + thousandths % 10)};
    // 0.5 rather than 0.500, and 1 rather than 1.000.
    std::size_t end = 5;
    while (text[end - 1] == '0') --end;
    // The loop above stops at the point at the latest, so the digit before it is kept even when it
    // is 0: "0.000" becomes "0." and then "0".
    if (text[end - 1] == '.') --end;
    text[end] = '\0';
    out.add(text);
}

// Gives 0 to 15, or -1 for a character that is no hexadecimal digit in either case.
int hexDigit(char c) {
    if (isDigit(c)) return c - '0';
    const char lower = lowerCase(c);
    return lower >= 'a' && lower <= 'f' ? lower - 'a' + 10 : -1;
}

// AARRGGBB, or RRGGBB meaning opaque, after an optional "0x" or "#".
bool readColour(const Reading&, Text value, void* field) {
    // The prefix can't be mistaken for part of a colour, because "x" is no hexadecimal digit.
    // value is this function's own copy, so moving its start changes nothing for the caller.
    if (value.size() >= 2 && value.begin[0] == '0' && lowerCase(value.begin[1]) == 'x') {
        value.begin += 2;
    } else if (!value.empty() && *value.begin == '#') {
        ++value.begin;
    }
    if (value.size() != 8 && value.size() != 6) return false;
    // With six digits the alpha byte is put in first, and the six shifts of four bits carry it to
    // the top: "102030" becomes FF102030. With eight digits the start is 0 and the value brings
    // its own alpha.
    uint32_t colour = value.size() == 6 ? 0xFF : 0;
    for (const char* c = value.begin; c < value.end; ++c) {
        const int digit = hexDigit(*c);
        if (digit < 0) return false;
        colour = colour << 4 | static_cast<uint32_t>(digit);
    }
    *static_cast<uint32_t*>(field) = colour;
    return true;
}

void writeColour(const Reading&, const void* field, Writer& out) {
    char text[9];
    // Eight digits are written whatever was read, so "102030" and "FF102030" come out as the same
    // text. Nine bytes hold them and the terminator.
    std::snprintf(text, sizeof text, "%08X",
                  static_cast<unsigned>(*static_cast<const uint32_t*>(field)));
    out.add(text);
}

// A chat command's name, kept in lower case; one leading "/" is the player's way of writing one.
bool readCommand(const Reading&, Text value, void* field) {
    if (!value.empty() && *value.begin == '/') ++value.begin;
    // Tested after the slash is gone, so "/hudreload" is refused as well as "hudreload". The
    // length test has to come before the copying loop, which relies on it to stay inside name.
    if (value.empty() || value.size() > longestCommand || sameWord(value, "hudreload")) {
        return false;
    }
    // Built apart from the field, so a bad character halfway leaves the old command whole. Filled
    // with zeros, so the name is terminated whatever its length.
    char name[longestCommand + 1] = {};
    for (std::size_t i = 0; i < value.size(); ++i) {
        const char c = lowerCase(value.begin[i]);
        // Tested on the lowered character, so capitals are accepted and stored small. A second
        // leading slash fails here.
        if (!(isDigit(c) || (c >= 'a' && c <= 'z') || c == '_')) return false;
        name[i] = c;
    }
    // Copies the whole array, which has the member's size: the zeros after the name overwrite what
    // is left of a longer earlier one.
    std::memcpy(field, name, sizeof name);
    return true;
}

void writeCommand(const Reading&, const void* field, Writer& out) {
    out.add(static_cast<const char*>(field));
}

// Integers apart by blanks, or by one comma with blanks around it or not: as many as the
// reading has ranges, or the ones it needs.
bool readPlace(const Reading& how, Text value, void* field) {
    // Parts that are not given stay 0, which is how a background without DW and DH gets no growth.
    // A reading may have at most four ranges, as this array has room for no more.
    int32_t parts[4] = {};
    std::size_t count = 0;
    for (const char* next = value.begin;;) {
        const char* end = next;
        while (end < value.end && !isBlank(*end) && *end != ',') ++end;
        // Has to come before the next line, where count indexes both the ranges and the parts: a
        // surplus integer would otherwise run past the ranges' end.
        if (count == how.ranges.count) return false;
        if (!integerIn(how.ranges.list[count], {next, end}, parts[count])) return false;
        ++count;
        if (end == value.end) break;
        while (end < value.end && isBlank(*end)) ++end;
        // One comma at most is skipped between two integers. In "10,,20" the next piece starts at
        // the second comma, is therefore empty, and integerIn refuses it.
        if (end < value.end && *end == ',') ++end;
        while (end < value.end && isBlank(*end)) ++end;
        next = end;
    }
    // The optional ranges come together or not at all: with 2 needed out of 4, two or four
    // integers pass and three are refused.
    if (count != how.ranges.needed && count != how.ranges.count) return false;
    *static_cast<Place*>(field) = Place{parts[0], parts[1], parts[2], parts[3]};
    return true;
}

// DX DY, and the growth when the reading takes one and it is not none.
void writePlace(const Reading& how, const void* field, Writer& out) {
    const auto& place = *static_cast<const Place*>(field);
    const int32_t parts[] = {place.dx, place.dy, place.dw, place.dh};
    // A reading of two ranges never writes the growth. For one of four, a single part other than 0
    // is enough to write both, because readPlace would refuse three integers.
    const bool grown = how.ranges.count > 2 && (place.dw != 0 || place.dh != 0);
    for (std::size_t i = 0; i < (grown ? 4u : 2u); ++i) {
        if (i > 0) out.add(" ");
        addInteger(parts[i], out);
    }
}

// "screen", or A:B: decimal digits on either side of one colon, each within the range.
bool readArea(const Reading& how, Text value, void* field) {
    auto& area = *static_cast<Area*>(field);
    if (sameWord(value, "screen")) {
        area = Area{};
        return true;
    }
    const auto* colon = static_cast<const char*>(std::memchr(value.begin, ':', value.size()));
    if (colon == nullptr) return false;
    // The split is at the first colon. In "16:9:1" the right side is "9:1", which integerIn
    // refuses for its colon.
    const Text sides[] = {{value.begin, colon}, {colon + 1, value.end}};
    int32_t read[2] = {};
    for (int i = 0; i < 2; ++i) {
        // integerIn would accept a sign, so the first character is tested here: "+16:9" is
        // refused.
        if (sides[i].empty() || !isDigit(*sides[i].begin)) return false;
        if (!integerIn(how.range, sides[i], read[i])) return false;
    }
    // Set only once both sides have been read, so a bad right side does not leave half a ratio
    // behind.
    area = Area{read[0], read[1]};
    return true;
}

void writeArea(const Reading&, const void* field, Writer& out) {
    const auto& area = *static_cast<const Area*>(field);
    // A width of 0 stands for the screen. No ratio can be mistaken for it, as areaValue's range
    // starts at 1.
    if (area.wide == 0) {
        out.add("screen");
        return;
    }
    addInteger(area.wide, out);
    out.add(":");
    addInteger(area.high, out);
}

constexpr const char* layoutWords[] = {"canvas", "fit"};
constexpr const char* cornerWords[] = {"top-right", "top-left", "bottom-right", "bottom-left"};
// Indices 0 and 1 are stored as a bool that lands in twelveHour, so "24" has to come first: it
// reads as false.
constexpr const char* hourWords[] = {"24", "12"};

// Read as integers, within their range.
constexpr Reading integerValue(Range range) {
    // There is no wording of its own: allowedText makes it from the range, so {50, 5000, 0} is
    // told as "50 to 5000".
    return {ValueKind::number, readInteger, writeInteger, nullptr, {}, range};
}

// Each Key refers to its Reading rather than copying it, so the readings are namespace constants
// that last as long as the table.
const Reading layoutValue{ValueKind::word, readWord<Layout>, writeWord<Layout>, "canvas or fit",
                          wordsOf(layoutWords)};
const Reading scaleValue{ValueKind::number, readScale, writeScale, nullptr, {}, {0.5, 3, -1}};
const Reading cornerValue{ValueKind::word, readWord<Corner>, writeWord<Corner>,
                          "top-right, top-left, bottom-right or bottom-left", wordsOf(cornerWords)};
const Reading offsetXValue = integerValue({-1920, 1920, 0});
const Reading offsetYValue = integerValue({-1080, 1080, 0});
// Read as thousandths by a rule of its own; the range is what a player writes.
const Reading opacityValue{ValueKind::number, readThousandths, writeThousandths, nullptr, {},
                           {0, 1, 3}};
const Reading commandValue{ValueKind::command, readCommand, writeCommand,
                           "1 to 15 of a-z 0-9 _, not hudreload"};
const Reading colourValue{ValueKind::colour, readColour, writeColour, "AARRGGBB or RRGGBB"};
const Reading switchValue{ValueKind::onOff, readSwitch, writeSwitch, "on or off"};
const Reading visibilityValue{ValueKind::onOffAuto, readVisibility, writeVisibility,
                              "on, off or auto"};
const Reading trailMsValue = integerValue({50, 5000, 0});
const Reading autoMsValue = integerValue({500, 60000, 0});
const Reading blinkMsValue = integerValue({200, 5000, 0});
const Reading warningValue{ValueKind::numberOrOff, readWarning, writeWarning, nullptr, {},
                           {-100000, 100000, 0}};
const Reading hoursValue{ValueKind::word, readWord<bool>, writeWord<bool>, "24 or 12",
                         wordsOf(hourWords)};
// The wording ends in " of " because allowedText puts the range straight after it: "screen or A:B
// of 1 to 100".
const Reading areaValue{ValueKind::ratio,    readArea, writeArea,
                        "screen or A:B of ", {},       {1, 100, 0}};
// An element's move, and the background's growth after it.
constexpr Range placeRanges[] = {
    {-1920, 1920, 0}, {-1080, 1080, 0}, {-405, 1920, 0}, {-217, 1080, 0}};
// Shares placeRanges with the background but counts only its first two, so DX and DY have the same
// limits for both.
const Reading placeValue{ValueKind::integers, readPlace, writePlace, "DX DY: ", {}, {},
                         {placeRanges, 2, 2}};
const Reading backgroundPlaceValue{
    ValueKind::integers, readPlace, writePlace, "DX DY [DW DH]: ", {}, {}, {placeRanges, 4, 2}};

// Both lists are indexed by the Section's value and have to follow its order. Section::other has
// no entry in either.
constexpr const char* sectionWords[] = {"zorvex", "colours", "show", "clock",
                                        "motion", "warn",    "place"};
constexpr const char* sectionNames[] = {"",         "[colours]", "[show]", "[clock]",
                                        "[motion]", "[warn]",    "[place]"};

// A range's end as a player writes it: at most three decimals, none when it is whole.
void addBound(double bound, Writer& out) {
    const bool negative = bound < 0;
    // Rounded to the nearest thousandth, with the sign already taken off so that adding a half
    // rounds a negative bound the same way. 0.5 gives 500, from which the lines below write "0"
    // and then ".5".
    const auto thousandths = static_cast<int64_t>((negative ? -bound : bound) * 1000 + 0.5);
    char text[32];
    char* end = text;
    if (negative) *end++ = '-';
    end = std::to_chars(end, text + sizeof text, thousandths / 1000).ptr;
    int64_t rest = thousandths % 1000;
    if (rest != 0) {
        *end++ = '.';
        // Stops once nothing remains, so no trailing zeros are written, while zeros in between are
        // kept: a rest of 50 gives "05". A rest below 1000 is used up by place 1 at the latest, so
        // place is never 0 in a division.
        for (int64_t place = 100; rest != 0; place /= 10) {
            *end++ = static_cast<char>('0' + rest / place);
            rest %= place;
        }
    }
    *end = '\0';
    out.add(text);
}

void addRange(Range range, Writer& out) {
    addBound(range.least, out);
    out.add(" to ");
    addBound(range.most, out);
}

}  // namespace

AllowedText allowedText(const Reading& how) {
    AllowedText allowed;
    Writer out{allowed.text, sizeof allowed.text};
    out.add(how.allowed != nullptr ? how.allowed : "");
    // The range is written only for kinds that have one. The others leave it at zeros, which would
    // be told as "0 to 0".
    if (how.kind == ValueKind::number || how.kind == ValueKind::numberOrOff ||
        how.kind == ValueKind::ratio) {
        addRange(how.range, out);
    }
    for (std::size_t i = 0; i < how.ranges.count; ++i) {
        if (i > 0) out.add(", ");
        addRange(how.ranges.list[i], out);
    }
    // Neither 0, for integers, nor -1, for any number of decimals, adds a remark. Opacity's 3
    // gives "0 to 1, at most 3 decimals".
    if (how.range.decimals > 0) {
        char decimals[32];
        std::snprintf(decimals, sizeof decimals, ", at most %d decimals", how.range.decimals);
        out.add(decimals);
    }
    if (how.kind == ValueKind::numberOrOff) out.add(", or off");
    return allowed;
}

const char* sectionWord(Section section) {
    // The test keeps Section::other, which lies past the end of the list, from being used as an
    // index.
    return section == Section::other ? nullptr : sectionWords[static_cast<int>(section)];
}

const char* sectionName(Section section) {
    return section == Section::other ? "" : sectionNames[static_cast<int>(section)];
}

// Put between sectionName and the key's name, it gives "[show] bars", but plain "layout" for a key
// of [zorvex].
const char* afterSectionName(Section section) { return section == Section::zorvex ? "" : " "; }

// A lambda without captures converts to the plain function pointer in Key. The member's type is
// lost in the void pointer, so the compiler can't tell when a key is paired with a reading for
// another type: the two have to be matched by hand.
#define LANDS_IN(member) [](Config& config) -> void* { return &config.member; }
// [colours] has a key for each of the theme's colours, named as the colour.
#define COLOUR_KEY(name, value) {Section::colours, #name, colourValue, LANDS_IN(colours.name)},

// A key's place here is the index that describeKey and configValue take, and the order in which
// describeChanges lists keys. A name may occur in two sections, as "background" does, so only
// section and name together tell a key. The last true marks the keys that need the fit layout.
const Key keys[] = {
    {Section::zorvex, "layout", layoutValue, LANDS_IN(layout)},
    {Section::zorvex, "scale", scaleValue, LANDS_IN(scale)},
    {Section::zorvex, "corner", cornerValue, LANDS_IN(corner), true},
    {Section::zorvex, "offset_x", offsetXValue, LANDS_IN(offsetX), true},
    {Section::zorvex, "offset_y", offsetYValue, LANDS_IN(offsetY), true},
    {Section::zorvex, "area", areaValue, LANDS_IN(area), true},
    {Section::zorvex, "opacity", opacityValue, LANDS_IN(opacity)},
    {Section::zorvex, "toggle_command", commandValue, LANDS_IN(toggleCommand)},
    // clang-format off
    ZORVEX_COLOURS(COLOUR_KEY)
    // clang-format on
    {Section::show, "background", switchValue, LANDS_IN(show.background)},
    {Section::show, "bars", visibilityValue, LANDS_IN(show.bars)},
    {Section::show, "numbers", visibilityValue, LANDS_IN(show.numbers)},
    {Section::show, "icon", visibilityValue, LANDS_IN(show.icon)},
    {Section::show, "ammo", visibilityValue, LANDS_IN(show.ammo)},
    {Section::show, "money", visibilityValue, LANDS_IN(show.money)},
    {Section::show, "stars", visibilityValue, LANDS_IN(show.stars)},
    {Section::show, "name", switchValue, LANDS_IN(show.name)},
    {Section::show, "clock", switchValue, LANDS_IN(show.clock)},
    {Section::place, "background", backgroundPlaceValue, LANDS_IN(place.background), true},
    {Section::place, "bars", placeValue, LANDS_IN(place.bars), true},
    {Section::place, "numbers", placeValue, LANDS_IN(place.numbers), true},
    {Section::place, "icon", placeValue, LANDS_IN(place.icon), true},
    {Section::place, "ammo", placeValue, LANDS_IN(place.ammo), true},
    {Section::place, "money", placeValue, LANDS_IN(place.money), true},
    {Section::place, "stars", placeValue, LANDS_IN(place.stars), true},
    {Section::place, "name", placeValue, LANDS_IN(place.name), true},
    {Section::place, "clock", placeValue, LANDS_IN(place.clock), true},
    {Section::clock, "hours", hoursValue, LANDS_IN(twelveHour)},
    {Section::clock, "seconds", switchValue, LANDS_IN(seconds)},
    {Section::motion, "trail", switchValue, LANDS_IN(motion.trail)},
    {Section::motion, "trail_ms", trailMsValue, LANDS_IN(motion.trailMs)},
    {Section::motion, "auto_ms", autoMsValue, LANDS_IN(motion.autoMs)},
    {Section::warn, "orange", warningValue, LANDS_IN(warn.orange)},
    {Section::warn, "blue", warningValue, LANDS_IN(warn.blue)},
    {Section::warn, "red", warningValue, LANDS_IN(warn.red)},
    {Section::warn, "white", warningValue, LANDS_IN(warn.white)},
    {Section::warn, "blink", switchValue, LANDS_IN(warn.blink)},
    {Section::warn, "blink_ms", blinkMsValue, LANDS_IN(warn.blinkMs)},
};

#undef COLOUR_KEY
#undef LANDS_IN

// Only takes the address: the value itself is not changed.

const std::size_t keyCount = std::size(keys);

const Config defaults{};

// The Writer cuts at 39 characters, so each kind's text has to fit in that: isDefault would take
// two longer values as equal if they differed only after the cut.
ValueText valueText(const Key& key, const Config& config) {
    ValueText value;
    Writer out{value.text, sizeof value.text};
    key.reading.write(key.reading, fieldOf(key, config), out);
    return value;
}

bool isDefault(const Key& key, const Config& config) {
    return std::strcmp(valueText(key, config).text, valueText(key, defaults).text) == 0;
}

}  // namespace configkeys

// The frame's walk over the element table: the elements that share a reading are read once, an
// auto among them watches the reading's values once for all of them, and each is drawn part by
// part as far as it is shown.
#include "hud/panel_elements.h"

#include <iterator>

#include "hud/element_draws.h"

namespace {

Visibility visibilityOf(bool on) { return on ? Visibility::on : Visibility::off; }
Visibility visibilityOf(Visibility visibility) { return visibility; }

// The plug-in's side of a row: its switch in Shown and its place in Places, both of its name.
struct ElementRow {
    PanelElement element;
    Visibility (*shown)(const Shown& show);
    Place Places::*place;
    SharedReading reading;
    void (*draw)(PanelFrame& frame, PanelElement element, int part);
};

constexpr ElementRow rows[] = {
#define ZORVEX_ELEMENT_ROW(key, reportName, numbered, reading, draw)                            \
    {PanelElement::key, [](const Shown& show) { return visibilityOf(show.key); }, &Places::key, \
     SharedReading::reading, draw},
    ZORVEX_PANEL_ELEMENTS(ZORVEX_ELEMENT_ROW)
#undef ZORVEX_ELEMENT_ROW
};
static_assert(std::size(rows) == panelElementCount, "a row for each element");

bool readNothing(PanelFrame&, int) { return true; }

// How a shared reading reads its parts and what its auto watches.
struct ReadingRule {
    int parts;  // at most mostParts
    bool (*read)(PanelFrame& frame, int part);
    std::size_t (*watchedValues)(PanelFrame& frame, int32_t* values);  // null: never auto
    void (*unread)(PanelFrame& frame);  // none of its elements is drawn; may be null
    Watched watched;
};

constexpr int mostParts = barCount;

// By SharedReading; `own` is never watched.
constexpr ReadingRule readingRules[] = {
    {1, readNothing, nullptr, nullptr, Watched{}},
    {barCount, readBar, watchedBarValues, dropBars, Watched::bars},
    {1, readWeaponInHand, watchedWeaponValues, nullptr, Watched::weapon},
    {1, readMoney, watchedMoneyValues, nullptr, Watched::money},
    {1, readNothing, watchedStarValues, nullptr, Watched::stars},
};

constexpr bool partsFit() {
    for (const ReadingRule& rule : readingRules) {
        if (rule.parts > mostParts) return false;
    }
    return true;
}
static_assert(partsFit(), "a shared reading has more parts than a frame keeps");

bool isShown(Visibility visibility, bool changed) {
    return visibility == Visibility::on || (visibility == Visibility::automatic && changed);
}

// The rows from first to end share one reading. An element shown on change sees every part read
// before anything is drawn; otherwise each part is drawn as soon as it is read.
void drawSharing(PanelFrame& frame, const ElementRow* first, const ElementRow* end) {
    const ReadingRule& rule = readingRules[static_cast<int>(first->reading)];
    bool drawn = false;
    bool watching = false;
    for (const ElementRow* row = first; row != end; ++row) {
        const Visibility visibility = row->shown(frame.theme.show);
        drawn = drawn || visibility != Visibility::off;
        watching = watching || (visibility == Visibility::automatic && rule.watchedValues);
    }
    if (!drawn) {
        if (rule.unread != nullptr) rule.unread(frame);
        return;
    }
    bool read[mostParts] = {};
    bool changed = false;
    if (watching) {
        for (int part = 0; part < rule.parts; ++part) read[part] = rule.read(frame, part);
        int32_t values[mostWatchedValues] = {};
        const std::size_t count = rule.watchedValues(frame, values);
        changed = changedLately(frame.theme, rule.watched, values, count);
    }
    for (int part = 0; part < rule.parts; ++part) {
        if (!watching) read[part] = rule.read(frame, part);
        if (!read[part]) continue;
        for (const ElementRow* row = first; row != end; ++row) {
            if (isShown(row->shown(frame.theme.show), changed)) {
                row->draw(frame, row->element, part);
            }
        }
    }
}

}  // namespace

const Place& placeOf(const Theme& theme, PanelElement element) {
    return theme.place.*rows[static_cast<int>(element)].place;
}

void drawPanelElements(const Theme& theme, bool motion) {
    PanelFrame frame{theme, motion, {}};
    const ElementRow* const end = std::end(rows);
    for (const ElementRow* first = std::begin(rows); first != end;) {
        const ElementRow* last = first + 1;
        if (first->reading != SharedReading::own) {
            while (last != end && last->reading == first->reading) ++last;
        }
        drawSharing(frame, first, last);
        first = last;
    }
}

// The status counters of both sides, what is left to release and still needed, and their panel widget.
#include "game/counters.h"

#include <cstdio>

#include "game/game_state.h"
#include "level/level.h"
#include "shell/display.h"
#include "shell/guistyle.h"
#include "shell/settings.h"
#include "xo/xogfx.h"

StatusCounter statusCounters[COUNTER_SIDES][COUNTER_INDEXES];

// Clamps the level's counter row count to 0..COUNTER_SIDES; the reset, tick, draw and next-change
// walks visit only this many sides, so a level with one row leaves side 1 untouched by them.
static int32_t counterSides() {
    int32_t n = levelCounterRowCount();
    return n < 0 ? 0 : (n > COUNTER_SIDES ? COUNTER_SIDES : n);
}

// Every by-index entry point goes through this bounds check; an out-of-range side or index gives
// null, so getters then return 0 and setters and changers do nothing.
static StatusCounter* counterAt(int32_t side, int32_t index) {
    if (side < 0 || side >= COUNTER_SIDES || index < 0 || index >= COUNTER_INDEXES) return nullptr;
    return &statusCounters[side][index];
}

// Fails with XO_ERR_SANITY on a bad slot or null list, and leaves the counter as it was if the
// picture cannot be made, so its icon stays null and it is not shown.
xoError counterCreateWidget(int32_t side, int32_t index, BITMAP* icon, int32_t x, int32_t y, int32_t colour,
                            const char* tooltip, xoguiList* list) {
    StatusCounter* c = counterAt(side, index);
    if (!c || !list) return XO_ERR_SANITY;
    xoRect r = {x, y, COUNTER_WIDTH, COUNTER_HEIGHT};
    xoguiPicture* picture = nullptr;
    xoError e = xoguiPictureCreate(&picture, guiStyleNormal, &r, nullptr, -1, COUNTER_WIDTH, COUNTER_HEIGHT, tooltip,
                                   nullptr, XOGUI_FLAG_MASKED);
    if (e < 0) return e;
    xoguiListAddPicture(list, picture);
    c->widget = picture;
    c->icon = icon;
    c->colour = colour;
    // Marks the new picture dirty so the next countersDraw paints it.
    c->bDirty = -1;
    return XO_OK;
}

// Leaves value and illumination alone; with a null icon the counter is skipped by ticking, drawing
// and the next-change search.
void counterClearWidget(int32_t side, int32_t index) {
    StatusCounter* c = counterAt(side, index);
    if (!c) return;
    c->widget = nullptr;
    c->icon = nullptr;
    c->colour = 0;
}

uint32_t counterGet(int32_t side, int32_t index) {
    StatusCounter* c = counterAt(side, index);
    return c ? c->value : 0;
}

// Raises only this counter: no light, no dirty mark and no total update, so the panel shows the
// new value only after something else dirties it.
uint32_t counterIncrementQuiet(int32_t side, int32_t index) {
    StatusCounter* c = counterAt(side, index);
    return c ? ++c->value : 0;
}

// The lit time comes from the setting; the dirty mark makes countersDraw repaint it in lit colours
// straight away.
static void counterLight(StatusCounter* c) {
    c->illumination = static_cast<int32_t>(illuminationcountdownstatusdisplayvalue);
    c->bDirty = -1;
}

// A colour counter also moves its total: eggs 4-7 feed 3 and incubated 9-12 feed 8, and both are
// lit. For example counterIncrement(0, 5) adds 1 to [0][5] and [0][3].
static void counterChange(int32_t side, int32_t index, uint32_t delta) {
    StatusCounter* c = counterAt(side, index);
    if (!c) return;
    c->value += delta;
    counterLight(c);
    int32_t total = -1;
    if (index >= COUNTER_EGGS_COLOUR_FIRST && index < COUNTER_EGGS_COLOUR_FIRST + 4) total = COUNTER_EGGS;
    if (index >= COUNTER_INCUBATED_FIRST && index < COUNTER_INCUBATED_FIRST + 4) total = COUNTER_INCUBATED;
    if (total >= 0) {
        StatusCounter* t = &statusCounters[side][total];
        t->value += delta;
        counterLight(t);
    }
}

void counterIncrement(int32_t side, int32_t index) { counterChange(side, index, 1u); }
// Adding ~0u (0xFFFFFFFF) is unsigned subtraction of 1 modulo 2^32; from 0 the value becomes
// 0xFFFFFFFF, which the panel clamps to 9999 or FFFF.
void counterDecrement(int32_t side, int32_t index) { counterChange(side, index, ~0u); }

void toReleaseSet(int32_t side, uint32_t n) {
    if (StatusCounter* c = counterAt(side, COUNTER_TO_RELEASE)) c->value = n;
}
uint32_t toReleaseGet(int32_t side) { return counterGet(side, COUNTER_TO_RELEASE); }
void toReleaseDecrement(int32_t side) { counterDecrement(side, COUNTER_TO_RELEASE); }
void stillNeededSet(int32_t side, uint32_t n) {
    if (StatusCounter* c = counterAt(side, COUNTER_STILL_NEEDED)) c->value = n;
}
uint32_t stillNeededGet(int32_t side) { return counterGet(side, COUNTER_STILL_NEEDED); }
void stillNeededDecrement(int32_t side) { counterDecrement(side, COUNTER_STILL_NEEDED); }

// Reads both sides whatever the level's row count says.
uint32_t countersInCirculation() {
    return statusCounters[0][COUNTER_FOWL].value + statusCounters[1][COUNTER_FOWL].value +
           statusCounters[0][COUNTER_EGGS].value + statusCounters[1][COUNTER_EGGS].value;
}

void countersReset() {
    for (int32_t s = 0; s < counterSides(); ++s)
        for (StatusCounter& c : statusCounters[s]) {
            c.value = 0;
            c.illumination = 0;
            c.bDirty = -1;
        }
}

// Counts the light down by n ticks, only for shown, lit counters; when it reaches 0 the counter is
// dirtied to repaint unlit. With 5 ticks left and n = 3 it drops to 2, then on the next n = 3 to
// -1, which is clamped to 0.
void countersTickIllumination(int32_t n) {
    for (int32_t s = 0; s < counterSides(); ++s)
        for (StatusCounter& c : statusCounters[s]) {
            if (!c.icon || c.illumination == 0) continue;
            c.illumination -= n;
            if (c.illumination <= 0) {
                c.illumination = 0;
                c.bDirty = -1;
            }
        }
}

// The smallest positive illumination among shown counters, so a caller can sleep that long; 0
// means none will change by itself.
int32_t countersTicksUntilChange() {
    int32_t soonest = 0;
    for (int32_t s = 0; s < counterSides(); ++s)
        for (const StatusCounter& c : statusCounters[s])
            if (c.icon && c.illumination > 0 && (soonest == 0 || c.illumination < soonest)) soonest = c.illumination;
    return soonest;
}

void countersDraw() {
    for (int32_t s = 0; s < counterSides(); ++s)
        for (StatusCounter& c : statusCounters[s]) {
            if (!c.icon) continue;
            // Repaints only dirty counters with a picture: the panel background under the picture,
            // at its rect shifted up by GAME_PANEL_Y, or black when no panel bitmap exists, then
            // the icon and the value.
            if (c.bDirty && c.widget) {
                BITMAP* b = xoguiPictureGetBitmap(c.widget);
                if (b) {
                    const xoRect* r = c.widget->base->rect;
                    if (gamePanelBitmap)
                        blit(gamePanelBitmap, b, r->x, r->y - GAME_PANEL_Y, 0, 0, COUNTER_WIDTH, COUNTER_HEIGHT);
                    else clear_to_color(b, 0);
                    draw_sprite(b, c.icon, 0, 0);
                    char text[16];
                    // The value is clamped to fit four characters: 12345 shows as 9999 in decimal,
                    // or 0x12345 as FFFF in hex.
                    if (showdigitsashex) std::snprintf(text, sizeof text, "%4X", c.value > 0xFFFFu ? 0xFFFFu : c.value);
                    else std::snprintf(text, sizeof text, "%4u", c.value > 9999u ? 9999u : c.value);
                    FONT* f = displayFontSmall ? displayFontSmall : font;
                    // While lit, black and the counter's colour swap places in the text call.
                    if (c.illumination) xoDrawOutlinedText(b, text, f, 2, 17, black, c.colour, -1);
                    else xoDrawOutlinedText(b, text, f, 2, 17, c.colour, black, -1);
                    xoguiPictureSendMessage(c.widget, 0);
                }
            }
            // Cleared for every shown counter, drawn or not, so a dirty counter without a picture
            // does not stay dirty.
            c.bDirty = 0;
        }
}

// Only shown counters lose their picture and icon; values and colours stay for the next
// countersBuildWidgets.
void countersForgetWidgets() {
    for (auto& side : statusCounters)
        for (StatusCounter& c : side)
            if (c.icon) {
                c.widget = nullptr;
                c.icon = nullptr;
            }
}

namespace {

struct CounterPlace {
    int32_t x;
    // colour1, tip1 are for side 1; a null tip1 marks an index that gets no side-1 picture.
    int32_t colour0, colour1;  // settings
    const char* tip0;
    const char* tip1;
};

}  // namespace

void countersBuildWidgets(xoguiList* list) {
    // One entry per counter index, giving the panel x for both rows and each side's colour and
    // tooltip.
    const CounterPlace places[COUNTER_INDEXES] = {
        {8, colourstatustextpockletstorelease, 0, "Number of pocklets left to release", nullptr},
        {34, colourstatustextpockletstoreachtarget, 0,
         "Number of pocklets that still need to reach the target in order to complete the level", nullptr},
        {66, colourstatustextpockletcount, colourstatustextduckcount, "Number of pocklets currently in circulation",
         "Number of ducks currently in circulation"},
        {98, colourstatustexteggcounttotal, colourstatustexteggcounttotal,
         "Number of pocklets' eggs (of all colours) currently in circulation",
         "Number of ducks' eggs currently in circulation"},
        {124, colourstatustexteggcolour1count, 0, "Number of green pocklets' eggs currently in circulation", nullptr},
        {146, colourstatustexteggcolour2count, 0, "Number of red pocklets' eggs currently in circulation", nullptr},
        {168, colourstatustexteggcolour3count, 0, "Number of blue pocklets' eggs currently in circulation", nullptr},
        {190, colourstatustexteggcolour4count, 0, "Number of yellow pocklets' eggs currently in circulation", nullptr},
        {222, colourstatustexteggcounttotal, colourstatustexteggcounttotal,
         "Number of pocklets' eggs (of all colours) currently in incubators (of all colours)",
         "Number of ducks' eggs currently in incubators (of all colours)"},
        {248, colourstatustexteggcolour1count, colourstatustexteggcolour1count,
         "Number of [green] pocklets' eggs currently in green incubators",
         "Number of duck' eggs currently in green incubators"},
        {270, colourstatustexteggcolour2count, colourstatustexteggcolour2count,
         "Number of [red] pocklets' eggs currently in red incubators",
         "Number of duck' eggs currently in red incubators"},
        {292, colourstatustexteggcolour3count, colourstatustexteggcolour3count,
         "Number of [blue] pocklets' eggs currently in blue incubators",
         "Number of duck' eggs currently in blue incubators"},
        {314, colourstatustexteggcolour4count, colourstatustexteggcolour4count,
         "Number of [yellow] pocklets' eggs currently in yellow incubators",
         "Number of duck' eggs currently in yellow incubators"},
    };
    // Gives a null icon when the data file is not loaded or the object number is past its end, so
    // that counter stays hidden.
    auto icon = [](int32_t object) -> BITMAP* {
        if (!gameDataFile || object >= GAME_DATA_OBJECTS) return nullptr;
        return static_cast<BITMAP*>(gameDataFile[object].dat);
    };
    // The result of each creation is not tested: a counter without a
    // picture keeps no icon and is never drawn.
    for (int32_t i = 0; i < COUNTER_INDEXES; ++i)
        counterCreateWidget(0, i, icon(GAME_DATA_ICON_SIDE0_FIRST + i), places[i].x, 427, places[i].colour0,
                            places[i].tip0, list);
    // Side 1 sits on a second row at y 455 and uses the x of the same index on side 0.
    counterCreateWidget(1, COUNTER_FOWL, icon(GAME_DATA_ICON_SIDE1_FOWL), places[2].x, 455, places[2].colour1,
                        places[2].tip1, list);
    counterCreateWidget(1, COUNTER_EGGS, icon(GAME_DATA_ICON_SIDE1_EGGS), places[3].x, 455, places[3].colour1,
                        places[3].tip1, list);
    // All five incubated counters of side 1, total and colours, share a single icon.
    for (int32_t i = COUNTER_INCUBATED; i < COUNTER_INDEXES; ++i)
        counterCreateWidget(1, i, icon(GAME_DATA_ICON_SIDE1_INCUBATORS), places[i].x, 455, places[i].colour1,
                            places[i].tip1, list);
    // Side 1 gets no pictures for these indexes; clearing them drops any widget and icon left from
    // an earlier build, giving 13 + 7 = 20 pictures in all.
    const int32_t bare[] = {0, 1, 4, 5, 6, 7};
    for (int32_t i : bare) counterClearWidget(1, i);
}

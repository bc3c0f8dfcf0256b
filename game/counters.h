// The status counters: 2 sides (pocklets, ducks) x 13 indexes, their lights
// and their pictures on the game panel.
#pragma once
#include <allegro.h>

#include <cstdint>

#include "xo/xoerror.h"
#include "xogui/xogui.h"

constexpr int32_t COUNTER_SIDES = 2;
constexpr int32_t COUNTER_INDEXES = 13;
constexpr int32_t COUNTER_SIDE_POCKLETS = 0;
constexpr int32_t COUNTER_SIDE_DUCKS = 1;
// Indexes.
constexpr int32_t COUNTER_TO_RELEASE = 0;
constexpr int32_t COUNTER_STILL_NEEDED = 1;
constexpr int32_t COUNTER_FOWL = 2;
constexpr int32_t COUNTER_EGGS = 3;               // total of 4-7
constexpr int32_t COUNTER_EGGS_COLOUR_FIRST = 4;  // 4-7 green, red, blue, yellow
constexpr int32_t COUNTER_INCUBATED = 8;          // total of 9-12
constexpr int32_t COUNTER_INCUBATED_FIRST = 9;    // 9-12 by incubator colour
constexpr int32_t COUNTER_WIDTH = 20;
constexpr int32_t COUNTER_HEIGHT = 24;

struct StatusCounter {
    uint32_t value;
    int32_t colour;
    int32_t illumination;  // ticks left lit
    xoguiPicture* widget;
    int32_t bDirty;
    BITMAP* icon;  // null: never shown
};

extern StatusCounter statusCounters[COUNTER_SIDES][COUNTER_INDEXES];

xoError counterCreateWidget(int32_t side, int32_t index, BITMAP* icon, int32_t x, int32_t y, int32_t colour,
                            const char* tooltip, xoguiList* list);
void counterClearWidget(int32_t side, int32_t index);
uint32_t counterGet(int32_t side, int32_t index);
uint32_t counterIncrementQuiet(int32_t side, int32_t index);
void counterIncrement(int32_t side, int32_t index);
void counterDecrement(int32_t side, int32_t index);
void toReleaseSet(int32_t side, uint32_t n);
uint32_t toReleaseGet(int32_t side);
void toReleaseDecrement(int32_t side);
void stillNeededSet(int32_t side, uint32_t n);
uint32_t stillNeededGet(int32_t side);
void stillNeededDecrement(int32_t side);
// Every fowl and egg of both sides in circulation.
uint32_t countersInCirculation();
void countersReset();
void countersTickIllumination(int32_t n);
void countersDraw();
// Ticks until the first lit counter goes out by itself; 0 when none is lit.
int32_t countersTicksUntilChange();
void countersForgetWidgets();
// Makes the 20 panel pictures and clears the 6 counters that have none.
void countersBuildWidgets(xoguiList* list);

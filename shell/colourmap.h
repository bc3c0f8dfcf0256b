// The recolour map (row = recolour mode, column = palette index), the
// translucency table of the carried object and the marching-ants outline.
#pragma once
#include <allegro.h>

#include <cstdint>

extern COLOR_MAP displayRecolourMap;
extern COLOR_MAP displayTransTable;

// Recolour modes with a meaning of their own.
constexpr int32_t RECOLOUR_CYCLE_FIRST = 64;
constexpr int32_t RECOLOUR_CYCLE_LAST = 71;
constexpr int32_t RECOLOUR_SOLID_SHADOW = 251;
constexpr int32_t RECOLOUR_SHADOW_MARK = 252;
constexpr int32_t RECOLOUR_TRANSLUCENT_SHADOW = 255;

// The palette index that a mode draws for an index (before nearest-colour
// matching), and the colour the map is built from.
int32_t colourMapTargetIndex(int32_t mode, int32_t index);
void colourMapBlender(const PALETTE pal, int mode, int index, RGB* out);

// Entries 248-254 become 240-246 darkened by DISPLAY translucentshadowtranslucency.
void colourMapApplyShadowEntries(RGB* pal);
// The shadow entries, then the map itself, made the library's color_map.
void displayRebuildRecolourMap(RGB* pal);

bool colourMapIsIdentityMode(int32_t mode);
uint8_t colourMapRecolourIndex(int32_t index, int32_t mode);

void displayDrawRecoloured(BITMAP* sprite, BITMAP* dest, int32_t mode, int32_t x, int32_t y, int32_t width,
                           int32_t height, BITMAP* scratch, int32_t direct);
void displayBuildTransTable(const RGB* pal, int32_t alpha);
// The table is built when it is first needed (or ensured).
void displayRequestTransTable(const RGB* pal, int32_t alpha);
void displayEnsureTransTable();
void displayDrawCarriedObject(BITMAP* dest, BITMAP* sprite, int32_t x, int32_t y, int32_t blended);

// Marching ants: a dotted outline whose colours travel along it.
extern int32_t marchingAntsPhase;  // 16.16, 0 <= phase < 8.0
extern const uint8_t marchingAntsColourRows[2][8];

void marchingAntsAdvance(int32_t ticks);
void marchingAntsDrawOutline(BITMAP* dest, int32_t x, int32_t y, int32_t width, int32_t height, int32_t visibleLeft,
                             int32_t visibleRight, int32_t visibleTop, int32_t visibleBottom, int32_t row);
void marchingAntsDot(int32_t* counter, BITMAP* dest, int32_t x, int32_t y, int32_t row);
int32_t marchingAntsStep(int32_t counter);
int32_t marchingAntsStepBy(int32_t counter, int32_t n);
int32_t marchingAntsAddPhase(int32_t phase, int32_t n);

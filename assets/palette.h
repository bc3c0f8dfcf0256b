// The game palette (pkglobal.dat object 0), shared by every generator that
// draws in it. Components are Allegro's 6-bit values (0-63).
//
// Layout: index 0 is the mask colour (transparent in masked drawing whatever
// its colour) and black, so what is copied opaque shows black there; 1-15
// single named colours, then ramps of eight: +0 is the lightest shade, +7 the
// darkest, so a picture drawn in one ramp can be moved onto any other ramp by
// a recolour mode.
//
// Recolourable ranges (the recolour map moves one ramp onto another):
//   PAL_PIPE (88)        neutral pipes; moved onto the tile-type colours
//                        (176, 184, 192), the indicator colours (96, 24, 16),
//                        their lit versions (208, 216, 200, 112) and the
//                        editor corner marks (136, 128).
//   PAL_GREEN (96)       green eggs, keys, nests and incubators: recolour modes
//                        9, 10, 11 move it onto PAL_RED, PAL_BLUE, PAL_YELLOW,
//                        mode 12 onto PAL_EGGSHELL (neutral).
//   PAL_VIOLET (104)     spacewarps; moved onto 168, 144, 120.
//   PAL_BROWN (72), PAL_EGGSHELL (152)   separator gates (fowl and egg).
//   PAL_PINK (32)        random splitter; moved onto 64 (clockwise), 56.
//   PAL_YELLOW (56)      splitter arrows; lit onto PAL_LIGHT (160).
//   PAL_WOOD (240-246)   the board texture; 248-254 are its shadows, rewritten
//                        at run time as 240-246 darkened by the shadow setting.
//   255                  the translucent-shadow mark: a picture drawn in mode
//                        252 becomes all 255, which darkens what lies below.
#pragma once
#include <allegro.h>

enum PalIndex : int {
    PAL_TRANSPARENT = 0,
    PAL_WHITE = 1,
    PAL_RED_PURE = 2,
    PAL_CYAN = 3,
    PAL_BLACK = 4,
    PAL_GREEN_PURE = 5,
    PAL_BLUE_PURE = 6,
    PAL_YELLOW_PURE = 7,
    PAL_ORANGE = 8,
    PAL_ORANGE_LIGHT = 9,
    PAL_RED_BRIGHT = 10,
    PAL_ORANGE_DARK = 11,
    PAL_ROSE = 12,
    PAL_PLUM = 13,
    PAL_LIME_PURE = 14,
    PAL_NAVY = 15,

    // Ramps of eight, lightest first.
    PAL_RED = 16,        // red eggs, error boxes
    PAL_AQUA = 24,       // pipe indicator
    PAL_PINK = 32,       // pink to purple: 33 pink, 36 magenta, 37 purple
    PAL_FOREST = 40,     // dark greens
    PAL_BLUE = 48,       // blue eggs
    PAL_YELLOW = 56,     // yellow eggs, radioactive
    PAL_AMBER = 64,      // nests, clockwise splitter
    PAL_BROWN = 72,      // fowl gate, wood-dark details
    PAL_CORAL = 80,      // super fowl, pocklet gate
    PAL_PIPE = 88,       // neutral steel of every pipe
    PAL_GREEN = 96,      // green eggs, keys, incubators
    PAL_VIOLET = 104,    // spacewarp
    PAL_GLOW = 112,      // lit pipe without indicator
    PAL_SKY = 120,       // spacewarp 4
    PAL_GREY = 128,      // sixteen greys, 128 lightest to 143 darkest
    PAL_GOLD = 144,      // spacewarp 3
    PAL_EGGSHELL = 152,  // neutral eggs, egg gate
    PAL_LIGHT = 160,     // lit splitter arrow, 162 off-white
    PAL_LIME = 168,      // super-radioactive, spacewarp 2
    PAL_COPPER = 176,    // tile-type 1
    PAL_COBALT = 184,    // tile-type 2
    PAL_JADE = 192,      // tile-type 3
    PAL_RED_LIT = 200,
    PAL_GREEN_LIT = 208,
    PAL_AQUA_LIT = 216,
    PAL_NIGHT = 224,  // dark blue backgrounds
    PAL_PEACH = 232,  // skin and beaks
    PAL_WOOD = 240,   // seven board shades 240-246
    PAL_SPARE = 247,
    PAL_WOOD_SHADOW = 248,  // 248-254
    PAL_SHADOW_MARK = 255,
};

// Shades inside a ramp.
enum PalShade : int {
    SHADE_HIGHLIGHT = 0,
    SHADE_LIGHT = 1,
    SHADE_BRIGHT = 2,
    SHADE_MID = 3,
    SHADE_MIDDARK = 4,
    SHADE_DARK = 5,
    SHADE_DEEP = 6,
    SHADE_DARKEST = 7,
};

inline int palShade(int ramp, int shade) { return ramp + shade; }

// Handy names for the artists.
constexpr int PAL_PIPE_LIGHT = PAL_PIPE + SHADE_LIGHT;
constexpr int PAL_PIPE_MID = PAL_PIPE + SHADE_MID;
constexpr int PAL_PIPE_DARK = PAL_PIPE + SHADE_DARK;
constexpr int PAL_PIPE_EDGE = PAL_PIPE + SHADE_DARKEST;
constexpr int PAL_GREY_LIGHTVERY = 129;
constexpr int PAL_GREY_LIGHT = 131;
constexpr int PAL_GREY_MEDIUM = 134;
constexpr int PAL_GREY_DARK = 137;
constexpr int PAL_GREY_DARKVERY = 139;
constexpr int PAL_OFFWHITE = 162;
constexpr int PAL_SHADOW_SOLID = PAL_BROWN + SHADE_DARK;  // 77

// Fills the 256 entries of the game palette, shadows at half strength.
void palMakeGame(PALETTE out);

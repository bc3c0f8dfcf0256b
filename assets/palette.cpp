// The game palette: single colours, ramps of eight and the board wood.
#include "assets/palette.h"

namespace {

struct Rgb {
    int r, g, b;
};

void set(PALETTE p, int i, Rgb c) {
    p[i].r = static_cast<unsigned char>(c.r);
    p[i].g = static_cast<unsigned char>(c.g);
    p[i].b = static_cast<unsigned char>(c.b);
    p[i].filler = 0;
}

int lerp(int a, int b, int t, int n) { return a + ((b - a) * t + (b > a ? n / 2 : -n / 2)) / n; }

Rgb mix(Rgb a, Rgb b, int t, int n) { return {lerp(a.r, b.r, t, n), lerp(a.g, b.g, t, n), lerp(a.b, b.b, t, n)}; }

// A ramp: highlight at +0, the pure colour at +3, the deepest shade at +7.
struct Ramp {
    int start;
    Rgb highlight, pure, deepest;
};

const Ramp RAMPS[] = {
    {PAL_RED, {63, 44, 40}, {54, 10, 8}, {18, 2, 2}},         {PAL_AQUA, {44, 63, 62}, {6, 50, 52}, {1, 16, 20}},
    {PAL_FOREST, {40, 56, 36}, {12, 38, 14}, {2, 12, 4}},     {PAL_BLUE, {46, 52, 63}, {12, 24, 58}, {3, 5, 22}},
    {PAL_YELLOW, {63, 63, 44}, {62, 54, 6}, {26, 18, 1}},     {PAL_AMBER, {63, 52, 34}, {60, 34, 4}, {24, 10, 1}},
    {PAL_BROWN, {54, 42, 30}, {38, 24, 12}, {12, 6, 2}},      {PAL_CORAL, {63, 46, 42}, {62, 26, 22}, {28, 6, 8}},
    {PAL_PIPE, {56, 58, 62}, {36, 39, 45}, {9, 10, 15}},      {PAL_GREEN, {46, 63, 40}, {16, 54, 10}, {3, 18, 2}},
    {PAL_VIOLET, {52, 44, 63}, {32, 16, 58}, {10, 3, 22}},    {PAL_GLOW, {62, 63, 63}, {52, 58, 63}, {26, 34, 44}},
    {PAL_SKY, {44, 56, 63}, {16, 40, 60}, {2, 12, 26}},       {PAL_GOLD, {62, 56, 36}, {52, 40, 10}, {20, 13, 3}},
    {PAL_EGGSHELL, {63, 62, 56}, {56, 50, 38}, {26, 21, 14}}, {PAL_LIGHT, {63, 63, 60}, {61, 58, 44}, {46, 36, 10}},
    {PAL_LIME, {54, 63, 36}, {40, 60, 6}, {14, 24, 1}},       {PAL_COPPER, {63, 50, 38}, {50, 26, 12}, {18, 7, 3}},
    {PAL_COBALT, {42, 48, 63}, {18, 28, 52}, {4, 7, 20}},     {PAL_JADE, {42, 63, 52}, {10, 46, 32}, {2, 16, 11}},
    {PAL_RED_LIT, {63, 54, 50}, {63, 26, 22}, {36, 8, 6}},    {PAL_GREEN_LIT, {54, 63, 50}, {32, 63, 26}, {10, 34, 6}},
    {PAL_AQUA_LIT, {54, 63, 63}, {24, 63, 62}, {6, 34, 36}},  {PAL_NIGHT, {28, 32, 48}, {12, 15, 32}, {3, 4, 12}},
    {PAL_PEACH, {63, 56, 48}, {58, 42, 30}, {30, 18, 12}},
};

// Pink into magenta and purple: 33 pink, 36 magenta, 37 purple.
const Rgb PINK_RAMP[8] = {
    {63, 48, 56}, {63, 32, 46}, {60, 24, 44}, {56, 16, 48}, {52, 8, 52}, {38, 10, 54}, {26, 5, 38}, {15, 2, 24},
};

// The board: warm planks, light to dark.
const Rgb WOOD[7] = {
    {50, 36, 21}, {46, 32, 18}, {42, 29, 16}, {38, 26, 14}, {34, 23, 12}, {30, 20, 10}, {26, 17, 8},
};

const Rgb SINGLES[16] = {
    {0, 0, 0},     // 0 the mask colour; black where a picture is copied opaque
    {63, 63, 63},  // 1 white
    {58, 6, 4},    // 2 red
    {8, 58, 60},   // 3 cyan
    {0, 0, 0},     // 4 black
    {10, 50, 8},   // 5 green
    {8, 18, 60},   // 6 blue
    {63, 60, 10},  // 7 yellow
    {63, 38, 2},   // 8 orange
    {63, 48, 20},  // 9 light orange
    {63, 20, 16},  // 10 bright red
    {44, 22, 2},   // 11 dark orange
    {63, 40, 44},  // 12 rose
    {34, 4, 26},   // 13 plum
    {36, 63, 8},   // 14 lime
    {4, 6, 30},    // 15 navy
};

}  // namespace

void palMakeGame(PALETTE out) {
    for (int i = 0; i < 16; ++i) set(out, i, SINGLES[i]);
    for (const Ramp& r : RAMPS) {
        for (int s = 0; s <= 3; ++s) set(out, r.start + s, mix(r.highlight, r.pure, s, 3));
        for (int s = 4; s <= 7; ++s) set(out, r.start + s, mix(r.pure, r.deepest, s - 3, 4));
    }
    for (int i = 0; i < 8; ++i) set(out, PAL_PINK + i, PINK_RAMP[i]);
    // Sixteen greys from near white to near black.
    for (int i = 0; i < 16; ++i) {
        int v = 60 - (i * 56 + 7) / 15;
        set(out, PAL_GREY + i, {v, v, v + (i & 1)});
    }
    for (int i = 0; i < 7; ++i) {
        set(out, PAL_WOOD + i, WOOD[i]);
        set(out, PAL_WOOD_SHADOW + i, {WOOD[i].r * 128 >> 8, WOOD[i].g * 128 >> 8, WOOD[i].b * 128 >> 8});
    }
    set(out, PAL_SPARE, {20, 40, 20});
    set(out, PAL_SHADOW_MARK, {1, 1, 3});
}

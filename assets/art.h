// Drawing helpers shared by the content generators, so that every datafile
// has the same look: light from the top left, ramps of the game palette.
#pragma once
#include <allegro.h>

#include <cstdint>

// Filled box in ramp shade 3 with a light top-left and a dark bottom-right edge.
void artShadedRect(BITMAP* bmp, int x, int y, int w, int h, int ramp);

// Nested rings: top and left in light, bottom and right in dark.
void artBevel(BITMAP* bmp, int x, int y, int w, int h, int light, int dark, int thickness);

// A one-pixel ring of colour around every non-zero pixel of the picture
// (the outside only; pixels already set stay).
void artOutline(BITMAP* bmp, int colour);

// Top-to-bottom gradient through the shades of a ramp, ordered-dithered.
void artGradientV(BITMAP* bmp, int x, int y, int w, int h, int ramp, int fromShade, int toShade);

// A shaded ball or ellipse lit from the top left, in the shades of a ramp.
void artBall(BITMAP* bmp, int cx, int cy, int rx, int ry, int ramp);

// Deterministic random numbers for textures (same output on every build).
struct ArtRandom {
    uint32_t state;
    explicit ArtRandom(uint32_t seed) : state(seed ? seed : 1u) {}
    uint32_t next();
    int below(int n) { return n > 0 ? static_cast<int>(next() % static_cast<uint32_t>(n)) : 0; }
};

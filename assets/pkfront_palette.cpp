// The front-end and interlude palettes.
#include <algorithm>
#include <cmath>

#include "assets/palette.h"
#include "assets/pkfront_art.h"

namespace {

// Each component is clamped to 0..63, the 6-bit range of Allegro palette entries. For example (70,
// -3, 10) is stored as 63, 0, 10.
void set(PALETTE p, int i, int r, int g, int b) {
    p[i].r = static_cast<unsigned char>(std::clamp(r, 0, 63));
    p[i].g = static_cast<unsigned char>(std::clamp(g, 0, 63));
    p[i].b = static_cast<unsigned char>(std::clamp(b, 0, 63));
    p[i].filler = 0;
}

}  // namespace

void frontMakePalette(PALETTE out) {
    // Starts from the game palette, so every index not set below keeps its game colour.
    palMakeGame(out);
    // The front-end GUI: deep blue controls with white text.
    set(out, FRONT_GUI_MEDIUM, 12, 24, 38);
    set(out, FRONT_GUI_DARKVERY, 2, 4, 10);
    set(out, FRONT_GUI_LIGHT, 24, 38, 52);
    set(out, FRONT_GUI_LIGHTVERY, 40, 52, 62);
    set(out, 34, 18, 30, 44);
    set(out, FRONT_GUI_TOOLTIP, 8, 16, 30);
    set(out, 36, 7, 14, 26);
    set(out, FRONT_GUI_DARK, 5, 10, 20);
    set(out, 38, 4, 8, 16);
    set(out, 39, 3, 6, 12);
    // The error style's lighter reds and its body text, readable on red.
    set(out, 9, 63, 46, 40);
    set(out, 13, 63, 30, 26);
    set(out, 6, 63, 63, 40);
    set(out, FRONT_IRIS, 1, 1, 3);
}

void frontMakeInterludePalette(PALETTE out) {
    // Bank 0 is a grey ramp: v = s*63/15 gives 0 for s 0, 33 for s 8 and 63 for s 15.
    for (int s = 0; s < 16; ++s) {
        int v = s * 63 / 15;
        set(out, s, v, v, v);
    }
    for (int bank = 1; bank < 16; ++bank) {
        // Banks 1-15 step round the HSV wheel 0.4 of a sector apart, so hue runs from 0 to 5.6.
        double hue = (bank - 1) * 6.0 / 15.0;
        for (int s = 0; s < 16; ++s) {
            double t = s / 15.0;
            // Value climbs from 0.10 to full near s 12 (t*1.3 = 1.04). Saturation stays 1 up to t
            // 0.7 and then falls to 0.4 at s 15. For s 11: val is about 0.958 and sat about 0.933.
            double val = 0.10 + 0.90 * std::min(1.0, t * 1.3);
            double sat = 1.0 - std::max(0.0, t - 0.7) * 2.0;
            // Standard HSV-to-RGB: the sector picks which channel is full, and f places the hue
            // inside it.
            int sector = static_cast<int>(hue) % 6;
            double f = hue - std::floor(hue);
            double p = val * (1 - sat), q = val * (1 - sat * f), u = val * (1 - sat * (1 - f));
            double r = 0, g = 0, b = 0;
            switch (sector) {
                case 0: r = val, g = u, b = p; break;
                case 1: r = q, g = val, b = p; break;
                case 2: r = p, g = val, b = u; break;
                case 3: r = p, g = q, b = val; break;
                case 4: r = u, g = p, b = val; break;
                default: r = val, g = p, b = q; break;
            }
            set(out, bank * 16 + s, static_cast<int>(r * 63 + 0.5), static_cast<int>(g * 63 + 0.5),
                static_cast<int>(b * 63 + 0.5));
        }
    }
}

// Drawing the squares that show numbers, faces and arrows: incubators,
// counters, splitters, dead ends and exits.
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "game/counters.h"
#include "game/play_rules.h"
#include "level/leveldraw.h"
#include "shell/colourmap.h"
#include "shell/display.h"
#include "shell/settings.h"
#include "xo/xogfx.h"

static bool squareIsLit(const Square* square) { return (square->layers[3].heldWord & SQUARE_LIT) != 0; }

static void drawLayer(const SquareLayer* layer, BITMAP* target, int32_t x, int32_t y) {
    if (levelbackgrounddraw) squareLayerDrawMasked(layer, target, x, y);
    else squareLayerDrawOpaque(layer, target, x, y);
}

static void drawFinish(Square* square, BITMAP* target, int32_t x, int32_t y) {
    squareDrawEdges(square, target, x, y);
    squareDrawSprites(square, SPRITE_LIST_CORNER, target, x, y);
}

// Yields null while no tile definitions are loaded.
static BITMAP* tileEntry(int32_t n) { return tileDefs ? tileDefs[n].bitmap : nullptr; }

static int32_t shakeOffset() {
    // A negative intensity counts as none. Otherwise the offset is spread over -s to s, so for
    // example s = 2 gives rand % 5 - 2, from -2 to 2.
    const int32_t s = shakeintensityincubator > 0 ? shakeintensityincubator : 0;
    return s ? std::rand() % (2 * s + 1) - s : 0;
}

// "%<width>u" or "%<width>X" of a value capped at the room of the digits.
static void formatCapped(char* out, size_t size, uint32_t value, int32_t width) {
    if (showdigitsashex) {
        // The hex cap is 16^width - 1, for example 0xFFF for width 3. Width 8 or more takes the
        // full range, which avoids shifting a 32-bit value by 32 or more.
        uint32_t cap = width >= 8 ? 0xffffffffu : (1u << (4 * width)) - 1;
        std::snprintf(out, size, "%*X", width, value > cap ? cap : value);
    } else {
        // The decimal cap is 10^width - 1, so with width 3 a value of 1234 shows as 999.
        uint32_t cap = 1;
        for (int32_t i = 0; i < width; ++i) cap *= 10;
        --cap;
        std::snprintf(out, size, "%*u", width, value > cap ? cap : value);
    }
}

static void formatCounter(char* out, size_t size, uint32_t value) {
    // Counters always show six zero-padded digits, capped at 0xFFFFFF or 999999.
    if (showdigitsashex) std::snprintf(out, size, "%06X", value > 0xffffffu ? 0xffffffu : value);
    else std::snprintf(out, size, "%06u", value > 999999u ? 999999u : value);
}

// Indicator colours by the recolour mode: the darkness index of the colour
// range while full, the empty one otherwise.
static int32_t indicatorColour(int32_t mode, bool full) {
    // When the scheme's colours are used, the index is taken from the incubator colour range and
    // recoloured through the mode. Otherwise the colours are plain white and black.
    if (incubatorusecolourschemecoloursforindicators) {
        int32_t index = range_incubator_colour_1 + (full ? incubatorpixeldarknessfull : incubatorpixeldarknessempty);
        return colourMapRecolourIndex(index, mode);
    }
    return full ? white : black;
}

void squareDrawIncubator(Square* square, BITMAP* target, int32_t x, int32_t y) {
    const bool duckMode = square->layers[1].tileType == INCUBATOR_MODE_DUCK;
    // A duck-mode incubator always uses mode 12, whatever layer 0's own recolour mode is.
    const int32_t e = duckMode ? 12 : squareLayerRecolourMode(&square->layers[0]);
    const bool lit = squareIsLit(square);
    // Any non-zero low byte in layer 2's tile type makes the incubator shake, and the same jitter
    // is applied to both its pictures.
    const bool shaking = (square->layers[2].tileType & 0xff) != 0;
    const Sprite* hatching = square->layers[0].heldSprite;
    const int32_t f = squareIncubatorFaceFrame(square);
    int32_t sx = 0, sy = 0;
    if (shaking) {
        sx = shakeOffset();
        sy = shakeOffset();
    }
    drawLayer(&square->layers[0], target, x, y);
    tileDrawMaskedOffset(tileEntry(duckMode ? INCUBATOR_MODE_DUCK : INCUBATOR_MODE_POCKLET), target, x, y, sx, sy, e);
    if (hatching || lit) {
        const int32_t sad = duckMode || (sadincubatorfacesfordestroy && shaking) ? 1 : 0;
        // The face picture index is 24 for sad, plus 12 for lit, plus the face frame. For example,
        // sad, lit and frame 3 gives 39, which is drawn only if it is below TILE_ANIM_COUNT.
        const int32_t picture = 24 * sad + 12 * (lit ? 1 : 0) + f;
        if (picture >= 0 && picture < TILE_ANIM_COUNT)
            tileDrawMaskedOffset(tileAnimBitmaps[picture], target, x, y, sx, sy, e);
    }
    squareDrawSprites(square, 0, target, x, y);
    drawFinish(square, target, x, y);
    // The cover tile goes over the sprites and edges, and it does not shake.
    tileDrawMasked(tileEntry(167), target, x, y, squareLayerRecolourMode(&square->layers[0]));

    const uint32_t count = static_cast<uint32_t>(square->layers[2].heldWord);
    const int32_t c = indicatorColour(e, count > 0);
    char text[16];
    formatCapped(text, sizeof text, count, 3);
    if (displayFontSmall)
        textprintf_ex(target, displayFontSmall, x + incubatorsquaretextcoord.x, y + incubatorsquaretextcoord.y, c, -1,
                      "%s", text);
    // A level maximum of zero is read as one to avoid dividing by zero.
    const uint32_t most = gameLevel && gameLevel->maxIncubatorEggs ? gameLevel->maxIncubatorEggs : 1;
    // The count, capped at the maximum, is scaled to at most 16 pixels. For example, a maximum of
    // 8 with 3 eggs gives a 6-pixel bar, while 10 eggs gives the full 16.
    int32_t length = static_cast<int32_t>((count > most ? most : count) * 16 / most);
    if (length > 0) {
        if (displayincubatorfullnessindicatorvertically) {
            const int32_t lx = x + incubatorsquarefullnessbarcoord1, ly = y + incubatorsquarefullnessbarcoord2start;
            vline(target, lx, ly, ly + length - 1, c);
        } else {
            const int32_t ly = y + incubatorsquarefullnessbarcoord1, lx = x + incubatorsquarefullnessbarcoord2start;
            hline(target, lx, ly, lx + length - 1, c);
        }
    }
}

void squareDrawCounter(Square* square, BITMAP* target, int32_t x, int32_t y) {
    drawLayer(&square->layers[0], target, x, y);
    squareDrawSprites(square, 0, target, x, y);
    drawFinish(square, target, x, y);
    if (!displayFontSmall) return;
    // The low two bits of the tile type pick the layout. Types 0 and 1 show three numbers, the
    // third being the sum of the first two; type 2 shows four and type 3 shows five. All five
    // values are read in every layout.
    const int32_t type = square->layers[0].tileType & 3;
    int32_t values[5], colours[5], n;
    const uint32_t* ys;
    for (int32_t i = 0; i < 5; ++i) values[i] = static_cast<int32_t>(squareCounterValue(square, i));
    if (type <= 1) {
        n = 3;
        ys = countersquare3numbersnumberys;
        values[2] = values[0] + values[1];
        colours[0] = type == 0 ? colourtilecountertextpockletthingscount : colourtilecountertextfowlcount;
        colours[1] = type == 0 ? colourtilecountertextduckthingscount : colourtilecountertexteggcount;
        colours[2] = colourtilecountertextcounttotal;
    } else if (type == 2) {
        n = 4;
        ys = countersquare4numbersnumberys;
        colours[0] = colourtilecountertextnormalfowlcount;
        colours[1] = colourtilecountertextsupercount;
        colours[2] = colourtilecountertextradioactivecount;
        colours[3] = colourtilecountertextsuperandradioactivecount;
    } else {
        n = 5;
        ys = countersquare5numbersnumberys;
        colours[0] = colourtilecountertexteggcolour1count;
        colours[1] = colourtilecountertexteggcolour2count;
        colours[2] = colourtilecountertexteggcolour3count;
        colours[3] = colourtilecountertexteggcolour4count;
        colours[4] = colourtilecountertexteggcolourneutralcount;
    }
    char text[16];
    for (int32_t i = 0; i < n; ++i) {
        formatCounter(text, sizeof text, static_cast<uint32_t>(values[i]));
        xoDrawOutlinedText(target, text, displayFontSmall, x + countersquarenumberx, y + static_cast<int32_t>(ys[i]),
                           colours[i], black, -1);
    }
}

void squareDrawSplitter(Square* square, BITMAP* target, int32_t x, int32_t y) {
    drawLayer(&square->layers[0], target, x, y);
    // A setting decides whether the sprites go under the arrow (drawn here) or over it (drawn at
    // the end).
    if (showsplitterarrowontopofsprites) squareDrawSprites(square, 0, target, x, y);
    const Obstacle o = square->obstacle;
    if (obstacleFamily(o) != OBSTACLE_FAMILY_NONE) {
        BITMAP* arrow = tileObstaclePicture(o);
        if (arrow) {
            if (squareIsLit(square)) tileDrawRecolouredSized(arrow, target, 30, x + 12, y + 12, -1);
            else draw_sprite(target, arrow, x + 12, y + 12);
        }
    }
    squareMarkDrawn(square);
    // The splitter's cover tile lies over the arrow, whichever order the sprites take.
    tileDrawMasked(tileEntry(168), target, x, y, squareLayerRecolourMode(&square->layers[0]));
    if (!showsplitterarrowontopofsprites) squareDrawSprites(square, 0, target, x, y);
    drawFinish(square, target, x, y);
}

void squareDrawDeadEnd(Square* square, BITMAP* target, int32_t x, int32_t y) {
    const bool lit = squareIsLit(square);
    if (lit) tileDrawRecoloured(squareLayerPicture(&square->layers[0]), target, 35, x, y, levelbackgrounddraw ? -1 : 0);
    else if (squareLayerPicture(&square->layers[0]))
        masked_blit(squareLayerPicture(&square->layers[0]), target, 0, 0, x, y, 32, 32);
    squareMarkDrawn(square);
    squareDrawSprites(square, 0, target, x, y);
    int32_t sx = 0, sy = 0;
    if (lit) {
        sx = shakeOffset();
        sy = shakeOffset();
    }
    // The cover jitters only while the dead end is lit, and the picture under it stays still.
    if (BITMAP* cover = tileEntry(169)) masked_blit(cover, target, 0, 0, x + sx, y + sy, 32, 32);
    drawFinish(square, target, x, y);
}

void squareDrawExit(Square* square, BITMAP* target, int32_t x, int32_t y) {
    const int32_t e = squareLayerRecolourMode(&square->layers[0]);
    const int32_t colour = square->layers[0].tileType & 3;
    // gameKeyLocks is indexed by the exit's colour from the tile type's low two bits. A positive
    // count shows the lock picture.
    const int32_t k = gameKeyLocks[colour];
    drawLayer(&square->layers[0], target, x, y);
    char text[16];
    if (displayFontSmall) {
        const uint32_t needed = stillNeededGet(COUNTER_SIDE_POCKLETS);
        const uint32_t circulating = counterGet(COUNTER_SIDE_POCKLETS, COUNTER_FOWL);
        const int32_t tone = squareIsLit(square) ? colourtileexittiletextflash : colourtileexittiletext;
        formatCapped(text, sizeof text, needed, 4);
        // Once the circulating pocklets match or exceed the count still needed, the needed number
        // is drawn with its fill and outline colours swapped.
        if (circulating < needed)
            xoDrawOutlinedText(target, text, displayFontSmall, x + exitsquaretextcoord.x, y + exitsquaretextcoord.y,
                               tone, black, -1);
        else
            xoDrawOutlinedText(target, text, displayFontSmall, x + exitsquaretextcoord.x, y + exitsquaretextcoord.y,
                               black, tone, -1);
    }
    squareMarkDrawn(square);
    squareDrawSprites(square, 0, target, x, y);
    if (k > 0) tileDrawMasked(tileEntry(170), target, x, y, e);
    if (displayFontSmall) {
        // The magnitude is negated in 64 bits, so even the most negative 32-bit count has a
        // positive value.
        const uint32_t magnitude = k < 0 ? static_cast<uint32_t>(-static_cast<int64_t>(k)) : static_cast<uint32_t>(k);
        formatCapped(text, sizeof text, magnitude, 3);
        const xoVec at = k > 0 ? exitsquarenumkeyslockedtextcoord : exitsquarenumkeysunlockedtextcoord;
        int32_t fore = indicatorColour(e, true), back = indicatorColour(e, false);
        if (!incubatorusecolourschemecoloursforindicators) {
            fore = white;
            back = black;
        }
        // For zero or negative counts the two colours trade places, setting an unlocked number
        // apart from a locked one.
        if (k <= 0) std::swap(fore, back);
        xoDrawOutlinedText(target, text, displayFontSmall, x + at.x, y + at.y, fore, back, -1);
    }
    drawFinish(square, target, x, y);
}

// The overview map drawn a row at a time against one drawn a pixel at a
// time, over level sizes, start views, marks, recolours and bitmaps.
#include <allegro.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "level/leveldraw.h"
#include "level/level.h"
#include "shell/colourmap.h"
#include "shell/globaldata.h"
#include "shell/settings.h"
#include "level/tiles.h"
#include "tests/support/allegro_env.h"
#include "tests/support/level_builder.h"

namespace {

// The map as it was drawn before rows: every square by putpixel.
void referenceOverview(BITMAP* bitmap, const Level* level, int32_t complete) {
    // The bitmap is cleared first, so a level with no size or rows leaves it blank, and empty
    // squares stay at the cleared colour.
    clear_bitmap(bitmap);
    int64_t width = level->width, height = level->height;
    if (width < 1 || height < 1 || !level->rows) return;
    auto clamp = [](int64_t v, int64_t high) { return v < 0 ? 0 : (v > high ? high : v); };
    // The start view is in pixels, and +16 then /32 rounds it to the nearest 32-pixel square: 40 ×
    // 32 + 15 gives 40, and 40 × 32 + 16 gives 41. It is widened to 64 bits so extreme views
    // cannot overflow, then clamped into the level.
    int64_t firstColumn = clamp((static_cast<int64_t>(level->startViewX) + 16) / 32, width - 1);
    int64_t firstRow = clamp((static_cast<int64_t>(level->startViewY) + 16) / 32, height - 1);
    // The frame takes 2 pixels, so at most bitmap->w - 2 columns show, limited to the squares
    // left. A 1-pixel map gives 0, not -1.
    int64_t columns = std::max<int64_t>(0, std::min<int64_t>(bitmap->w - 2, width - firstColumn));
    int64_t rows = std::max<int64_t>(0, std::min<int64_t>(bitmap->h - 2, height - firstRow));
    int range = complete ? range_incubator_colour_1 : range_incubator_colour_2;
    // A side of the frame uses offset 5 where the view reaches the level's edge and 3 where more
    // level lies beyond. The colours come from the incubator range chosen by completeness.
    int left = range + (firstColumn == 0 ? 5 : 3), right = range + (firstColumn + columns == width ? 5 : 3);
    int top = range + (firstRow == 0 ? 5 : 3), bottom = range + (firstRow + rows == height ? 5 : 3);
    // x2 and y2 are the right and bottom frame lines. On a map too small for them, putpixel clips
    // what falls outside.
    int x2 = static_cast<int>(columns) + 1, y2 = static_cast<int>(rows) + 1;
    for (int y = 0; y <= y2; ++y) {
        putpixel(bitmap, 0, y, left);
        putpixel(bitmap, x2, y, right);
    }
    for (int x = 0; x <= x2; ++x) {
        putpixel(bitmap, x, 0, top);
        putpixel(bitmap, x, y2, bottom);
    }
    // Each corner averages the colours of its two sides.
    putpixel(bitmap, 0, 0, (left + top) >> 1);
    putpixel(bitmap, x2, 0, (right + top) >> 1);
    putpixel(bitmap, 0, y2, (left + bottom) >> 1);
    putpixel(bitmap, x2, y2, (right + bottom) >> 1);
    for (int j = 0; j < rows; ++j)
        for (int i = 0; i < columns; ++i) {
            Square* s = &level->rows[firstRow + j][firstColumn + i];
            SquareLayer* layer = squareTopLayer(s);
            // Only the top layer of each square gives its colour.
            if (layer) putpixel(bitmap, 1 + i, 1 + j, squareLayerOverviewColour(layer));
        }
}

// The first pixel where two bitmaps of one size differ, or "".
std::string firstDifference(BITMAP* a, BITMAP* b) {
    // Bitmaps are scanned row by row, and the report gives a's value "for" b's at the first
    // mismatch.
    for (int y = 0; y < a->h; ++y)
        for (int x = 0; x < a->w; ++x)
            if (getpixel(a, x, y) != getpixel(b, x, y))
                return "(" + std::to_string(x) + "," + std::to_string(y) + "): " + std::to_string(getpixel(a, x, y)) +
                       " for " + std::to_string(getpixel(b, x, y));
    return "";
}

// Squares of every family's first kinds in all layers, of every tile-type,
// with empty squares between. A complete one has a tap joined to an exit
// along every other row, dead ends scattered on the rows between.
Level* patternLevel(uint32_t width, uint32_t height, bool complete) {
    Level* level = pkTestLevel(width, height);
    if (!level) return nullptr;
    std::vector<TileKind> kinds;
    // Takes the first three kinds of each family from pipes up to, but not including, pictures,
    // skipping missing and unused kinds.
    for (int32_t f = TILE_FAMILY_PIPE; f < TILE_FAMILY_PICTURE; ++f)
        for (int32_t i = 0; i < 3; ++i) {
            TileKind k = tileFamilyKind(static_cast<TileFamilyId>(f), i);
            if (k != TILE_KIND_NONE && tileKindFamily(k) != TILE_FAMILY_UNUSED) kinds.push_back(k);
        }
    // The seed depends on the size, so each shape gets its own pattern, the same one every run.
    uint32_t seed = width * 131u + height;
    for (uint32_t r = 0; r < height; ++r)
        for (uint32_t c = 0; c < width; ++c)
            for (int32_t layer = 0; layer < SQUARE_LAYER_COUNT; ++layer) {
                seed = seed * 1103515245u + 12345u;
                // About two layer slots in three are skipped, so squares range from empty to full.
                if ((seed >> 16) % 3) continue;
                pkTestPut(level, c, r, layer, kinds[(seed >> 8) % kinds.size()], static_cast<int32_t>((seed >> 4) % 4));
            }
    if (complete) {
        // A complete level is cleared again. Even rows get a tap, pipes and an exit, and odd rows
        // get a dead end every third column; (r + c) % 4 varies the tile-type.
        gridClearRect(level->rows, 0, 0, static_cast<int32_t>(width), static_cast<int32_t>(height));
        for (uint32_t r = 0; r < height; ++r)
            for (uint32_t c = 0; c < width; ++c) {
                const int32_t type = static_cast<int32_t>((r + c) % 4);
                if (r % 2) {
                    if (c % 3 == 0) pkTestPut(level, c, r, 0, TILE_DEAD_END, type);
                    continue;
                }
                pkTestPut(level, c, r, 0,
                          c == 0           ? TILE_POCKLET_TAP
                          : c + 1 == width ? TILE_EXIT
                                           : TILE_PIPE_LEFT_RIGHT,
                          type);
            }
    }
    return level;
}

// mapW and mapH give the bitmap size, in pixels, at the given colour depth.
struct OverviewCase {
    const char* what;
    uint32_t width, height;  // squares
    int32_t viewX, viewY;    // pixels
    int mapW, mapH, depth;
    bool complete;
};

// With a 22 by 15 map the inside is 20 by 13. A view at column 108 on a 128-wide level reaches the
// edge exactly, while 109 shows 19 columns with the right side at the level's edge.
const OverviewCase CASES[] = {
    {"smaller than the icon", 5, 4, 0, 0, 22, 15, 8, false},
    {"smaller, complete", 6, 3, 0, 0, 22, 15, 8, true},
    {"the icon's size", 20, 13, 0, 0, 22, 15, 8, false},
    {"larger", 128, 128, 0, 0, 22, 15, 8, false},
    {"larger, complete", 128, 128, 0, 0, 22, 15, 8, true},
    {"larger, inside", 128, 128, 40 * 32, 50 * 32 + 15, 22, 15, 8, false},
    {"rounded to the next square", 128, 128, 40 * 32 + 16, 50 * 32 + 16, 22, 15, 8, false},
    {"at the right and bottom edges", 128, 128, 108 * 32, 115 * 32, 22, 15, 8, false},
    {"past the edges by one", 128, 128, 109 * 32, 116 * 32, 22, 15, 8, true},
    {"the last square", 128, 128, 127 * 32, 127 * 32, 22, 15, 8, false},
    {"far beyond", 128, 128, 1 << 20, 1 << 20, 22, 15, 8, false},
    {"negative", 128, 128, -5000, -5000, 22, 15, 8, false},
    {"unset", 128, 128, LEVEL_UNSET_VIEW, LEVEL_UNSET_VIEW, 22, 15, 8, false},
    {"least", 40, 30, INT_MIN, INT_MIN, 22, 15, 8, false},
    {"one square", 1, 1, 0, 0, 22, 15, 8, false},
    {"one row", 128, 1, 3 * 32, 0, 22, 15, 8, false},
    {"a map with no inside", 10, 10, 0, 0, 2, 2, 8, false},
    {"a map of one pixel", 10, 10, 0, 0, 1, 1, 8, false},
    {"a wide map", 60, 4, 0, 0, 40, 5, 8, true},
    {"15-bit", 128, 128, 30 * 32, 20 * 32, 22, 15, 15, false},
    {"16-bit", 5, 4, 0, 0, 22, 15, 16, false},
    {"16-bit larger", 128, 128, 108 * 32, 0, 22, 15, 16, true},
    {"24-bit", 128, 128, 0, 115 * 32, 22, 15, 24, false},
    {"32-bit", 20, 13, 0, 0, 22, 15, 32, true},
    {"32-bit larger", 128, 128, 64 * 32, 64 * 32, 22, 15, 32, false},
};

class OverviewTest : public ::testing::Test {
protected:
    // Runs once for all cases: the tiles and the recolour map from the datafile palette are built
    // before any map is drawn.
    static void SetUpTestSuite() {
        pkTestStartAllegro();
        settingsRestoreDefaults();
        ASSERT_EQ(globalDataLoad(), XO_OK);
        ASSERT_EQ(tilesInit(), XO_OK);
        PALETTE palette;
        std::memcpy(palette, globalDataFile[GLOBALDATA_PALETTE].dat, sizeof(PALETTE));
        displayRebuildRecolourMap(palette);
    }
    static void TearDownTestSuite() {
        tilesShutdown();
        globalDataUnload();
    }

    // The map drawn both ways into bitmaps filled alike first; the new one
    // through draw, with the level's own mark and with each mark given.
    void expectSame(const OverviewCase& c, BITMAP* drawn, BITMAP* reference, BITMAP* drawnTarget,
                    BITMAP* referenceTarget) {
        // patternLevel is asked for the completeness the case names, and the assertion checks it,
        // since the frame colours depend on it.
        Level* level = patternLevel(c.width, c.height, c.complete);
        ASSERT_NE(level, nullptr) << c.what;
        level->startViewX = c.viewX;
        level->startViewY = c.viewY;
        ASSERT_EQ(levelIsComplete(level) != 0, c.complete) << c.what;
        for (int32_t mark : {2, -1, 0}) {
            // Both whole bitmaps are filled with 77, so a pixel drawn outside a sub-bitmap target
            // shows as a difference.
            clear_to_color(drawn, 77);
            clear_to_color(reference, 77);
            if (mark == 2) levelDrawOverview(drawnTarget, level);
            else levelDrawOverviewMarked(drawnTarget, level, mark);
            // Mark 2 stands for the level's own mark, which levelDrawOverview takes from
            // levelIsComplete, so the reference is given that value.
            referenceOverview(referenceTarget, level, mark == 2 ? levelIsComplete(level) : mark);
            EXPECT_EQ(firstDifference(drawn, reference), "") << c.what << ", mark " << mark;
        }
        levelFree(level);
    }
};

}  // namespace

TEST_F(OverviewTest, RowsDrawWhatPixelsDrew) {
    for (const OverviewCase& c : CASES) {
        // Each case gets a new pair of bitmaps at its own depth.
        BITMAP* drawn = create_bitmap_ex(c.depth, c.mapW, c.mapH);
        BITMAP* reference = create_bitmap_ex(c.depth, c.mapW, c.mapH);
        ASSERT_TRUE(drawn && reference) << c.what;
        expectSame(c, drawn, reference, drawn, reference);
        destroy_bitmap(drawn);
        destroy_bitmap(reference);
    }
}

// A map inside a larger bitmap (its rows start further on) and a map whose
// clipping leaves out part of it draw no pixel outside.
TEST_F(OverviewTest, SubBitmapsAndClippingAreKept) {
    const OverviewCase larger = {"larger", 128, 128, 30 * 32, 20 * 32, 22, 15, 8, false};
    const OverviewCase smaller = {"smaller", 5, 4, 0, 0, 22, 15, 8, true};
    for (int depth : {8, 16}) {
        for (const OverviewCase& c : {larger, smaller}) {
            SCOPED_TRACE(std::string(c.what) + " at depth " + std::to_string(depth));
            BITMAP* drawn = create_bitmap_ex(depth, 40, 30);
            BITMAP* reference = create_bitmap_ex(depth, 40, 30);
            // A 22 by 15 map sits at (7, 5) inside a 40 by 30 bitmap, so its rows start part of
            // the way along the parent's rows.
            BITMAP* drawnMap = create_sub_bitmap(drawn, 7, 5, 22, 15);
            BITMAP* referenceMap = create_sub_bitmap(reference, 7, 5, 22, 15);
            ASSERT_TRUE(drawnMap && referenceMap);
            expectSame(c, drawn, reference, drawnMap, referenceMap);
            // Clipped to a part of the inside, and to a part of the frame.
            const int clips[2][4] = {{4, 3, 12, 9}, {0, 0, 0, 14}};
            for (const auto& clip : clips) {
                set_clip_rect(drawnMap, clip[0], clip[1], clip[2], clip[3]);
                set_clip_rect(referenceMap, clip[0], clip[1], clip[2], clip[3]);
                expectSame(c, drawn, reference, drawnMap, referenceMap);
            }
            // Clipping turned off: the map is drawn whole as before.
            set_clip_state(drawnMap, 0);
            set_clip_state(referenceMap, 0);
            expectSame(c, drawn, reference, drawnMap, referenceMap);
            destroy_bitmap(drawnMap);
            destroy_bitmap(referenceMap);
            destroy_bitmap(drawn);
            destroy_bitmap(reference);
        }
    }
}

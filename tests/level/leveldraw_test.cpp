// Drawing squares and levels: boards, layers, obstacles and shadows.
#include "level/leveldraw.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "game/sprite.h"
#include "level/level.h"
#include "level/levelbitmap.h"
#include "level/levelwindow.h"
#include "level/path.h"
#include "level/redrawgrid.h"
#include "shell/colourmap.h"
#include "shell/display.h"
#include "shell/globaldata.h"
#include "shell/settings.h"
#include "game/spriteanim.h"
#include "level/tiles.h"
#include "tests/support/allegro_env.h"
#include "tests/support/level_builder.h"

namespace {

// Filled once in SetUpTestSuite from the global data. The recolour map is built from it, the
// true-colour blit converts through it and the saved pictures use it.
PALETTE gamePalette;

// The stages drawing needs, started once: global data, tiles, sprites and
// the recolour map.
class LevelDrawTest : public ::testing::Test {
protected:
    // Allegro is started before any data loads, and gamePalette must hold the loaded palette
    // before displayRebuildRecolourMap reads it. Sprites are set up only after the recolour map
    // exists.
    static void SetUpTestSuite() {
        pkTestStartAllegro();
        settingsRestoreDefaults();
        ASSERT_EQ(globalDataLoad(), XO_OK);
        ASSERT_EQ(tilesInit(), XO_OK);
        std::memcpy(gamePalette, globalDataFile[GLOBALDATA_PALETTE].dat, sizeof(PALETTE));
        displayRebuildRecolourMap(gamePalette);
        ASSERT_EQ(spritesInit(), XO_OK);
    }
    // Shuts down in the reverse of the start-up order.
    static void TearDownTestSuite() {
        spritesShutdown();
        tilesShutdown();
        globalDataUnload();
    }

    // These are owned by the test that calls makeLevel and are freed in TearDown. They stay null
    // or empty in tests that never call it.
    Level* level = nullptr;
    SquareGrid grid{};
    BITMAP* canvas = nullptr;

    // Each test starts from the default settings, no redraw grid and scroll (0, 0), whatever order
    // the tests run in.
    void SetUp() override {
        settingsRestoreDefaults();
        redrawGridShutdown();
        viewSetScroll(0, 0);
    }
    // Frees only what makeLevel made. Shutting the redraw grid down again covers tests that called
    // redrawGridInit.
    void TearDown() override {
        if (canvas) destroy_bitmap(canvas);
        if (level) levelFree(level);
        redrawGridShutdown();
    }

    // The canvas is 8-bit with 32 pixels per square, so square (c, r) lies at pixel (c * 32, r *
    // 32); a 5 x 2 level gives a 160 x 64 canvas. A failed ASSERT_NE here returns from makeLevel
    // only, and the calling test goes on.
    void makeLevel(uint32_t w, uint32_t h) {
        level = pkTestLevel(w, h);
        ASSERT_NE(level, nullptr);
        grid = levelGrid(level);
        canvas = create_bitmap_ex(8, static_cast<int>(w) * 32, static_cast<int>(h) * 32);
        clear_bitmap(canvas);
    }
    // Rows are indexed first, so at(c, r) is rows[r][c].
    Square* at(int c, int r) { return &level->rows[r][c]; }
    void put(int c, int r, int layer, TileKind kind, int32_t tileType = 0) {
        pkTestPut(level, c, r, layer, kind, tileType);
    }
    static BITMAP* board() { return static_cast<BITMAP*>(globalDataFile[GLOBALDATA_BOARD].dat); }

    // True when the cell at (x, y) of a equals the 32x32 cell at (bx, by) of b.
    static bool sameCell(BITMAP* a, int x, int y, BITMAP* b, int bx, int by) {
        // Palette indices are compared, not colours, so two pixels that look alike under the
        // palette still count as different.
        for (int j = 0; j < 32; ++j)
            for (int i = 0; i < 32; ++i)
                if (getpixel(a, x + i, y + j) != getpixel(b, bx + i, by + j)) return false;
        return true;
    }
};

}  // namespace

// Each case is column, row, expected x and expected y on the board texture. The table fits x =
// (column % 2) * 32 and y = (9 + column / 2 * 5 + row) % 16 * 32; for (3, 7) that gives (9 + 5 +
// 7) % 16 = 5, so y = 160, and for (4, 0) it gives 19 % 16 = 3.
TEST_F(LevelDrawTest, BoardCellsFollowTheOffsets) {
    const int32_t cases[][4] = {{0, 0, 0, 9 * 32}, {1, 0, 32, 9 * 32}, {2, 0, 0, 14 * 32},
                                {4, 0, 0, 3 * 32}, {0, 3, 0, 12 * 32}, {3, 7, 32, (5 + 7 + 9) % 16 * 32}};
    for (const auto& c : cases) {
        int32_t x, y;
        squareBoardCell(c[0], c[1], &x, &y);
        EXPECT_EQ(x, c[2]) << c[0] << "," << c[1];
        EXPECT_EQ(y, c[3]) << c[0] << "," << c[1];
    }
}

TEST_F(LevelDrawTest, AnEmptySquareShowsItsBoardOrTheEmptyTile) {
    makeLevel(5, 2);
    // Marks the square for redraw; the check after the draw shows that squareDraw resets the mark
    // to 0.
    at(4, 1)->redraw = -1;
    squareDraw(at(4, 1), canvas, 4, 1, &grid);
    int32_t bx, by;
    squareBoardCell(4, 1, &bx, &by);
    // Square (4, 1) lies at canvas pixel (128, 32).
    EXPECT_TRUE(sameCell(canvas, 128, 32, board(), bx, by));
    EXPECT_EQ(at(4, 1)->redraw, 0);
    // The square is clean now but is still drawn again, so squareDraw does not skip squares whose
    // mark is 0.
    levelbackgrounddraw = 0;
    squareDraw(at(4, 1), canvas, 4, 1, &grid);
    EXPECT_TRUE(sameCell(canvas, 128, 32, tileDefs[TILE_EMPTY].bitmap, 0, 0));
}

// With the board texture off, layer 0 is copied opaque: where it is empty
// (and where a pipe's picture has its mask) the player sees black, and the
// upper layers stay masked over it.
TEST_F(LevelDrawTest, WithoutTheBoardEmptyLayerZeroShowsBlack) {
    makeLevel(3, 1);
    put(0, 0, 0, TILE_PIPE_LEFT_RIGHT);
    put(2, 0, 1, TILE_PIPE_UP_DOWN);
    levelbackgrounddraw = 0;
    // Index 7 fills the canvas first, so a pixel the drawing skipped would read 7. Reading 0 shows
    // that layer 0 was written opaque, mask pixels included.
    clear_to_color(canvas, 7);
    for (int c = 0; c < 3; ++c) squareDraw(at(c, 0), canvas, c, 0, &grid);
    BITMAP* pipe = tileDefs[TILE_PIPE_LEFT_RIGHT].bitmap;
    BITMAP* upper = tileDefs[TILE_PIPE_UP_DOWN].bitmap;
    // Counts the pipe picture's mask pixels; needing more than 100 keeps the check on square (0,
    // 0) from resting on only a few pixels.
    int black = 0;
    for (int j = 0; j < 32; ++j)
        for (int i = 0; i < 32; ++i) {
            const int empty = getpixel(canvas, 32 + i, j);
            ASSERT_EQ(0, empty) << i << "," << j;
            if (getpixel(pipe, i, j) == 0) {
                ASSERT_EQ(0, getpixel(canvas, i, j)) << i << "," << j;
                ++black;
            }
            // Square (2, 0) has only layer 1, drawn masked over the empty layer 0. Each pixel is
            // therefore the upper picture's own index, or 0 where it has its mask.
            const int u = getpixel(upper, i, j);
            ASSERT_EQ(u ? u : 0, getpixel(canvas, 64 + i, j)) << i << "," << j;
        }
    EXPECT_GT(black, 100);
    // Index 0 must be black in the game palette for an opaque empty layer to look black.
    const RGB& c = gamePalette[0];
    EXPECT_EQ(0, c.r + c.g + c.b) << "the empty square is not black";
    // The same in a true-colour picture of it, as a player's screen shows it.
    BITMAP* shown = create_bitmap_ex(24, canvas->w, canvas->h);
    // The 8-bit to 24-bit blit converts through the selected palette. Pixel (40, 10) lies in the
    // empty square (1, 0).
    select_palette(gamePalette);
    blit(canvas, shown, 0, 0, 0, 0, canvas->w, canvas->h);
    unselect_palette();
    EXPECT_EQ(makecol24(0, 0, 0), getpixel(shown, 40, 10));
    destroy_bitmap(shown);
    // With the board on, no pixel of the empty square is the mask.
    levelbackgrounddraw = -1;
    squareDraw(at(1, 0), canvas, 1, 0, &grid);
    for (int j = 0; j < 32; ++j)
        for (int i = 0; i < 32; ++i) ASSERT_NE(0, getpixel(canvas, 32 + i, j)) << i << "," << j;
}

TEST_F(LevelDrawTest, LayersAreRecolouredByTheirTileType) {
    makeLevel(2, 1);
    // Tile type 2 is the last argument. Every pixel, mask included, must equal
    // colourMapRecolourIndex of the picture's pixel in mode 2.
    put(0, 0, 0, TILE_PIPE_LEFT_RIGHT, 2);
    levelbackgrounddraw = 0;
    squareDraw(at(0, 0), canvas, 0, 0, &grid);
    BITMAP* pipe = tileDefs[TILE_PIPE_LEFT_RIGHT].bitmap;
    int differ = 0;
    for (int j = 0; j < 32; ++j)
        for (int i = 0; i < 32; ++i) {
            int p = getpixel(pipe, i, j);
            EXPECT_EQ(getpixel(canvas, i, j), colourMapRecolourIndex(p, 2)) << i << "," << j;
            // Counts the pixels the recolouring changed, so a map that changed nothing would fail
            // the check below.
            differ += getpixel(canvas, i, j) != p;
        }
    EXPECT_GT(differ, 20);  // the neutral pipe took the colour of tile-type 2
}

TEST_F(LevelDrawTest, ObstaclesAreCentredByTheirSize) {
    makeLevel(2, 1);
    put(0, 0, 0, TILE_PIPE_LEFT_RIGHT);
    // Each case is an obstacle code and the offset on both axes at which its picture, drawn
    // masked, lands inside the 32 x 32 cell. Code 1 lands at (8, 8) and code 9 at (12, 12); the
    // picture index is code - 1.
    const int32_t cases[][2] = {{1, 8}, {9, 12}, {17, 10}, {26, 12}, {22, 10}, {30, 10}};
    BITMAP* expected = create_bitmap_ex(8, 32, 32);
    BITMAP* drawn = create_bitmap_ex(8, 32, 32);
    for (const auto& c : cases) {
        at(0, 0)->obstacle = c[0];
        // Both cells are cleared on each pass, so a picture left from an earlier case cannot make
        // a match.
        clear_bitmap(drawn);
        clear_bitmap(expected);
        squareDrawObstacle(at(0, 0), drawn, 0, 0);
        draw_sprite(expected, obstacleBitmaps[c[0] - 1], c[1], c[1]);
        EXPECT_TRUE(sameCell(drawn, 0, 0, expected, 0, 0)) << "obstacle " << c[0];
    }
    destroy_bitmap(expected);
    destroy_bitmap(drawn);
}

TEST_F(LevelDrawTest, ShadowsFallDownAndRightByTheOffset) {
    makeLevel(4, 3);
    // A fully opaque picture in (0, 0) shows exactly where its shadow lands.
    BITMAP* block = create_bitmap_ex(8, 32, 32);
    clear_to_color(block, 1);
    // A copy of the pipe's TileDef with only the picture swapped, so the shared tileDefs entry is
    // left as it is.
    TileDef solid = tileDefs[TILE_PIPE_LEFT_RIGHT];
    solid.bitmap = block;
    at(0, 0)->layers[0].tile = &solid;
    levelbackgroundshadowsolid = -1;
    // With the offset 50, 20, square (2, 1) is shaded where x < 18 and y < 20.
    squareDrawBackground(canvas, 2, 1, -1, &grid);
    // Square (0, 0) spans pixels 0-31 on each axis. Shifted by (50, 20) it covers x 50-81 and y
    // 20-51, and square (2, 1) starts at (64, 32), which leaves i < 18 and j < 20.
    int32_t bx, by;
    squareBoardCell(2, 1, &bx, &by);
    // In solid mode the shadow is one fixed index: the block's colour 1 mapped through the
    // solid-shadow recolour mode.
    int shadow = colourMapRecolourIndex(1, LEVELDRAW_MODE_SHADOW_SOLID);
    for (int j = 0; j < 32; ++j)
        for (int i = 0; i < 32; ++i) {
            bool inShadow = i < 18 && j < 20;
            int expected = inShadow ? shadow : getpixel(board(), bx + i, by + j);
            ASSERT_EQ(getpixel(canvas, 64 + i, 32 + j), expected) << i << "," << j;
        }
    // Translucent: the board shows through, darkened.
    levelbackgroundshadowsolid = 0;
    squareDrawBackground(canvas, 2, 1, -1, &grid);
    int darker = 0;
    for (int j = 0; j < 32; ++j)
        for (int i = 0; i < 32; ++i) {
            int b = getpixel(board(), bx + i, by + j);
            int got = getpixel(canvas, 64 + i, 32 + j);
            if (i < 18 && j < 20) {
                // In translucent mode each shaded pixel is the board index run through the current
                // colour map at level 255.
                EXPECT_EQ(got, color_map->data[255][b]);
                darker += got != b;
            } else {
                EXPECT_EQ(got, b);
            }
        }
    EXPECT_GT(darker, 100);
    // No shadows asked: the board only.
    squareDrawBackground(canvas, 2, 1, 0, &grid);
    EXPECT_TRUE(sameCell(canvas, 64, 32, board(), bx, by));
    // The layer is pointed back at tileDefs[0] before the block is destroyed, because `solid`
    // lives on this test's stack and levelFree runs later, in TearDown.
    at(0, 0)->layers[0].tile = &tileDefs[0];
    destroy_bitmap(block);
}

TEST_F(LevelDrawTest, TapsCastTheirOverhangFromOutsideTheLevel) {
    makeLevel(3, 3);
    // A tap in column 0, row 1.
    put(0, 1, 0, TILE_POCKLET_TAP);
    levelbackgroundshadowsolid = -1;
    // Square (1, 1) takes the shadow of column -1 in rows 0 and 1: only row 1 has the tap.
    squareDrawBackground(canvas, 1, 1, -1, &grid);
    BITMAP* expected = create_bitmap_ex(8, 32, 32);
    int32_t bx, by;
    squareBoardCell(1, 1, &bx, &by);
    blit(board(), expected, bx, by, 0, 0, 32, 32);
    // Square (1, 1) starts at x 32. The tap in column 0, shifted 50 right, lands at x 50, which is
    // 18 inside the square. The overhang drawn for column -1 lands at -32 + 50 = 18, which is -14
    // inside. Both land 20 pixels down. Row 0's shadow would start 12 pixels above and has nothing
    // in it.
    BITMAP* scratch = create_bitmap_ex(8, 32, 32);
    // Shadows go into a cleared scratch cell first and then onto the board copy masked, so the
    // index 0 around them leaves the board showing.
    clear_bitmap(scratch);
    draw_lit_sprite(scratch, tileDefs[TILE_POCKLET_TAP_OVERHANG].bitmap, -14, 20, LEVELDRAW_MODE_SHADOW_SOLID);
    draw_lit_sprite(scratch, tileDefs[TILE_POCKLET_TAP].bitmap, 18, 20, LEVELDRAW_MODE_SHADOW_SOLID);
    draw_sprite(expected, scratch, 0, 0);
    EXPECT_TRUE(sameCell(canvas, 32, 32, expected, 0, 0));
    destroy_bitmap(scratch);
    destroy_bitmap(expected);
}

TEST_F(LevelDrawTest, DrawingSquaresMarksThemInTheRedrawGrid) {
    makeLevel(6, 4);
    renderingtype = 3;
    ASSERT_EQ(redrawGridInit(), XO_OK);
    // The grid is zeroed by hand, so every 2 read below was written by the drawing calls.
    for (int i = 0; i < redrawGridRows; ++i)
        for (int j = 0; j < redrawGridColumns; ++j) redrawGridCells[i][j] = 0;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 6; ++c) at(c, r)->redraw = 0;
    at(1, 2)->redraw = -1;
    at(4, 0)->redraw = -1;
    // Only squares marked -1 are drawn. Each drawn square sets its own grid cell, indexed
    // [row][column], to 2 and has its mark cleared.
    levelDrawDirtySquares(&grid, canvas, 0, 0, 6, 4);
    EXPECT_EQ(redrawGridCells[2][1], 2);
    EXPECT_EQ(redrawGridCells[0][4], 2);
    EXPECT_EQ(redrawGridCells[0][0], 0);
    EXPECT_EQ(at(1, 2)->redraw, 0);
    // A half-open rectangle, cut to the grid.
    levelDrawSquares(&grid, canvas, 2, 1, 40, 3);
    EXPECT_EQ(redrawGridCells[1][2], 2);
    EXPECT_EQ(redrawGridCells[2][5], 2);
    EXPECT_EQ(redrawGridCells[3][2], 0);
    EXPECT_EQ(redrawGridCells[1][1], 0);
}

TEST_F(LevelDrawTest, OverviewFramesTheShownPart) {
    makeLevel(5, 4);
    put(1, 1, 0, TILE_PIPE_LEFT_RIGHT);
    put(2, 1, 0, TILE_PIPE_LEFT_RIGHT);
    put(2, 1, 1, TILE_EXIT);
    // 12 x 10 pixels, one pixel per square plus a one-pixel frame. The 5 x 4 level takes x 1-5 and
    // y 1-4, so square (c, r) maps to pixel (c + 1, r + 1) and the frame runs over x 0-6 and y
    // 0-5. The fill of 99 makes any pixel the overview clears read 0.
    BITMAP* map = create_bitmap_ex(8, 12, 10);
    clear_to_color(map, 99);
    levelDrawOverview(map, level);
    int shade5 = range_incubator_colour_2 + 5;  // the level is not complete
    for (int y = 1; y <= 4; ++y) {
        EXPECT_EQ(getpixel(map, 0, y), shade5);
        EXPECT_EQ(getpixel(map, 6, y), shade5);
    }
    for (int x = 1; x <= 5; ++x) {
        EXPECT_EQ(getpixel(map, x, 0), shade5);
        EXPECT_EQ(getpixel(map, x, 5), shade5);
    }
    // Each corner averages the two frame sides that meet there; with both at shade 5 it stays
    // shade 5.
    EXPECT_EQ(getpixel(map, 0, 0), shade5);
    EXPECT_EQ(getpixel(map, 6, 5), shade5);
    EXPECT_EQ(getpixel(map, 7, 3), 0);  // beyond the frame: clear
    EXPECT_EQ(getpixel(map, 3, 6), 0);
    EXPECT_EQ(getpixel(map, 1, 1), 0);  // an empty square
    EXPECT_EQ(getpixel(map, 2, 2), squareLayerOverviewColour(&at(1, 1)->layers[0]));
    EXPECT_EQ(getpixel(map, 3, 2), squareLayerOverviewColour(&at(2, 1)->layers[1]));  // the top layer
    EXPECT_NE(getpixel(map, 2, 2), getpixel(map, 3, 2));

    // A start view inside: the level goes on to the left and above (shade 3).
    level->startViewX = 2 * 32;
    // The start view is given in pixels: x 64 is column 2. With y 16, map pixel (1, 1) shows
    // square (2, 1), whose top layer holds the exit.
    level->startViewY = 32 - 16;
    levelDrawOverview(map, level);
    int shade3 = range_incubator_colour_2 + 3;
    EXPECT_EQ(getpixel(map, 0, 1), shade3);
    EXPECT_EQ(getpixel(map, 1, 0), shade3);
    EXPECT_EQ(getpixel(map, 4, 1), shade5);  // 3 columns shown: right edge at x 4
    // Corner (0, 0) joins two shade-3 sides. Corner (4, 0) joins the shade-5 right side and the
    // shade-3 top, so it gets (shade5 + shade3) >> 1.
    EXPECT_EQ(getpixel(map, 0, 0), (shade3 + shade3) >> 1);
    EXPECT_EQ(getpixel(map, 4, 0), (shade5 + shade3) >> 1);
    EXPECT_EQ(getpixel(map, 1, 1), squareLayerOverviewColour(&at(2, 1)->layers[1]));

    // A start view from a file beyond the level (or unset) stays inside it.
    for (int32_t v : {-5000, 1 << 20, LEVEL_UNSET_VIEW, -LEVEL_UNSET_VIEW}) {
        // Each value lies far outside the level or is the unset mark. A blank map would fail,
        // since more than 3 non-zero pixels are required.
        level->startViewX = v;
        level->startViewY = v;
        levelDrawOverview(map, level);
        int shown = 0;
        for (int y = 0; y < map->h; ++y)
            for (int x = 0; x < map->w; ++x) shown += getpixel(map, x, y) != 0;
        EXPECT_GT(shown, 3) << v;
    }
    // A map larger than the level on the other side: a wide level is cut.
    destroy_bitmap(map);
    // A 4 x 4 map leaves 2 x 2 pixels inside its frame, which is fewer than the level's 5 columns.
    map = create_bitmap_ex(8, 4, 4);
    level->startViewX = level->startViewY = 0;
    levelDrawOverview(map, level);
    EXPECT_EQ(getpixel(map, 3, 1), shade3);  // 2 of 5 columns: it goes on
    EXPECT_EQ(getpixel(map, 0, 1), shade5);
    destroy_bitmap(map);
}

TEST_F(LevelDrawTest, LevelBitmapOwnsOnlyWhatItMade) {
    makeLevel(3, 2);
    // Without direct drawing the level bitmap is made at 32 pixels per square, so 3 x 2 squares
    // give 96 x 64.
    ASSERT_EQ(levelBitmapCreate(level), XO_OK);
    ASSERT_NE(levelBitmap, nullptr);
    EXPECT_EQ(levelBitmap->w, 96);
    EXPECT_EQ(levelBitmap->h, 64);
    levelBitmapDestroy();
    EXPECT_EQ(levelBitmap, nullptr);
    BITMAP* saved = displayDrawTarget;
    BITMAP* target = create_bitmap_ex(8, 640, 480);
    displayDrawTarget = target;
    // With direct drawing on, the level bitmap is the display's draw target itself.
    leveldrawdirectlyontoscreen = -1;
    ASSERT_EQ(levelBitmapCreate(level), XO_OK);
    EXPECT_EQ(levelBitmap, target);
    // The draw target changes before the destroy. The level bitmap is still cleared, and `target`
    // stays valid for the destroy_bitmap below.
    displayDrawTarget = nullptr;  // the next page
    levelBitmapDestroy();
    EXPECT_EQ(levelBitmap, nullptr);
    displayDrawTarget = saved;
    destroy_bitmap(target);  // still ours: not destroyed by the level bitmap
}

TEST_F(LevelDrawTest, ConstructionSetAids) {
    makeLevel(3, 3);
    BITMAP* cell = create_bitmap_ex(8, 32, 32);
    clear_bitmap(cell);
    // Left and up-right are given in the two masks. The down side is in neither, so (16, 28) stays
    // 0.
    squareDrawExitMarks(cell, DIRMASK_LEFT, DIRMASK_UP_RIGHT, 0, 0);
    EXPECT_EQ(getpixel(cell, 4, 16), yellow);
    EXPECT_EQ(getpixel(cell, 1, 16), blue);
    EXPECT_EQ(getpixel(cell, 28, 4), yellow);
    EXPECT_EQ(getpixel(cell, 16, 28), 0);
    clear_bitmap(cell);
    // Only the down exit is drawn: pixels (16, 28) and (17, 28) are lit and (18, 28) is not.
    tileDrawExitCircles(DIRMASK_DOWN, cell, 0, 0, 5);  // radius 1
    EXPECT_EQ(getpixel(cell, 16, 28), white);
    EXPECT_EQ(getpixel(cell, 17, 28), white);
    EXPECT_EQ(getpixel(cell, 18, 28), 0);
    clear_bitmap(cell);
    // Path pointers indexed by direction. Only the left-right pipe's left path is set, so only
    // that path is drawn, in cyan along y 16.
    const PathPoint* paths[8] = {};
    paths[DIR_LEFT] = tileDefs[TILE_PIPE_LEFT_RIGHT].paths[DIR_LEFT];
    tileDrawPaths(paths, cell, 0, 0);
    EXPECT_EQ(getpixel(cell, 0, 16), cyan);
    EXPECT_EQ(getpixel(cell, 20, 16), cyan);
    EXPECT_EQ(getpixel(cell, 20, 15), 0);
    destroy_bitmap(cell);
}

// Draws a small level with sprites on it; with PK_LEVELDRAW_PICTURE set the
// picture is saved there for a look.
TEST_F(LevelDrawTest, SmallTestLevelPicture) {
    makeLevel(8, 5);
    // The pipes in columns 1-6 of row 1 take tile types 1, 2, 3, 0, 1 and 2 from c % 4.
    for (int c = 1; c < 7; ++c) put(c, 1, 0, TILE_PIPE_LEFT_RIGHT, c % 4);
    put(0, 1, 0, TILE_POCKLET_TAP);
    put(7, 1, 0, TILE_EXIT);
    put(3, 0, 0, TILE_DUCK_EGG_TAP);
    // The vertical pipe in column 3 goes into layer 1 at row 1, where it crosses the horizontal
    // pipe on layer 0.
    for (int r = 1; r < 5; ++r) put(3, r, r == 1 ? 1 : 0, TILE_PIPE_UP_DOWN, 1);
    put(5, 2, 0, TILE_PIPE_UPLEFT_DOWNRIGHT);
    put(6, 3, 0, TILE_PIPE_UPLEFT_DOWNRIGHT, 3);
    put(1, 3, 0, TILE_SPLITTER, 1);
    at(1, 3)->obstacle = 12;
    at(2, 1)->obstacle = 17;
    at(5, 1)->obstacle = 22;
    at(3, 3)->obstacle = 8;
    put(5, 4, 0, TILE_INCUBATOR_FIRST, 2);
    put(0, 4, 0, TILE_SPACEWARP_FIRST, 1);
    levelbackgroundshadowsolid = 0;
    // Square by square, row after row, each one gets its background with shadows, its masked
    // layers, its edges and its obstacle, all at pixel (c * 32, r * 32).
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 8; ++c) {
            squareDrawBackground(canvas, c, r, -1, &grid);
            for (const SquareLayer& l : at(c, r)->layers) squareLayerDrawMasked(&l, canvas, c * 32, r * 32);
            squareDrawEdges(at(c, r), canvas, c * 32, r * 32);
            squareDrawObstacle(at(c, r), canvas, c * 32, r * 32);
        }
    // A few creatures on their paths.
    const struct {
        // kind indexes spriteAnimSets and facing picks one of its facings. Frame 0 is drawn masked
        // at pixel (x, y).
        int kind, x, y, facing;
    } sprites[] = {{0, 40, 43, 5},   {1, 140, 43, 5},  {8, 200, 43, 4},  {9, 100, 80, 7},
                   {4, 170, 48, 5},  {5, 110, 120, 6}, {6, 180, 82, 3},  {7, 210, 140, 0},
                   {12, 104, 20, 7}, {2, 60, 43, 5},   {10, 230, 100, 2}};
    for (const auto& s : sprites)
        draw_sprite(canvas, spriteAnimSets[s.kind].facings[s.facing].frames[0].bitmap, s.x, s.y);
    int colours = 0;
    // seen counts each palette index, and a count rising from 0 adds one to colours, so colours
    // ends as the number of distinct indices. 8-bit getpixel keeps every index below 256.
    int seen[256] = {};
    for (int y = 0; y < canvas->h; ++y)
        for (int x = 0; x < canvas->w; ++x) colours += !seen[getpixel(canvas, x, y)]++;
    EXPECT_GT(colours, 30);
    // The picture is written only when the variable names a file.
    if (const char* out = std::getenv("PK_LEVELDRAW_PICTURE")) save_pcx(out, canvas, gamePalette);
}

// The green egg is drawn in the recolourable range only, so the colour modes
// turn every pixel of it into the red, blue and yellow ranges; the
// radioactive fowl cycle through other colours than the plain ones.
TEST_F(LevelDrawTest, SpriteVariantsTakeTheirColours) {
    // The four incubator ranges in order. Kinds 4 to 7 must keep every non-zero pixel inside the
    // eight indices of the matching range.
    const int ranges[4] = {range_incubator_colour_1, range_incubator_colour_2, range_incubator_colour_3,
                           range_incubator_colour_4};
    for (int c = 0; c < 4; ++c)
        for (int f = 0; f < SPRITE_FACING_COUNT; ++f)
            for (int j = 0; j < spriteAnimSets[4 + c].frameCount; ++j) {
                BITMAP* b = spriteAnimSets[4 + c].facings[f].frames[j].bitmap;
                for (int y = 0; y < b->h; ++y)
                    for (int x = 0; x < b->w; ++x) {
                        int p = getpixel(b, x, y);
                        if (p) {
                            ASSERT_TRUE(p >= ranges[c] && p < ranges[c] + 8) << c << " " << p;
                        }
                    }
            }
    // Kinds 2, 3, 10 and 11 are compared with kinds 0, 1, 8 and 9 at the middle frame, facing
    // right. Over half of the plain kind's non-zero pixels must differ.
    for (int k : {2, 3, 10, 11}) {
        // Halfway through the cycle (mode 68) every ramp has moved.
        const SpriteFacing& hot = spriteAnimSets[k].facings[DIR_RIGHT];
        const SpriteFacing& plain = spriteAnimSets[k - 2].facings[DIR_RIGHT];
        int half = spriteAnimSets[k].frameCount / 2;
        int changed = 0, total = 0;
        for (int y = 0; y < hot.height; ++y)
            for (int x = 0; x < hot.width; ++x) {
                int p = getpixel(plain.frames[half].bitmap, x, y);
                total += p != 0;
                changed += p != 0 && getpixel(hot.frames[half].bitmap, x, y) != p;
            }
        EXPECT_GT(changed, total / 2) << "kind " << k;
    }

    if (const char* out = std::getenv("PK_SPRITESHEET_PICTURE")) {
        // Every kind: facings side by side, frames downwards.
        BITMAP* sheet = create_bitmap_ex(8, 13 * 8 * 16, 12 * 12);
        // A non-zero background, so the sprites' mask pixels show as gaps.
        clear_to_color(sheet, range_pipe_uncoloured + 2);
        for (int k = 0; k < SPRITE_KINDS_USED; ++k)
            for (int f = 0; f < SPRITE_FACING_COUNT; ++f)
                for (int j = 0; j < spriteAnimSets[k].frameCount; ++j)
                    draw_sprite(sheet, spriteAnimSets[k].facings[f].frames[j].bitmap, (k * 8 + f) * 16, j * 12);
        save_pcx(out, sheet, gamePalette);
        destroy_bitmap(sheet);
    }
}

// Where two diagonals cross, the corner marks tell which one lies on top.
TEST_F(LevelDrawTest, CornerEdgesShowWhichWayACrossingLies) {
    makeLevel(2, 2);
    put(0, 0, 0, TILE_PIPE_UPLEFT_DOWNRIGHT);
    put(1, 1, 0, TILE_PIPE_UPLEFT_DOWNRIGHT);
    put(1, 0, 0, TILE_PIPE_UPRIGHT_DOWNLEFT);
    put(0, 1, 0, TILE_PIPE_UPRIGHT_DOWNLEFT);
    // The four diagonals around the point below-right of (0, 0) cross there, and the crossing is
    // reported as square (0, 0)'s bottom-right corner.
    ASSERT_EQ(gridCornerCrossings(level->rows, 0, 0, 2, 2), SQUARE_CORNER_BOTTOM_RIGHT);
    BITMAP* overlay = squareCornerOverlay(SQUARE_CORNER_BOTTOM_RIGHT);
    // Finds the first pixel that the bottom-right overlay draws and the no-corner overlay leaves
    // 0, a pixel that belongs to this corner's mark.
    int ox = -1, oy = -1;
    for (int y = 0; y < 32 && ox < 0; ++y)
        for (int x = 0; x < 32 && ox < 0; ++x)
            if (getpixel(overlay, x, y) && getpixel(squareCornerOverlay(0), x, y) == 0) {
                ox = x;
                oy = y;
            }
    ASSERT_GE(ox, 0);
    int p = getpixel(overlay, ox, oy);
    BITMAP* cell = create_bitmap_ex(8, 32, 32);
    for (int bit : {SQUARE_CORNER_BOTTOM_RIGHT, 0}) {
        // With the corner bit set, that pixel is drawn in the corner-over mode; with it clear, it
        // is drawn in the corner-under mode, over a canvas filled with 7.
        at(0, 0)->flags = bit;
        clear_to_color(cell, 7);
        squareDrawCornerEdges(level->rows, 0, 0, cell, 2, 2);
        int mode = bit ? LEVELDRAW_MODE_CORNER_OVER : LEVELDRAW_MODE_CORNER_UNDER;
        EXPECT_EQ(getpixel(cell, ox, oy), colourMapRecolourIndex(p, mode)) << bit;
    }
    // The two modes must give different indices, or the loop above could not tell the two cases
    // apart.
    EXPECT_NE(colourMapRecolourIndex(p, LEVELDRAW_MODE_CORNER_OVER),
              colourMapRecolourIndex(p, LEVELDRAW_MODE_CORNER_UNDER));
    destroy_bitmap(cell);
}

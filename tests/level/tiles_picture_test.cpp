// Lays every picture of the tiles datafile out in a grid on the board
// colour and saves it beside the build ("tiles_grid.pcx") for looking at.
#include <allegro.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <string>
#include <utility>

#include "assets/palette.h"
#include "level/tiles.h"
#include "shell/colourmap.h"
#include "tests/support/allegro_env.h"

// Draws every object of the tiles datafile, then the animation frames below them, into one 8-bit
// picture. The datafile paths are relative to the current directory.
TEST(TilesPicture, GridOfAllObjects) {
    pkTestStartAllegro();
    DATAFILE* global = load_datafile("datfiles/pkglobal.dat");
    DATAFILE* tiles = load_datafile("datfiles/pktiles.dat");
    DATAFILE* anim = load_datafile("datfiles/pktanim.dat");
    ASSERT_NE(global, nullptr);
    ASSERT_NE(tiles, nullptr);
    ASSERT_NE(anim, nullptr);
    const int columns = 16, cell = 36;
    // Enough rows for the objects at 16 per row, plus three rows for the frames; 220 objects, for
    // instance, would fill 14 rows, for 17 in all.
    const int rows = (TILEOBJ_COUNT + columns - 1) / columns + 3;
    BITMAP* grid = create_bitmap_ex(8, columns * cell, rows * cell);
    clear_to_color(grid, PAL_WOOD + 2);
    for (int i = 0; i < TILEOBJ_COUNT; ++i) {
        ASSERT_EQ(tiles[i].type, DAT_BITMAP) << i;
        BITMAP* b = static_cast<BITMAP*>(tiles[i].dat);
        // Centres each picture in its 36-pixel cell, whatever the picture's size.
        int x = (i % columns) * cell + (cell - b->w) / 2, y = (i / columns) * cell + (cell - b->h) / 2;
        // Object 0 is blitted so that its mask-colour pixels show; every other object goes through
        // draw_sprite, which skips colour 0 in 8-bit mode.
        if (i == 0) blit(b, grid, 0, 0, x, y, b->w, b->h);
        else draw_sprite(grid, b, x, y);
    }
    // The y at which the frame rows begin, just below the last row of objects.
    int first = ((TILEOBJ_COUNT + columns - 1) / columns) * cell;
    for (int i = 0; i < TILE_ANIM_COUNT; ++i) {
        BITMAP* b = static_cast<BITMAP*>(anim[i].dat);
        draw_sprite(grid, b, (i % columns) * cell + 2, first + (i / columns) * cell + 2);
    }
    std::string path = std::string(POCKLETS_BINARY_DIR) + "/tiles_grid.pcx";
    // Saved with the palette taken from the first object of the global datafile.
    EXPECT_EQ(save_pcx(path.c_str(), grid, static_cast<RGB*>(global[0].dat)), 0);
    destroy_bitmap(grid);
    unload_datafile(anim);
    unload_datafile(tiles);
    unload_datafile(global);
}

// Squares as the game shows them: recoloured by tile-type, with the extra
// pictures and obstacles drawn over them ("tiles_scene.pcx").
TEST(TilesPicture, RecolouredSquares) {
    // Changes to the game directory first, then rebuilds the recolour map from the datafile
    // palette before tilesInit, so that the draw_lit_sprite calls below take their colours from
    // that palette.
    pkTestStartAllegro();
    ASSERT_EQ(chdir(pkTestGameDir().c_str()), 0);
    DATAFILE* global = load_datafile("datfiles/pkglobal.dat");
    ASSERT_NE(global, nullptr);
    PALETTE pal;
    memcpy(pal, global[0].dat, sizeof(PALETTE));
    displayRebuildRecolourMap(pal);
    ASSERT_EQ(tilesInit(), XO_OK);
    const int cell = 34;
    BITMAP* scene = create_bitmap_ex(8, 16 * cell, 6 * cell);
    clear_to_color(scene, PAL_WOOD + 2);
    int col = 0, row = 0;
    // Draws one kind at the next free cell with the given mode, moves on and wraps after 16
    // columns, then returns the cell's top-left corner so that overlays can be drawn there.
    auto next = [&](int kind, int mode) {
        int x = col * cell + 1, y = row * cell + 1;
        draw_lit_sprite(scene, tileDefs[kind].bitmap, x, y, mode);
        if (++col == 16) col = 0, ++row;
        return std::pair<int, int>(x, y);
    };
    // Starts a new row only when the current one holds something, so no blank row is left.
    auto newRow = [&]() {
        if (col) col = 0, ++row;
    };
    // Modes are each kind's recolour base plus tile-type, matching the bases in tilekind_test: 4
    // for kind 31, 47 for 80 and 100, 8 for 113.
    for (int t = 0; t < 4; ++t) next(3, t);
    for (int t = 0; t < 4; ++t) next(31, 4 + t);
    for (int t = 0; t < 2; ++t) next(80, 47 + t);
    for (int t = 0; t < 2; ++t) next(100, 47 + t);
    for (int t = 0; t < 4; ++t) next(113, 8 + t);
    newRow();
    for (int t = 0; t < 4; ++t) next(129, 14 + t);
    for (int t = 0; t < 4; ++t) next(136, 18 + t);
    for (int t = 0; t < 4; ++t) next(144, 22 + t);
    for (int t = 0; t < 4; ++t) next(152, 8 + t);
    newRow();
    // The first four cells draw kind 120 with modes 8 to 11 under overlays in the same mode. The
    // fifth draws the base at 8 but its overlays at 12, with a different picture and animation
    // frame.
    for (int t = 0; t < 5; ++t) {
        int mode = t < 4 ? 8 + t : 12;
        auto at = next(120, t < 4 ? mode : 8);
        draw_lit_sprite(scene, tileDefs[t < 4 ? 165 : 166].bitmap, at.first, at.second, mode);
        draw_lit_sprite(scene, tileAnimBitmaps[(t == 4 ? 24 : 0) + 8], at.first, at.second, mode);
        draw_lit_sprite(scene, tileDefs[167].bitmap, at.first, at.second, mode);
    }
    for (int t = 0; t < 3; ++t) {
        auto at = next(156, 26 + t);
        // Obstacle pictures 8, 11 and 14 are placed 12 pixels into the cell, under picture 168.
        draw_sprite(scene, obstacleBitmaps[8 + t * 3], at.first + 12, at.second + 12);
        draw_lit_sprite(scene, tileDefs[168].bitmap, at.first, at.second, 26 + t);
    }
    for (int t = 0; t < 4; ++t) {
        auto at = next(158, 8 + t);
        draw_lit_sprite(scene, tileDefs[170].bitmap, at.first, at.second, 8 + t);
        // Prints 10 + t in palette colour 1 with no background (-1) over each counter.
        textprintf_ex(scene, font, at.first + 2, at.second + 4, 1, -1, "%d", 10 + t);
    }
    newRow();
    for (int t = 0; t < 3; ++t) {
        auto at = next(116 + t, 26 + t);
        for (int e = 0; e < 4; ++e)
            draw_sprite(scene, obstacleBitmaps[25 + e], at.first + (e & 1) * 24, at.second + (e >> 1) * 24);
    }
    {
        auto at = next(157, 0);
        draw_sprite(scene, tileDefs[169].bitmap, at.first, at.second);
        next(157, 35);
    }
    {
        auto at = next(110, 0);
        // Picture 171 is drawn a whole cell to the left of kind 110, over the cell before it.
        draw_sprite(scene, tileDefs[171].bitmap, at.first - cell, at.second);
        draw_sprite(scene, tileDefs[159].bitmap, at.first, at.second);
        at = next(111, 0);
        draw_sprite(scene, tileDefs[160].bitmap, at.first, at.second);
    }
    // Kinds 124 to 127 have a single recolour base of 0, so mode 0 is used.
    for (int k = 124; k < 128; ++k) next(k, 0);
    for (int c = 0; c < 4; ++c) {
        auto at = next(1, c);
        draw_sprite(scene, obstacleBitmaps[21 + c], at.first + 10, at.second + 10);
    }
    newRow();
    // A small run of pipes: a crossing with a corner overlay and obstacles.
    {
        auto at = next(2, 1);
        draw_sprite(scene, tileDefs[1].bitmap, at.first, at.second);
        at = next(7, 2);
        draw_lit_sprite(scene, tileDefs[8].bitmap, at.first, at.second, 3);
        draw_sprite(scene, static_cast<BITMAP*>(tilesDataFile[TILEOBJ_CORNER_FIRST + 9].dat), at.first, at.second);
        for (int o = 0; o < 8; ++o) {
            // o of 0 and 1 takes kind 7, 2 and 3 kind 8, 4 and 5 kind 1, 6 and 7 kind 2, each
            // under obstacle o.
            at = next(o < 2 ? 7 : o < 4 ? 8 : o < 6 ? 1 : 2, 0);
            draw_sprite(scene, obstacleBitmaps[o], at.first + 8, at.second + 8);
        }
        for (int o = 16; o < 21; ++o) {
            at = next(1, 0);
            draw_sprite(scene, obstacleBitmaps[o], at.first + 10, at.second + 10);
        }
        at = next(2, 0);
        draw_sprite(scene, obstacleBitmaps[29 + 6], at.first + 10, at.second + 10);
    }
    std::string path = std::string(POCKLETS_BINARY_DIR) + "/tiles_scene.pcx";
    // Saved with the palette the recolour map was built from, then the tiles stage is shut down
    // before the datafile is unloaded.
    EXPECT_EQ(save_pcx(path.c_str(), scene, pal), 0);
    destroy_bitmap(scene);
    tilesShutdown();
    unload_datafile(global);
}

// Lays every picture of the tiles datafile out in a grid on the board
// colour and saves it beside the build ("tiles_grid.pcx") for looking at.
#include <allegro.h>
#include <gtest/gtest.h>

#include <string>

#include "assets/palette.h"
#include "level/tiles.h"
#include "tests/support/allegro_env.h"

TEST(TilesPicture, GridOfAllObjects) {
    pkTestStartAllegro();
    DATAFILE* global = load_datafile("datfiles/pkglobal.dat");
    DATAFILE* tiles = load_datafile("datfiles/pktiles.dat");
    DATAFILE* anim = load_datafile("datfiles/pktanim.dat");
    ASSERT_NE(global, nullptr);
    ASSERT_NE(tiles, nullptr);
    ASSERT_NE(anim, nullptr);
    const int columns = 16, cell = 36;
    const int rows = (TILEOBJ_COUNT + columns - 1) / columns + 3;
    BITMAP* grid = create_bitmap_ex(8, columns * cell, rows * cell);
    clear_to_color(grid, PAL_WOOD + 2);
    for (int i = 0; i < TILEOBJ_COUNT; ++i) {
        ASSERT_EQ(tiles[i].type, DAT_BITMAP) << i;
        BITMAP* b = static_cast<BITMAP*>(tiles[i].dat);
        int x = (i % columns) * cell + (cell - b->w) / 2, y = (i / columns) * cell + (cell - b->h) / 2;
        if (i == 0)
            blit(b, grid, 0, 0, x, y, b->w, b->h);
        else
            draw_sprite(grid, b, x, y);
    }
    int first = ((TILEOBJ_COUNT + columns - 1) / columns) * cell;
    for (int i = 0; i < TILE_ANIM_COUNT; ++i) {
        BITMAP* b = static_cast<BITMAP*>(anim[i].dat);
        draw_sprite(grid, b, (i % columns) * cell + 2, first + (i / columns) * cell + 2);
    }
    std::string path = std::string(POCKLETS_BINARY_DIR) + "/tiles_grid.pcx";
    EXPECT_EQ(save_pcx(path.c_str(), grid, static_cast<RGB*>(global[0].dat)), 0);
    destroy_bitmap(grid);
    unload_datafile(anim);
    unload_datafile(tiles);
    unload_datafile(global);
}

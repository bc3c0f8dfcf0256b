// The level-group file over the tile table of the generated datafile.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "level/lvg.h"
#include "level/tiles.h"
#include "shell/settings.h"
#include "tests/support/allegro_env.h"
#include "tests/support/level_builder.h"

// Places one layer for every tile-type of each placeable kind from 1 up, skipping TILE_UNUSED,
// then saves under schemes 0 and 1 and compares every layer after reloading.
TEST(LvgRealTiles, EveryKindAndTileTypeRoundTrips) {
    pkTestStartAllegro();
    ASSERT_EQ(chdir(pkTestGameDir().c_str()), 0);
    ASSERT_EQ(tilesInit(), XO_OK);
    LevelGroup* group = nullptr;
    ASSERT_EQ(groupCreate(&group), XO_OK);
    ASSERT_EQ(groupInitNew(group), XO_OK);
    Level* level = groupFirstLevel(group);
    // 128 by 8 squares of four layers give 4096 layer slots, and n must stay below that.
    ASSERT_EQ(pkTestRegrid(level, 128, 8), XO_OK);
    int n = 0;
    for (TileKind k = 1; k < TILE_PLACEABLE_COUNT; ++k) {
        if (k == TILE_UNUSED) continue;
        for (int32_t t = 0; t < tileKindStateCount(k); ++t, ++n) {
            // Four consecutive n share a square, laid row by row; e.g. n = 517 is square 129, so
            // column 1, row 1, layer 1.
            pkTestPut(level, (n / 4) % 128, (n / 4) / 128, n % 4, k, t);
        }
    }
    std::string path = pkTestTempDir("lvgreal") + "/all.lvg";
    for (uint16_t scheme : {0, 1}) {
        // A global that lvgSave reads; it stays at 1 after the loop.
        compressionschemetouseforsaving = scheme;
        ASSERT_EQ(lvgSave(group, path.c_str()), XO_OK);
        LevelGroup* loaded = nullptr;
        ASSERT_EQ(lvgLoad(&loaded, path.c_str(), nullptr, nullptr), XO_OK);
        Level* back = groupFirstLevel(loaded);
        for (uint32_t r = 0; r < 8; ++r)
            for (uint32_t c = 0; c < 128; ++c)
                for (int l = 0; l < 4; ++l) {
                    const SquareLayer& a = level->rows[r][c].layers[l];
                    const SquareLayer& b = back->rows[r][c].layers[l];
                    // Checks the source layer itself, so a builder fault is not blamed on the
                    // round trip.
                    EXPECT_EQ(a.tile, &tileDefs[squareLayerKind(&a)]);
                    EXPECT_EQ(squareLayerKind(&b), squareLayerKind(&a)) << c << "," << r << " layer " << l;
                    EXPECT_EQ(b.tileType, a.tileType);
                }
        groupFree(loaded);
    }
    groupFree(group);
    tilesShutdown();
}

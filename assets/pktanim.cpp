// pktanim.dat: the incubator faces, four sets of twelve frames: sad while
// hatching, sad fading, happy while hatching, happy fading.
#include <cstdio>

#include "assets/asset_writer.h"
#include "assets/palette.h"
#include "assets/tileart.h"

static void makePkTileAnim(AssetWriter& out) {
    PALETTE pal;
    palMakeGame(pal);
    static const struct {
        bool sad, lit;
        const char* name;
    } sets[4] = {
        {true, false, "sadhatch"}, {true, true, "sadfade"}, {false, false, "happyhatch"}, {false, true, "happyfade"}};
    for (const auto& set : sets)
        for (int f = 0; f < 12; ++f) {
            BITMAP* bmp = create_bitmap_ex(8, 32, 32);
            clear_to_color(bmp, 0);
            tileArtFace(bmp, set.sad, set.lit, f);
            char label[32];
            std::snprintf(label, sizeof label, "%s%02d", set.name, f);
            out.addBitmap(bmp, pal, label);
            destroy_bitmap(bmp);
        }
}

static AssetRegistration reg("pktanim", makePkTileAnim);

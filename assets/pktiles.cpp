// pktiles.dat: the tile kinds with their exits and transform counts, the
// extra pictures, corner overlays, arrows and the other obstacles.
#include <cstdio>
#include <string>

#include "assets/asset_writer.h"
#include "assets/palette.h"
#include "assets/tileart.h"
#include "assets/tileart_layout.h"

// Builds an eight-character string of '0' and '1' from the low eight bits of the mask, highest bit
// first, so a mask of 5 becomes "00000101".
static std::string exitText(DirectionMask mask) {
    std::string s;
    for (int bit = 7; bit >= 0; --bit) s += (mask & (1u << bit)) ? '1' : '0';
    return s;
}

// Turns the kind's layout into named text properties. EXIT holds the mask string. EXT0 up to
// EXT(DIRECTION_COUNT-1) hold, for each entry side, the side it leaves by. FLHC, FLVC and ROTC
// hold the three counts as decimal text.
static AssetProps kindProperties(int kind) {
    TileLayout t = tileLayoutOf(kind);
    AssetProps props;
    props.push_back({"EXIT", exitText(t.mask)});
    for (int s = 0; s < DIRECTION_COUNT; ++s) {
        // A side with no exit is stored as -1, not as whatever number DIR_NONE has.
        int e = t.exitSide[s] == DIR_NONE ? -1 : t.exitSide[s];
        props.push_back({"EXT" + std::to_string(s), std::to_string(e)});
    }
    props.push_back({"FLHC", std::to_string(t.flhc)});
    props.push_back({"FLVC", std::to_string(t.flvc)});
    props.push_back({"ROTC", std::to_string(t.rotc)});
    return props;
}

typedef void (*PictureFn)(BITMAP* bmp, int n);

// Draws picture n into a fresh size-by-size 8-bit bitmap cleared to colour 0. It labels the
// picture with the name and n in three digits, so kind 7 becomes "kind007". Longer labels are cut
// to fit the 32-byte buffer. The bitmap is freed once it has been added.
static void addPicture(AssetWriter& out, const PALETTE pal, int size, const char* name, int n, PictureFn draw,
                       const AssetProps& props = {}) {
    BITMAP* bmp = create_bitmap_ex(8, size, size);
    clear_to_color(bmp, 0);
    draw(bmp, n);
    char label[32];
    std::snprintf(label, sizeof label, "%s%03d", name, n);
    out.addBitmap(bmp, pal, label, props);
    destroy_bitmap(bmp);
}

static void makePkTiles(AssetWriter& out) {
    PALETTE pal;
    palMakeGame(pal);
    // Only placeable kinds carry properties. The rest follow as "extra" pictures whose numbers
    // carry on from TILE_PLACEABLE_COUNT, so the two label series never share a number.
    for (int k = 0; k < TILE_PLACEABLE_COUNT; ++k) addPicture(out, pal, 32, "kind", k, tileArtKind, kindProperties(k));
    for (int k = TILE_PLACEABLE_COUNT; k < TILE_KIND_COUNT; ++k) addPicture(out, pal, 32, "extra", k, tileArtKind);
    for (int c = 0; c < 16; ++c) addPicture(out, pal, 32, "corner", c, tileArtCornerOverlay);
    // Captureless lambdas turn into PictureFn pointers, so helpers whose own signatures differ can
    // still be passed in.
    for (int d = 0; d < 8; ++d) addPicture(out, pal, 16, "arrow", d, [](BITMAP* b, int n) { tileArtArrow(b, n); });
    for (int d = 0; d < 8; ++d)
        addPicture(out, pal, 8, "splitarrow", d, [](BITMAP* b, int n) { tileArtSplitterArrow(b, n); });
    // The obstacle numbers go straight to tileArtObstacle and into the labels, giving obstacle017
    // through obstacle021.
    for (int o = 17; o <= 21; ++o) addPicture(out, pal, 12, "obstacle", o, tileArtObstacle);
    // Single pictures are drawn with n as 0, so they are labelled key000 and eggcolour000.
    addPicture(out, pal, 12, "key", 0, [](BITMAP* b, int) { tileArtKey(b); });
    addPicture(out, pal, 8, "eggcolour", 0, [](BITMAP* b, int) { tileArtEggColour(b); });
    for (int d = 0; d < 8; ++d) addPicture(out, pal, 12, "duck", d, [](BITMAP* b, int n) { tileArtDuck(b, n); });
}

static AssetRegistration reg("pktiles", makePkTiles);

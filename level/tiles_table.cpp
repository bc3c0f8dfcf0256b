// Building the tile table from the tiles datafile.
#include <cstdlib>
#include <cstring>

#include "level/path.h"
#include "level/tiles.h"
#include "shell/colourmap.h"

// Builds the tile table from the loaded tiles datafile. Each placeable kind's exit mask, exit
// sides and transform counts come from datafile properties, and control interchanges get a picture
// composited from their base pipe and interchange overlay. Picture kinds, animation frames,
// obstacle pictures and recoloured keys and eggs are then wired up, paths and mirrored or turned
// kinds are found, and kinds whose counts promise a transform that was not found are refused.
// Every picture is run-length coded last; any failure frees all three tables and leaves them null.
TileDef* tileDefs = nullptr;
TileTransform* tileTransforms = nullptr;
BITMAP** obstacleBitmaps = nullptr;
BITMAP* tileAnimBitmaps[TILE_ANIM_COUNT];

// Recolour modes used while building.
static const int MODE_CONTROL_PIPE = 36;
static const int MODE_COLOUR_FIRST = 9;  // 9, 10, 11: red, blue, yellow

// Opaque, at the picture's own size. Without a recolour map (programs that
// never set up the display) the picture is copied as it is.
static void tilesDrawInMode(BITMAP* src, BITMAP* dst, int mode) {
    // The scratch bitmap is passed as work space, so tilesCreateWorkBitmaps must have run first.
    if (color_map) displayDrawRecoloured(src, dst, mode, 0, 0, src->w, src->h, tileScratchBitmap, 0);
    else blit(src, dst, 0, 0, 0, 0, src->w, src->h);
}

void tileFreeTables() {
    // Only the RLE sprites and the three arrays are freed; the bitmaps the arrays point to belong
    // to the datafiles or the work bitmaps.
    if (tileDefs)
        for (int32_t n = 0; n < TILE_KIND_COUNT; ++n)
            if (tileDefs[n].rle) destroy_rle_sprite(tileDefs[n].rle);
    std::free(obstacleBitmaps);
    obstacleBitmaps = nullptr;
    std::free(tileTransforms);
    tileTransforms = nullptr;
    std::free(tileDefs);
    tileDefs = nullptr;
}

BITMAP* tileObstaclePicture(Obstacle code) {
    // Obstacle n is stored at n - 1, so OBSTACLE_NONE and codes obstacleIsCode rejects give null
    // instead of an out-of-range index.
    if (!obstacleBitmaps || code == OBSTACLE_NONE || !obstacleIsCode(code)) return nullptr;
    return obstacleBitmaps[code - 1];
}

// Accepts an optional sign, then decimal digits with nothing after, at most nine characters in all
// including the sign, so strtol cannot overflow int32_t; "-12" passes, while "12a", "+" and an
// empty string fail.
static bool parseInt(const char* text, int32_t* out) {
    const char* p = text;
    if (*p == '-' || *p == '+') ++p;
    if (*p < '0' || *p > '9') return false;
    while (*p >= '0' && *p <= '9') ++p;
    if (*p != 0 || p - text > 9) return false;
    *out = static_cast<int32_t>(std::strtol(text, nullptr, 10));
    return true;
}

static const char* tileProperty(const DATAFILE* obj, char a, char b, char c, char d) {
    return get_datafile_property(obj, DAT_ID(a, b, c, d));
}

// Eight '0' or '1' characters read most significant first, so the first becomes bit 7; "00010001"
// gives 0x11. A missing property reads as an empty string and fails the length check.
static bool readExitMask(const DATAFILE* obj, DirectionMask* mask) {
    const char* text = tileProperty(obj, 'E', 'X', 'I', 'T');
    if (std::strlen(text) != 8) return false;
    DirectionMask m = 0;
    for (int i = 0; i < 8; ++i) {
        if (text[i] != '0' && text[i] != '1') return false;
        m = (m << 1) | static_cast<DirectionMask>(text[i] - '0');
    }
    *mask = m;
    return true;
}

// Properties EXT0 to EXT7 give the exit side for entry side s; -1 marks a side that cannot be
// entered and is stored as DIR_NONE.
static bool readExitSides(const DATAFILE* obj, Direction* sides) {
    for (int s = 0; s < DIRECTION_COUNT; ++s) {
        int32_t v;
        if (!parseInt(tileProperty(obj, 'E', 'X', 'T', static_cast<char>('0' + s)), &v)) return false;
        if (v < -1 || v >= DIRECTION_COUNT) return false;
        sides[s] = v == -1 ? DIR_NONE : v;
    }
    return true;
}

// Stops at the first count that fails to parse, leaving the later fields as they were.
static bool readCounts(const DATAFILE* obj, TileTransform* t) {
    return parseInt(tileProperty(obj, 'F', 'L', 'H', 'C'), &t->mirrorLrCount) &&
           parseInt(tileProperty(obj, 'F', 'L', 'V', 'C'), &t->mirrorUdCount) &&
           parseInt(tileProperty(obj, 'R', 'O', 'T', 'C'), &t->rotationCount);
}

// The caller casts each object's dat to BITMAP*, which is only sound after this check passes.
static bool datafileHasBitmaps(const DATAFILE* dat, int count) {
    if (!dat) return false;
    for (int i = 0; i < count; ++i)
        if (dat[i].type != DAT_BITMAP || !dat[i].dat) return false;
    return true;
}

static BITMAP* tileObject(int n) { return static_cast<BITMAP*>(tilesDataFile[n].dat); }

// The overlay of a control interchange lies in the interchange family, whose kinds are lower, so
// the caller's ascending loop has already filled its exit sides before they are merged here.
static xoError tileReadKind(TileKind n) {
    TileDef* def = &tileDefs[n];
    const DATAFILE* obj = &tilesDataFile[n];
    if (!readExitMask(obj, &def->exitMask) || !readExitSides(obj, def->exitSide)) return XO_ERR_SANITY;
    const bool control = tileKindFamily(n) == TILE_FAMILY_CONTROL_INTERCHANGE;
    if (control) {
        // The interchange's routes win over the control pipe's own.
        const TileDef* over = &tileDefs[tileInterchangeOverlayKind(n)];
        for (int s = 0; s < DIRECTION_COUNT; ++s)
            if (over->exitSide[s] != DIR_NONE) def->exitSide[s] = over->exitSide[s];
    }
    // This is the datafile's own bitmap, so a control interchange is drawn in place: its base pipe
    // recoloured in the control-pipe mode, then the overlay with its masked pixels skipped.
    def->bitmap = tileObject(n);
    if (control) {
        tilesDrawInMode(tileObject(tileInterchangeBasePipe(n)), def->bitmap, MODE_CONTROL_PIPE);
        masked_blit(tileObject(tileInterchangeOverlayKind(n)), def->bitmap, 0, 0, 0, 0, 32, 32);
    }
    // Paths start null and are filled by the later path stage.
    for (int s = 0; s < DIRECTION_COUNT; ++s) def->paths[s] = nullptr;
    return readCounts(obj, &tileTransforms[n]) ? XO_OK : XO_ERR_SANITY;
}

// Picture kinds keep their datafile bitmap but have no exits, so tileExitForEntry gives DIR_NONE
// for every side.
static void tileBuildPictureTables() {
    const TileFamily& pictures = tileFamilies[TILE_FAMILY_PICTURE];
    for (TileKind n = pictures.first; n <= pictures.last; ++n) {
        TileDef* def = &tileDefs[n];
        def->bitmap = tileObject(n);
        def->exitMask = 0;
        for (int s = 0; s < DIRECTION_COUNT; ++s) {
            def->exitSide[s] = DIR_NONE;
            def->paths[s] = nullptr;
        }
    }
    // The animation datafile's four blocks of twelve are reordered: objects 24-35 become frames
    // 0-11, 36-47 become 12-23, 0-11 become 24-35 and 12-23 become 36-47.
    for (int i = 0; i < 12; ++i) {
        tileAnimBitmaps[i] = static_cast<BITMAP*>(tileAnimDataFile[24 + i].dat);
        tileAnimBitmaps[12 + i] = static_cast<BITMAP*>(tileAnimDataFile[36 + i].dat);
        tileAnimBitmaps[24 + i] = static_cast<BITMAP*>(tileAnimDataFile[i].dat);
        tileAnimBitmaps[36 + i] = static_cast<BITMAP*>(tileAnimDataFile[12 + i].dat);
    }
    // Obstacle n sits at n - 1: 0-7 arrows, 8-15 splitter arrows, 16-20 obstacles, 21-24 keys,
    // 25-28 egg colours and 29-36 ducks.
    for (int i = 0; i < 8; ++i) {
        obstacleBitmaps[i] = tileObject(TILEOBJ_ARROW_FIRST + i);
        obstacleBitmaps[8 + i] = tileObject(TILEOBJ_SPLITTER_ARROW_FIRST + i);
        obstacleBitmaps[29 + i] = tileObject(TILEOBJ_DUCK_FIRST + i);
    }
    for (int i = 0; i < 5; ++i) obstacleBitmaps[16 + i] = tileObject(TILEOBJ_OBSTACLE_FIRST + i);
    BITMAP* key = tileObject(TILEOBJ_KEY);
    BITMAP* egg = tileObject(TILEOBJ_EGG_COLOUR);
    // Colour 0 is the picture unchanged; colours 1 to 3 are drawn in recolour modes 9 to 11.
    blit(key, keyBitmaps[0], 0, 0, 0, 0, key->w, key->h);
    blit(egg, eggColourBitmaps[0], 0, 0, 0, 0, egg->w, egg->h);
    for (int c = 1; c < TILE_COLOUR_COUNT; ++c) {
        tilesDrawInMode(key, keyBitmaps[c], MODE_COLOUR_FIRST + c - 1);
        tilesDrawInMode(egg, eggColourBitmaps[c], MODE_COLOUR_FIRST + c - 1);
    }
    // These entries share the work bitmaps, which tilesShutdown destroys, so tileFreeTables must
    // not destroy them.
    for (int c = 0; c < TILE_COLOUR_COUNT; ++c) {
        obstacleBitmaps[21 + c] = keyBitmaps[c];
        obstacleBitmaps[25 + c] = eggColourBitmaps[c];
    }
}

// A count that promises a transform the search did not find.
static bool tileTransformsBroken(const TileTransform* t) {
    // A count of 1 needs no partner kind; a rotation count of 4 with either turn unfound is
    // refused.
    return (t->mirrorLrCount >= 2 && t->mirroredLr == TILE_KIND_NONE) ||
           (t->mirrorUdCount >= 2 && t->mirroredUd == TILE_KIND_NONE) ||
           (t->rotationCount >= 4 && (t->rotatedAcw == TILE_KIND_NONE || t->rotatedCw == TILE_KIND_NONE));
}

// Plain pipes search the pipe family and interchanges both interchange families together; other
// special kinds map to themselves and the rest to TILE_EMPTY. The turning families then search
// within their own range, overwriting whatever the first loop set for their kinds.
static void tileBuildTransforms() {
    for (TileKind k = 0; k < TILE_PLACEABLE_COUNT; ++k) {
        TileTransform* t = &tileTransforms[k];
        if (tileKindIsPlainPipe(k)) {
            const TileFamily& pipes = tileFamilies[TILE_FAMILY_PIPE];
            tileFindTransforms(k, pipes.first, pipes.last);
        } else if (tileKindIsInterchange(k)) {
            // Both interchange families turn into one another.
            tileFindTransforms(k, tileFamilies[TILE_FAMILY_INTERCHANGE].first,
                               tileFamilies[TILE_FAMILY_CONTROL_INTERCHANGE].last);
        } else if (tileKindIsSpecial(k)) {
            t->mirroredLr = t->mirroredUd = t->rotatedAcw = t->rotatedCw = k;
        } else {
            t->mirroredLr = t->mirroredUd = t->rotatedAcw = t->rotatedCw = TILE_EMPTY;
        }
    }
    static const TileFamilyId turning[] = {
        TILE_FAMILY_INCUBATOR, TILE_FAMILY_NEST,       TILE_FAMILY_CYCLING_NEST, TILE_FAMILY_DELAY,
        TILE_FAMILY_SPACEWARP, TILE_FAMILY_SEPARATOR2, TILE_FAMILY_SEPARATOR5,   TILE_FAMILY_COUNTER,
    };
    for (TileFamilyId id : turning) {
        const TileFamily& f = tileFamilies[id];
        for (TileKind k = f.first; k <= f.last; ++k) tileFindTransforms(k, f.first, f.last);
    }
}

xoError tileBuildTables() {
    // Earlier tables are freed first so a rebuild does not leak them.
    tileFreeTables();
    // calloc zeroes every field, so rle starts null and tileFreeTables works on a half-built
    // table.
    tileDefs = static_cast<TileDef*>(std::calloc(TILE_KIND_COUNT, sizeof(TileDef)));
    tileTransforms = static_cast<TileTransform*>(std::calloc(TILE_PLACEABLE_COUNT, sizeof(TileTransform)));
    obstacleBitmaps = static_cast<BITMAP**>(std::calloc(OBSTACLE_COUNT, sizeof(BITMAP*)));
    if (!tileDefs || !tileTransforms || !obstacleBitmaps) {
        tileFreeTables();
        return XO_ERR_NOMEM;
    }
    // Every object must be there before any is read.
    if (!datafileHasBitmaps(tilesDataFile, TILEOBJ_COUNT) || !datafileHasBitmaps(tileAnimDataFile, TILE_ANIM_COUNT) ||
        !tileScratchBitmap || !keyBitmaps[TILE_COLOUR_COUNT - 1] || !eggColourBitmaps[TILE_COLOUR_COUNT - 1]) {
        tileFreeTables();
        return XO_ERR_SANITY;
    }
    for (TileKind n = 0; n < TILE_PLACEABLE_COUNT; ++n) {
        xoError r = tileReadKind(n);
        if (r < 0) {
            tileFreeTables();
            return r;
        }
    }
    tileBuildPictureTables();
    // Paths and transforms compare exits, so they run only after every placeable kind has been
    // read.
    tileBuildPaths();
    tileBuildTransforms();
    // Only placeable kinds have transform entries to check.
    for (TileKind k = 0; k < TILE_PLACEABLE_COUNT; ++k) {
        if (tileTransformsBroken(&tileTransforms[k])) {
            tileFreeTables();
            return XO_ERR_SANITY;
        }
    }
    // Coded once every picture is finished.
    for (TileKind n = 0; n < TILE_KIND_COUNT; ++n) {
        TileDef* def = &tileDefs[n];
        // A failed coding frees every table, including the sprites already coded.
        if (def->bitmap && !(def->rle = get_rle_sprite(def->bitmap))) {
            tileFreeTables();
            return XO_ERR_NOMEM;
        }
    }
    return XO_OK;
}

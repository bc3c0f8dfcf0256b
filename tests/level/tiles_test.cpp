// The tile table built from the generated tiles datafile, and the stage's
// refusal of malformed properties.
#include "level/tiles.h"

#include "level/square.h"

#include <allegro.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <set>
#include <string>

#include "tests/support/allegro_env.h"
#include "tests/support/coded_picture.h"
#include "xo/xoutil.h"

namespace {

// Fixture that loads the tiles stage from the game directory before each test and shuts it down
// after. Tests change the loaded datafile's properties and then call tileBuildTables again.
class TilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        pkTestStartAllegro();
        ASSERT_EQ(chdir(pkTestGameDir().c_str()), 0);
        ASSERT_EQ(tilesInit(), XO_OK);
    }
    void TearDown() override { tilesShutdown(); }

    // Turns the first four characters of name into an Allegro datafile id and walks the object's
    // property list up to DAT_END. It returns the entry itself so that its text can be changed in
    // place, or null if the object lacks it.
    static DATAFILE_PROPERTY* findProperty(int object, const char* name) {
        int id = DAT_ID(name[0], name[1], name[2], name[3]);
        for (DATAFILE_PROPERTY* p = tilesDataFile[object].prop; p && p->type != DAT_END; ++p)
            if (p->type == id) return p;
        return nullptr;
    }
    // A property missing from the object fails the ASSERT, which ends only this helper and leaves
    // the datafile unchanged.
    static void setProperty(int object, const char* name, const char* value) {
        DATAFILE_PROPERTY* p = findProperty(object, name);
        ASSERT_NE(p, nullptr);
        xoStrReplace(&p->dat, value);
    }
    // Retypes the entry instead of removing it, so the list keeps its DAT_END end while lookups by
    // the old id no longer find it.
    static void removeProperty(int object, const char* name) {
        DATAFILE_PROPERTY* p = findProperty(object, name);
        ASSERT_NE(p, nullptr);
        p->type = DAT_ID('G', 'O', 'N', 'E');
    }
    static std::string rawProperty(int object, const char* name) {
        return get_datafile_property(&tilesDataFile[object], DAT_ID(name[0], name[1], name[2], name[3]));
    }
};

// Bounds check first, so DIR_NONE or any value outside 0..7 is never used as a shift count.
bool inMask(DirectionMask mask, Direction d) { return d >= 0 && d < 8 && (mask & (1u << d)); }

// The EXIT text holds eight characters, the first being direction 7, so "00110000" sets bits 5 and
// 4, giving 0x30. Each open side must route somewhere, and each route must touch an open side.
TEST_F(TilesTest, ExitSidesAgreeWithTheExitMask) {
    for (TileKind k = 0; k < TILE_PLACEABLE_COUNT; ++k) {
        const TileDef& t = tileDefs[k];
        // The stage read the text the datafile holds.
        std::string exitText = rawProperty(k, "EXIT");
        ASSERT_EQ(exitText.size(), 8u) << k;
        for (int i = 0; i < 8; ++i) EXPECT_EQ(exitText[i] == '1', inMask(t.exitMask, 7 - i)) << k;
        for (Direction s = 0; s < 8; ++s) {
            Direction e = t.exitSide[s];
            if (inMask(t.exitMask, s)) {
                EXPECT_NE(e, DIR_NONE) << "kind " << k << " open side " << s;
            }
            if (e == DIR_NONE) continue;
            EXPECT_TRUE(e >= 0 && e < 8) << k;
            EXPECT_TRUE(inMask(t.exitMask, s) || inMask(t.exitMask, e)) << "kind " << k << " route " << s;
            if (!tileKindIsSpecial(k)) {
                // Pipes and interchanges route only between open sides.
                EXPECT_TRUE(inMask(t.exitMask, s) && inMask(t.exitMask, e)) << "kind " << k << " route " << s;
                EXPECT_NE(e, s) << k;
            }
        }
    }
    // Kinds 0 and 29 have neither exits nor routes.
    for (TileKind k : {0, 29}) {
        EXPECT_EQ(tileDefs[k].exitMask, 0u);
        for (Direction s = 0; s < 8; ++s) EXPECT_EQ(tileDefs[k].exitSide[s], DIR_NONE);
    }
    // Picture kinds take their bitmap straight from the datafile and have no exits, routes or
    // paths.
    for (TileKind k = TILE_PLACEABLE_COUNT; k < TILE_KIND_COUNT; ++k) {
        EXPECT_EQ(tileDefs[k].exitMask, 0u);
        EXPECT_EQ(tileDefs[k].bitmap, tilesDataFile[k].dat);
        for (Direction s = 0; s < 8; ++s) {
            EXPECT_EQ(tileDefs[k].exitSide[s], DIR_NONE);
            EXPECT_EQ(tileDefs[k].paths[s], nullptr);
        }
    }
}

// The check m == bit a | bit b holds only for masks with exactly two bits, and the two routes must
// lead each to the other. 28 different masks is every pair of the 8 sides, once each.
TEST_F(TilesTest, PlainPipesHoldEveryPairOfSides) {
    std::set<DirectionMask> masks;
    for (TileKind k = 1; k <= 28; ++k) {
        DirectionMask m = tileDefs[k].exitMask;
        Direction a = directionFromMaskBit(m), b = directionFromMaskBit(m & ~(1u << a));
        EXPECT_EQ(m, (1u << a) | (1u << b)) << "kind " << k << " has two exits";
        EXPECT_EQ(tileDefs[k].exitSide[a], b);
        EXPECT_EQ(tileDefs[k].exitSide[b], a);
        EXPECT_EQ(tileFindPipeByExits(m), k);
        EXPECT_EQ(tileFirstExitBit(k), 1u << a);
        masks.insert(m);
    }
    EXPECT_EQ(masks.size(), 28u);
    EXPECT_EQ(tileDefs[1].exitMask, 0x30u);
    EXPECT_EQ(tileDefs[2].exitMask, 0xC0u);
    EXPECT_EQ(tileDefs[7].exitMask, 0x09u);
    EXPECT_EQ(tileDefs[8].exitMask, 0x06u);
    // 0x31 has three bits and 0 has none, so no pipe matches either.
    EXPECT_EQ(tileFindPipeByExits(0x31), TILE_KIND_NONE);
    EXPECT_EQ(tileFindPipeByExits(0), TILE_KIND_NONE);
    EXPECT_EQ(tileFirstExitBit(TILE_EXIT), 16u);
}

// The range a kind's transforms are searched in.
void searchRange(TileKind k, TileKind* first, TileKind* last) {
    static const TileKind groups[][2] = {{1, 28},    {30, 109},  {112, 115}, {116, 119}, {120, 123},
                                         {124, 127}, {128, 135}, {136, 143}, {144, 151}, {152, 155}};
    for (const auto& g : groups)
        if (k >= g[0] && k <= g[1]) {
            *first = g[0];
            *last = g[1];
            return;
        }
    *first = *last = k;
}

// Each map must keep a kind inside its group. The image's exit mask must be the mapped mask, and
// each route s to e must become dir(s) to dir(e).
TEST_F(TilesTest, TransformsStayInTheirFamilyAndComeBack) {
    struct MapPair {
        TileKindMap kind;
        DirectionMap dir;
    };
    const MapPair maps[] = {{tileKindMirrorLeftRight, directionMirrorLeftRight},
                            {tileKindMirrorUpDown, directionMirrorUpDown},
                            {tileKindRotate45Cw, directionRotate45Cw},
                            {tileKindRotate45Acw, directionRotate45Acw}};
    for (TileKind k = 1; k < TILE_PLACEABLE_COUNT; ++k) {
        if (k == TILE_UNUSED) continue;
        TileKind first, last;
        searchRange(k, &first, &last);
        bool identity = first == last;
        for (const MapPair& m : maps) {
            TileKind t = tileApplyKindMap(k, m.kind);
            ASSERT_TRUE(t >= first && t <= last) << "kind " << k << " maps to " << t;
            if (identity) {
                EXPECT_EQ(t, k);
                continue;
            }
            EXPECT_EQ(tileDefs[t].exitMask, directionMaskMap(tileDefs[k].exitMask, m.dir)) << k;
            for (Direction s = 0; s < 8; ++s) {
                if (tileDefs[k].exitSide[s] != DIR_NONE) {
                    EXPECT_EQ(tileDefs[t].exitSide[m.dir(s)], m.dir(tileDefs[k].exitSide[s])) << k;
                }
            }
        }
        // Mirroring twice, or turning clockwise then back, returns the kind, and eight 45-degree
        // turns make a full circle.
        EXPECT_EQ(tileKindMirrorLeftRight(tileKindMirrorLeftRight(k)), k);
        EXPECT_EQ(tileKindMirrorUpDown(tileKindMirrorUpDown(k)), k);
        EXPECT_EQ(tileKindRotate45Acw(tileKindRotate45Cw(k)), k);
        TileKind turned = k;
        for (int i = 0; i < 8; ++i) turned = tileKindRotate45Cw(turned);
        EXPECT_EQ(turned, k);
        if (tileKindRotationCount(k) == 8) {
            EXPECT_EQ(tileKindRotate90Cw(k), tileKindRotate45Cw(tileKindRotate45Cw(k)));
            EXPECT_EQ(tileKindRotate90Acw(k), tileKindRotate45Acw(tileKindRotate45Acw(k)));
        }
        // Counts promise only what exists.
        EXPECT_GE(tileKindMirrorLrCount(k), 1);
        EXPECT_TRUE(tileKindRotationCount(k) == 1 || tileKindRotationCount(k) == 8) << k;
    }
    // Kinds 0 and 29 map to 0, and kinds 156 to 158 map to themselves under every transform.
    for (TileKind k : {0, 29})
        for (const MapPair& m : maps) EXPECT_EQ(tileApplyKindMap(k, m.kind), 0);
    for (TileKind k : {156, 157, 158})
        for (const MapPair& m : maps) EXPECT_EQ(tileApplyKindMap(k, m.kind), k);
    // Taps and the exit stay where the level edges need them.
    EXPECT_EQ(tileKindMirrorLrCount(TILE_POCKLET_TAP), 1);
    EXPECT_EQ(tileKindMirrorUdCount(TILE_DUCK_EGG_TAP), 1);
    EXPECT_EQ(tileKindMirrorLrCount(TILE_EXIT), 1);
}

// Even kind k and k + 1 share their exits but route differently. This pair is what
// squareToggleInterchange switches between, for example 41 and 40.
TEST_F(TilesTest, InterchangePairsSwitchRoutes) {
    for (TileKind k = 30; k <= 109; k += 2) {
        EXPECT_EQ(tileDefs[k].exitMask, tileDefs[k + 1].exitMask) << k;
        EXPECT_FALSE(tileExitTablesEqual(tileDefs[k].exitSide, tileDefs[k + 1].exitSide)) << k;
    }
}

// A plain TEST, run without tilesInit, so these answers come from the kind alone.
TEST(TilesKinds, OnlyControlPipeInterchangesHaveABaseAndAnOverlay) {
    for (TileKind k : {TILE_EMPTY, TILE_PIPE_LEFT_RIGHT, TILE_INTERCHANGE_LAST, TILE_POCKLET_TAP, TILE_EXIT}) {
        EXPECT_EQ(tileInterchangeBasePipe(k), TILE_KIND_NONE) << k;
        EXPECT_EQ(tileInterchangeOverlayKind(k), TILE_KIND_NONE) << k;
    }
}

// For each side the route comes from the overlay kind k - 32 where the overlay has one, and
// otherwise from the object's own EXTn text, "-1" meaning none. For example, kind 78 uses kind 46
// as its overlay.
TEST_F(TilesTest, ControlPipeInterchangesTakeTheOverlayRoutes) {
    for (TileKind k = 78; k <= 109; ++k) {
        TileKind over = tileInterchangeOverlayKind(k);
        TileKind base = tileInterchangeBasePipe(k);
        EXPECT_EQ(over, k - 32);
        ASSERT_TRUE(base == 1 || base == 2 || base == 7 || base == 8) << k;
        for (Direction s = 0; s < 8; ++s) {
            std::string own = rawProperty(k, (std::string("EXT") + char('0' + s)).c_str());
            Direction ownSide = std::atoi(own.c_str()) == -1 ? DIR_NONE : std::atoi(own.c_str());
            Direction overSide = tileDefs[over].exitSide[s];
            EXPECT_EQ(tileDefs[k].exitSide[s], overSide != DIR_NONE ? overSide : ownSide) << k << " side " << s;
            // The control pipe keeps its own route.
            if (tileDefs[base].exitSide[s] != DIR_NONE) {
                EXPECT_EQ(tileDefs[k].exitSide[s], tileDefs[base].exitSide[s]);
            }
        }
    }
    // Kinds 78 and 109 use base pipes 2 and 7, and kinds 93 and 94 use 1 and 8.
    EXPECT_EQ(tileInterchangeBasePipe(78), 2);
    EXPECT_EQ(tileInterchangeBasePipe(93), 1);
    EXPECT_EQ(tileInterchangeBasePipe(94), 8);
    EXPECT_EQ(tileInterchangeBasePipe(109), 7);
    EXPECT_EQ(tileInterchangeBasePipe(77), TILE_KIND_NONE);
}

// Obstacle pictures 0 to 20 are objects 189 to 209, 21 to 24 the keys, 25 to 28 the egg colours,
// and 29 to 36 objects 212 to 219. Animation entry i is frame (i + 24) mod 48, so 0 is frame 24
// and 24 is frame 0.
TEST_F(TilesTest, PictureTables) {
    auto obj = [](int n) { return static_cast<BITMAP*>(tilesDataFile[n].dat); };
    for (TileKind k = 0; k < TILE_KIND_COUNT; ++k) EXPECT_EQ(tileDefs[k].bitmap, obj(k));
    EXPECT_EQ(obstacleBitmaps[0], obj(189));
    EXPECT_EQ(obstacleBitmaps[7], obj(196));
    EXPECT_EQ(obstacleBitmaps[8], obj(197));
    EXPECT_EQ(obstacleBitmaps[15], obj(204));
    EXPECT_EQ(obstacleBitmaps[16], obj(205));
    EXPECT_EQ(obstacleBitmaps[20], obj(209));
    for (int c = 0; c < 4; ++c) {
        EXPECT_EQ(obstacleBitmaps[21 + c], keyBitmaps[c]);
        EXPECT_EQ(obstacleBitmaps[25 + c], eggColourBitmaps[c]);
    }
    EXPECT_EQ(obstacleBitmaps[29], obj(212));
    EXPECT_EQ(obstacleBitmaps[36], obj(219));
    // A code's picture; none for no obstacle and codes a square cannot hold.
    for (Obstacle o = 1; o <= OBSTACLE_COUNT; ++o) EXPECT_EQ(tileObstaclePicture(o), obstacleBitmaps[o - 1]) << o;
    // An obstacle code o is drawn with entry o - 1; no obstacle, negative codes and codes past the
    // count have no picture.
    for (Obstacle o : {OBSTACLE_NONE, -1, OBSTACLE_COUNT + 1}) EXPECT_EQ(tileObstaclePicture(o), nullptr) << o;
    auto anim = [](int n) { return static_cast<BITMAP*>(tileAnimDataFile[n].dat); };
    EXPECT_EQ(tileAnimBitmaps[0], anim(24));
    EXPECT_EQ(tileAnimBitmaps[11], anim(35));
    EXPECT_EQ(tileAnimBitmaps[12], anim(36));
    EXPECT_EQ(tileAnimBitmaps[24], anim(0));
    EXPECT_EQ(tileAnimBitmaps[36], anim(12));
    EXPECT_EQ(tileAnimBitmaps[47], anim(23));
    BITMAP* key = obj(210);
    ASSERT_EQ(keyBitmaps[0]->w, 12);
    ASSERT_EQ(eggColourBitmaps[0]->w, 8);
    // Key 0 is 12 pixels wide and must match object 210 pixel for pixel over the object's own
    // size.
    for (int y = 0; y < key->h; ++y)
        for (int x = 0; x < key->w; ++x) EXPECT_EQ(getpixel(keyBitmaps[0], x, y), getpixel(key, x, y));
    EXPECT_EQ(tileScratchBitmap->w, 32);
}

// Masked layers are drawn from the coded pictures: each must be the finished
// picture, the control-pipe interchanges painted at the build included.
TEST_F(TilesTest, EveryKindsCodedPictureDrawsThePicture) {
    for (TileKind n = 0; n < TILE_KIND_COUNT; ++n)
        EXPECT_EQ(codedPictureDifference(tileDefs[n].bitmap, tileDefs[n].rle), "") << "kind " << n;
}

TEST_F(TilesTest, DirectionMapInGroupKeepsTheGroup) {
    EXPECT_EQ(directionMapInGroup(5, 1, directionOpposite), 6);      // arrow left -> right
    EXPECT_EQ(directionMapInGroup(9, 1, directionOpposite), 12);     // splitter up-left -> down-right
    EXPECT_EQ(directionMapInGroup(16, 1, directionRotate90Cw), 13);  // splitter down -> left
    EXPECT_EQ(directionMapInGroup(30, 30, directionMirrorLeftRight), 31);
    EXPECT_EQ(directionMapInGroup(37, 30, directionOpposite), 36);
}

// One corrupted property: an object index, a four-character id and a text; value is null when the
// property is to be hidden.
struct BadProperty {
    int object;
    const char* name;
    const char* value;  // null: the property is missing
};

// Each case starts from a fresh tilesInit so that only its one property is bad. Wrong EXIT lengths
// or digits, EXTn values outside -1..7 or with trailing characters, and missing entries all fail.
// The failed build leaves tileDefs, tileTransforms and obstacleBitmaps null.
TEST_F(TilesTest, MalformedPropertiesFailTheBuild) {
    const BadProperty cases[] = {
        {1, "EXIT", "0011000"},   {1, "EXIT", "001100000"}, {1, "EXIT", "00110002"}, {1, "EXIT", ""},
        {40, "EXIT", "0011 000"}, {1, "EXT4", "8"},         {1, "EXT4", "127"},      {1, "EXT4", "-2"},
        {1, "EXT4", "x"},         {1, "EXT4", ""},          {3, "EXT0", "5x"},       {158, "FLHC", ""},
        {100, "ROTC", "abc"},     {1, "EXIT", nullptr},     {1, "EXT7", nullptr},    {120, "FLVC", nullptr},
        {0, "ROTC", nullptr},
    };
    for (const BadProperty& c : cases) {
        tilesShutdown();
        ASSERT_EQ(tilesInit(), XO_OK);
        if (c.value) setProperty(c.object, c.name, c.value);
        else removeProperty(c.object, c.name);
        EXPECT_EQ(tileBuildTables(), XO_ERR_SANITY) << c.object << " " << c.name;
        EXPECT_EQ(tileDefs, nullptr);
        EXPECT_EQ(tileTransforms, nullptr);
        EXPECT_EQ(obstacleBitmaps, nullptr);
    }
}

// "10000001" sets directions 7 and 0, giving 0x81.
TEST_F(TilesTest, ExitTextReadsMostSignificantFirst) {
    setProperty(1, "EXIT", "00110000");
    setProperty(TILE_DEAD_END, "EXIT", "10000001");
    ASSERT_EQ(tileBuildTables(), XO_OK);
    EXPECT_EQ(tileDefs[1].exitMask, 0x30u);
    EXPECT_EQ(tileDefs[TILE_DEAD_END].exitMask, 0x81u);
}

// Nests that leave only to the right have no mirror image and no turn.
void makeOneSidedNests(void (*set)(int, const char*, const char*)) {
    const TileFamily& nests = tileFamilies[TILE_FAMILY_NEST];
    for (int k = nests.first; k <= nests.last; ++k) {
        set(k, "EXIT", "00100000");
        for (int s = 0; s < 8; ++s) set(k, (std::string("EXT") + char('0' + s)).c_str(), s == DIR_LEFT ? "5" : "-1");
        set(k, "FLHC", "1");
        set(k, "FLVC", "2");
        set(k, "ROTC", "1");
    }
}

// With counts of 1, the missing left-right image and rotation are accepted as TILE_KIND_NONE,
// while the up-down image still pairs 113 with 112. A count that promises more on kind 113 must
// fail the build.
TEST_F(TilesTest, MissingTransformIsKeptOnlyWhereNoCountPromisesIt) {
    makeOneSidedNests(setProperty);
    ASSERT_EQ(tileBuildTables(), XO_OK);
    EXPECT_EQ(tileKindMirrorLeftRight(113), TILE_KIND_NONE);
    EXPECT_EQ(tileKindRotate45Cw(113), TILE_KIND_NONE);
    EXPECT_EQ(tileKindMirrorUpDown(113), 112);
    EXPECT_EQ(tileKindMirrorLeftRight(TILE_KIND_NONE), TILE_KIND_NONE);
    EXPECT_EQ(tileKindRotate90Cw(TILE_KIND_NONE), TILE_KIND_NONE);

    const char* promises[][2] = {{"FLHC", "2"}, {"ROTC", "4"}, {"ROTC", "8"}};
    for (const auto& p : promises) {
        // Runs the nest setup again each time so that the previous case's promise on kind 113 is
        // undone.
        makeOneSidedNests(setProperty);
        setProperty(113, p[0], p[1]);
        EXPECT_EQ(tileBuildTables(), XO_ERR_SANITY) << p[0] << "=" << p[1];
        EXPECT_EQ(tileTransforms, nullptr);
    }
}

TEST_F(TilesTest, MissingObjectsFailTheBuild) {
    int saved = tilesDataFile[TILEOBJ_COUNT - 1].type;
    // Retyping the last object makes the build fail. The type is put back before the rebuild, so
    // TearDown shuts down a stage whose tables were rebuilt.
    tilesDataFile[TILEOBJ_COUNT - 1].type = DAT_DATA;
    EXPECT_EQ(tileBuildTables(), XO_ERR_SANITY);
    tilesDataFile[TILEOBJ_COUNT - 1].type = saved;
    EXPECT_EQ(tileBuildTables(), XO_OK);
}

// Plain pipes 1 and 28 on the lower layers do not count. Kind 29, 30 or 158 on layer 3 does, so
// every layer is looked at, not only the first.
TEST_F(TilesTest, SquareHasNonPipeLooksAtEveryLayer) {
    Square sq;
    squareClear(&sq);
    EXPECT_EQ(squareHasNonPipe(&sq), 0);
    squareLayerSetKind(&sq.layers[0], 1);
    squareLayerSetKind(&sq.layers[1], 28);
    EXPECT_EQ(squareHasNonPipe(&sq), 0);
    for (TileKind k : {29, 30, 158}) {
        squareLayerSetKind(&sq.layers[3], k);
        EXPECT_EQ(squareHasNonPipe(&sq), -1) << k;
    }
}

// In an empty temporary directory tilesInit returns a negative code and loads no datafile. Two
// shutdowns in a row leave tileDefs null, and the test returns to the game directory for later
// tests.
TEST(TilesStage, MissingDatafileIsReported) {
    pkTestStartAllegro();
    std::string dir = pkTestTempDir("tiles");
    ASSERT_EQ(chdir(dir.c_str()), 0);
    EXPECT_LT(tilesInit(), 0);
    EXPECT_EQ(tilesDataFile, nullptr);
    tilesShutdown();
    tilesShutdown();
    EXPECT_EQ(tileDefs, nullptr);
    ASSERT_EQ(chdir(pkTestGameDir().c_str()), 0);
    rmdir(dir.c_str());
}

}  // namespace

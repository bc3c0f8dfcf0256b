// The sprites stage: frames, parts, variants and sizes from the datafile.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "game/sprite_objects.h"
#include "game/spriteanim.h"
#include "shell/settings.h"
#include "tests/support/allegro_env.h"
#include "tests/support/coded_picture.h"
#include "tests/support/file_bytes.h"
#include "xo/xofile.h"

namespace {

// A recolour map whose row m paints every visible pixel in colour m, so a
// picture tells which mode drew it.
COLOR_MAP modeMarkMap;

// Fills row m of the map with m for every colour but 0, so data[m][i] is m for any visible i and
// stays 0 for transparent pixels; a variant drawn through this map in mode m comes out as a solid
// patch of colour m.
void installModeMarkMap() {
    for (int m = 0; m < PAL_SIZE; ++m)
        for (int i = 0; i < PAL_SIZE; ++i) modeMarkMap.data[m][i] = static_cast<unsigned char>(i ? m : 0);
    // Allegro's lit and translucent drawing reads the global color_map, so the map must be
    // installed before spritesInit draws the recoloured variants; SetUp therefore calls this on
    // every test.
    color_map = &modeMarkMap;
}

// The set of non-zero colours of a bitmap.
std::set<int> coloursOf(BITMAP* b) {
    // Colour 0 is left out because it is the transparent colour of 8-bit masked pictures, so a
    // one-element result means a single mode drew every visible pixel.
    std::set<int> s;
    for (int y = 0; y < b->h; ++y)
        for (int x = 0; x < b->w; ++x)
            if (int c = getpixel(b, x, y)) s.insert(c);
    return s;
}

// Filled by recordFailure when it is installed as the datafile error handler, so the
// missing-datafile test can check what the loader reported.
std::string lastFailedPath;
xoError lastFailedError;
void recordFailure(const char* path, xoError error) {
    lastFailedPath = path;
    lastFailedError = error;
}

// Each test starts Allegro, puts every setting back to its default (several tests change settings
// globals) and then installs the mode map; TearDown shuts the sprites stage down so no sets built
// by one test leak into the next, even after a failed init.
class SpriteStageTest : public ::testing::Test {
protected:
    void SetUp() override {
        pkTestStartAllegro();
        settingsRestoreDefaults();
        installModeMarkMap();
    }
    void TearDown() override { spritesShutdown(); }
};

}  // namespace

TEST_F(SpriteStageTest, FramesAreCutFromTheTopAndTheRestIsNeverShown) {
    BITMAP* strips[SPRITE_FACING_COUNT];
    for (int f = 0; f < SPRITE_FACING_COUNT; ++f) {
        // Frame height is the strip height divided by the frame count: 37 / 3 = 12, so frames
        // cover rows 0-35 and row 36 belongs to no frame.
        strips[f] = create_bitmap_ex(8, 12 + f, 37);  // 37 = 3 x 12 + 1 spare row
        clear_bitmap(strips[f]);
        // Frame j gets a 3-pixel-wide block in colour 10 + j over exactly its 12 rows, so pixel
        // colours reveal where each frame was cut.
        for (int j = 0; j < 3; ++j) rectfill(strips[f], 0, j * 12, 2, j * 12 + 11, 10 + j);
    }
    ASSERT_EQ(spriteAnimSetBuild(SPRITE_KIND_POCKLET, strips, 3, 7), XO_OK);
    const SpriteAnimSet& set = spriteAnimSets[SPRITE_KIND_POCKLET];
    EXPECT_EQ(set.frameCount, 3);
    EXPECT_EQ(set.frameDelay, 7);
    for (int f = 0; f < SPRITE_FACING_COUNT; ++f) {
        EXPECT_EQ(set.facings[f].width, 12 + f);
        EXPECT_EQ(set.facings[f].height, 12);
        for (int j = 0; j < 3; ++j) {
            BITMAP* frame = set.facings[f].frames[j].bitmap;
            ASSERT_NE(frame, nullptr);
            EXPECT_TRUE(is_sub_bitmap(frame));
            EXPECT_EQ(frame->h, 12);
            // Colour 10 + j at both row 0 and row 11 proves frame j starts at strip row 12j and
            // ends before the next frame's block.
            EXPECT_EQ(getpixel(frame, 0, 0), 10 + j);
            EXPECT_EQ(getpixel(frame, 0, 11), 10 + j);
            ASSERT_NE(set.facings[f].frames[j].mask, nullptr);
            // The mask follows the drawn block: column 2 is inside it, column 3 is background.
            EXPECT_EQ(pmaskGetPixel(set.facings[f].frames[j].mask, 2, 5), 1);
            EXPECT_EQ(pmaskGetPixel(set.facings[f].frames[j].mask, 3, 5), 0);
        }
    }
    // Hotspots: facing up-right takes the "ld" key, down-left the "ru" key.
    offsetpockletmoveld = {3, 2};
    offsetpockletmoveru = {9, 8};
    // Hotspots are 16.16 fixed point, shifted back by half a pixel: an offset of 3 gives 3 * 65536
    // - 0x8000 = 163840.
    int32_t x, y;
    spriteKindHotspot(SPRITE_KIND_POCKLET, 1, &x, &y);
    EXPECT_EQ(x, 3 * 65536 - 0x8000);
    EXPECT_EQ(y, 2 * 65536 - 0x8000);
    spriteKindHotspot(SPRITE_KIND_POCKLET, 2, &x, &y);
    EXPECT_EQ(x, 9 * 65536 - 0x8000);
    // Settings are at their defaults here, so this checks the default duck-egg offset for facing
    // 7.
    spriteKindHotspot(SPRITE_KIND_DUCK_EGG, 7, &x, &y);
    EXPECT_EQ(x, 4 * 65536 - 0x8000);
    EXPECT_EQ(y, 3 * 65536 - 0x8000);
    // Kind 13 lies past the kinds 0-12 the other tests use, and it yields an x of 0.
    spriteKindHotspot(13, 0, &x, &y);
    EXPECT_EQ(x, 0);
    // The frames are sub-bitmaps of the strips, so the set is freed before its parent strips are
    // destroyed.
    spriteAnimSetFree(SPRITE_KIND_POCKLET);
    for (BITMAP* b : strips) destroy_bitmap(b);
}

TEST_F(SpriteStageTest, SplitIntoFourPartsByTheirRatio) {
    // The ratio 1:2:1:10 sums to 14 units; 143 / 14 = 10 rows per unit, giving heights 10, 20, 10
    // and 100 (140 rows) and leaving the bottom 3 rows unused.
    BITMAP* b = create_bitmap_ex(8, 14, 143);  // 143 / 14 = 10 per unit, 3 rows spare
    BITMAP *a, *c, *w, *d;
    ASSERT_EQ(bitmapSplit4(b, &a, 1, &c, 2, &w, 1, &d, 10), XO_OK);
    int y = 0;
    const int heights[4] = {10, 20, 10, 100};
    BITMAP* parts[4] = {a, c, w, d};
    for (int i = 0; i < 4; ++i) {
        ASSERT_NE(parts[i], nullptr);
        EXPECT_EQ(parts[i]->h, heights[i]);
        EXPECT_EQ(parts[i]->w, 14);
        // Sub-bitmaps of 8-bit memory bitmaps start at their parent's row.
        EXPECT_EQ(parts[i]->line[0], b->line[y]);
        y += heights[i];
    }
    // The parts share b's pixel memory, so they are destroyed before b.
    for (BITMAP* p : parts) destroy_bitmap(p);
    // Too small to give every part a row: nothing is left behind.
    BITMAP* tiny = create_bitmap_ex(8, 4, 3);
    EXPECT_EQ(bitmapSplit4(tiny, &a, 1, &c, 1, &w, 1, &d, 1), static_cast<xoError>(0x80003000u));
    EXPECT_EQ(a, nullptr);
    EXPECT_EQ(d, nullptr);
    destroy_bitmap(tiny);
    destroy_bitmap(b);
}

TEST_F(SpriteStageTest, StageBuildsEveryKindAndEffectFromTheDatafile) {
    // spritesInit loads the sprite datafile and builds every animation and effect set from it
    // using the current settings.
    ASSERT_EQ(spritesInit(), XO_OK);
    ASSERT_NE(spriteDataFile, nullptr);
    // Default pairs: 12 frames of 4 steps walking, 4 of 18 running.
    EXPECT_EQ(spriteAnimSets[SPRITE_KIND_POCKLET].frameCount, 12);
    EXPECT_EQ(spriteAnimSets[SPRITE_KIND_POCKLET].frameDelay, 4);
    EXPECT_EQ(spriteAnimSets[SPRITE_KIND_SUPER_POCKLET].frameCount, 4);
    EXPECT_EQ(spriteAnimSets[SPRITE_KIND_SUPER_POCKLET].frameDelay, 18);
    for (int k = 0; k < SPRITE_KINDS_USED; ++k)
        for (int f = 0; f < SPRITE_FACING_COUNT; ++f) {
            const SpriteFacing& facing = spriteAnimSets[k].facings[f];
            ASSERT_NE(facing.frames, nullptr) << "kind " << k;
            for (int j = 0; j < spriteAnimSets[k].frameCount; ++j) {
                ASSERT_NE(facing.frames[j].bitmap, nullptr);
                ASSERT_NE(facing.frames[j].mask, nullptr);
            }
        }
    // Kinds from SPRITE_KINDS_USED up to SPRITE_KIND_COUNT are never built and keep null frame
    // tables.
    for (int k = SPRITE_KINDS_USED; k < SPRITE_KIND_COUNT; ++k) EXPECT_EQ(spriteAnimSets[k].facings[0].frames, nullptr);

    // The borrowing kinds share their masks with kind - 2.
    for (int k : {2, 3, 6, 7, 10, 11})
        for (int f = 0; f < SPRITE_FACING_COUNT; ++f)
            for (int j = 0; j < spriteAnimSets[k].frameCount; ++j)
                EXPECT_EQ(spriteAnimSets[k].facings[f].frames[j].mask, spriteAnimSets[k - 2].facings[f].frames[j].mask);
    // The owning kinds 0, 1, 4, 5, 8, 9 and 12 and the borrowing kinds 2, 3, 6, 7, 10 and 11
    // together cover kinds 0-12 with no overlap.
    for (int k : {0, 1, 4, 5, 8, 9, 12}) EXPECT_TRUE(spriteKindOwnsMasks(k)) << k;
    // Kinds 4 and 5 each own their masks, so they must hold distinct objects.
    EXPECT_NE(spriteAnimSets[4].facings[0].frames[0].mask, spriteAnimSets[5].facings[0].frames[0].mask);

    for (int t = 0; t < EFFECT_TYPE_COUNT; ++t) {
        ASSERT_GT(effectAnimSets[t].frameCount, 0) << "type " << t;
        for (int d = 0; d < SPRITE_FACING_COUNT; ++d) ASSERT_NE(effectAnimSets[t].frames[d], nullptr) << "type " << t;
    }
    // One table for all directions, except the debris of types 6-12.
    EXPECT_EQ(effectAnimSets[EFFECT_BOMB_WICK].frames[0], effectAnimSets[EFFECT_BOMB_WICK].frames[7]);
    EXPECT_NE(effectAnimSets[EFFECT_FEATHERS_EXPLODED_POCKLET].frames[0],
              effectAnimSets[EFFECT_FEATHERS_EXPLODED_POCKLET].frames[1]);
    EXPECT_EQ(effectAnimSets[EFFECT_FLYING_POCKLET].frameCount, 1);
    EXPECT_EQ(effectAnimSets[EFFECT_FLYING_POCKLET].frameDelay, 1);
    // The bomb: wick and explosion frames are the same height (16:8 of the strip).
    BITMAP* bomb = static_cast<BITMAP*>(spriteDataFile[50].dat);
    // Both the wick and the explosion frame are one 24th of the bomb strip's height.
    EXPECT_EQ(effectAnimSets[EFFECT_BOMB_WICK].frames[0][0]->h, bomb->h / 24);
    EXPECT_EQ(effectAnimSets[EFFECT_BOMB_EXPLOSION].frames[0][0]->h, bomb->h / 24);
    // Blast phases in the ratio 1:2:1:10 for fowl.
    BITMAP* blast = static_cast<BITMAP*>(spriteDataFile[51].dat);
    EXPECT_EQ(effectAnimSets[EFFECT_COVERING_FIRST].frameCount, 2);
    // 1 + 2 + 1 + 10 = 14 units, so one unit is blast->h / 14, and each of the 2 covering frames
    // is one unit high.
    EXPECT_EQ(effectAnimSets[EFFECT_COVERING_FIRST].frames[0][0]->h, blast->h / 14);
    EXPECT_EQ(effectAnimSets[EFFECT_DISINTEGRATING_FIRST].frameCount, 10);
    EXPECT_EQ(fightCloudFrameCount, 8);
    ASSERT_NE(fightCloudFrames, nullptr);
    // Object 48 is handed out directly, with no frames cut from it.
    EXPECT_EQ(spriteExtraPicture, spriteDataFile[48].dat);
}

TEST_F(SpriteStageTest, VariantsAreDrawnInTheirRecolourModes) {
    ASSERT_EQ(spritesInit(), XO_OK);
    // Egg colours 2-4 in modes 9, 10, 11.
    for (int c = 1; c < 4; ++c)
        EXPECT_EQ(coloursOf(spriteAnimSets[4 + c].facings[3].frames[5].bitmap), std::set<int>{8 + c});
    EXPECT_EQ(coloursOf(effectAnimSets[EFFECT_KEY_POCKLET_FIRST + 2].frames[0][0]), std::set<int>{10});
    EXPECT_EQ(coloursOf(effectAnimSets[EFFECT_EGGSHELL_POCKLET_EGG + 3].frames[4][0]), std::set<int>{11});
    EXPECT_EQ(coloursOf(effectAnimSets[EFFECT_BLOWN_UP_FIRST + 3].frames[0][0]), std::set<int>{9});  // red egg
    // Radioactive frames cycle through 64 + 8i/n: frame 0 mode 64, frame 11 of 12 mode 71.
    const SpriteAnimSet& hot = spriteAnimSets[SPRITE_KIND_RADIOACTIVE_POCKLET];
    for (int f = 0; f < SPRITE_FACING_COUNT; ++f) {
        // With 12 frames, frame i uses mode 64 + 8i / 12 in integer division: i = 0 gives 64, i =
        // 6 gives 64 + 48 / 12 = 68, and i = 11 gives 64 + 88 / 12 = 71.
        EXPECT_EQ(coloursOf(hot.facings[f].frames[0].bitmap), std::set<int>{64});
        EXPECT_EQ(coloursOf(hot.facings[f].frames[11].bitmap), std::set<int>{71});
        EXPECT_EQ(coloursOf(hot.facings[f].frames[6].bitmap), std::set<int>{68});
    }
    const SpriteAnimSet& superHot = spriteAnimSets[SPRITE_KIND_SUPER_RADIOACTIVE_DUCK];
    // 66 is what 64 + 8 * 1 / n gives for n = 4, the running frame count.
    EXPECT_EQ(coloursOf(superHot.facings[0].frames[1].bitmap), std::set<int>{66});
    // The plain pictures are untouched.
    EXPECT_GT(coloursOf(spriteAnimSets[SPRITE_KIND_POCKLET].facings[0].frames[0].bitmap).size(), 3u);
}

// Play draws the coded frames: each must be the finished frame, painted
// variants included.
TEST_F(SpriteStageTest, EveryFramesCodedPictureDrawsTheFrame) {
    ASSERT_EQ(spritesInit(), XO_OK);
    for (int k = 0; k < SPRITE_KINDS_USED; ++k)
        for (int f = 0; f < SPRITE_FACING_COUNT; ++f)
            for (int j = 0; j < spriteAnimSets[k].frameCount; ++j) {
                const SpriteFrame& frame = spriteAnimSets[k].facings[f].frames[j];
                // codedPictureDifference returns an empty string when the coded (rle) form draws
                // the same pixels as the bitmap; this check covers every frame of every used kind,
                // recoloured ones included.
                ASSERT_EQ(codedPictureDifference(frame.bitmap, frame.rle), "")
                    << "kind " << k << " facing " << f << " frame " << j;
            }
    // Shut down and started again, the frames are coded afresh.
    spritesShutdown();
    // After a shutdown and a fresh init, the coded form must again match the new bitmap.
    ASSERT_EQ(spritesInit(), XO_OK);
    const SpriteFrame& hot = spriteAnimSets[SPRITE_KIND_RADIOACTIVE_DUCK].facings[5].frames[3];
    EXPECT_EQ(codedPictureDifference(hot.bitmap, hot.rle), "");
}

TEST_F(SpriteStageTest, FowlAndEggsFitTheirDefaultHotspots) {
    ASSERT_EQ(spritesInit(), XO_OK);
    for (int k = 0; k < SPRITE_KINDS_USED; ++k)
        for (int f = 0; f < SPRITE_FACING_COUNT; ++f) {
            const SpriteFacing& facing = spriteAnimSets[k].facings[f];
            // SPRITE_KIND_BIT_EGG in the kind number marks the egg kinds, which have their own
            // fixed size.
            bool egg = (k & SPRITE_KIND_BIT_EGG) != 0;
            if (egg) {
                EXPECT_EQ(facing.width, 8);
                EXPECT_EQ(facing.height, 6);
            } else {
                EXPECT_GE(facing.width, 10);
                EXPECT_LE(facing.width, 14);
                EXPECT_EQ(facing.height, 10);
            }
            // The hotspot lies on the middle of the picture (within a pixel).
            EXPECT_NEAR((facing.hotspotX + 0x8000) / 65536.0, facing.width / 2.0, 1.0) << k << "/" << f;
            EXPECT_NEAR((facing.hotspotY + 0x8000) / 65536.0, facing.height / 2.0, 1.0) << k << "/" << f;
        }
}

TEST_F(SpriteStageTest, MissingDatafileFailsWithTheLoadersMessage) {
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    std::string empty = pkTestTempDir("nosprites");
    // The empty directory makes the relative path datfiles/pksprite.dat unresolvable, so the
    // loader fails.
    ASSERT_EQ(chdir(empty.c_str()), 0);
    xoSetDatafileErrorHandler(recordFailure);
    lastFailedPath.clear();
    xoError r = spritesInit();
    // The handler is removed and the directory restored before any assertion, so a failing check
    // cannot leave the handler installed or the process in the temporary directory.
    xoSetDatafileErrorHandler(nullptr);
    ASSERT_EQ(chdir(cwd), 0);
    EXPECT_LT(r, 0);
    EXPECT_EQ(lastFailedPath, "datfiles/pksprite.dat");
    // The handler must receive the same error code that spritesInit returns.
    EXPECT_EQ(lastFailedError, r);
    EXPECT_EQ(spriteDataFile, nullptr);
    // Shutdown after a failed init must tolerate sets that were never built.
    spritesShutdown();  // nothing was made: nothing to free
}

TEST_F(SpriteStageTest, ShortDatafileIsRefused) {
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    std::string dir = pkTestTempDir("shortsprites");
    // Copies the real datafile and deletes object 097_SHELLDUCK7_PCX with the dat tool, leaving a
    // file one picture short that init must reject.
    ASSERT_EQ(
        pkTestRun("mkdir -p '" + dir + "/datfiles' && cp '" + std::string(cwd) + "/datfiles/pksprite.dat' '" + dir +
                  "/datfiles/' && dat -d '" + dir + "/datfiles/pksprite.dat' 097_SHELLDUCK7_PCX >/dev/null"),
        0);
    ASSERT_EQ(chdir(dir.c_str()), 0);
    xoError r = spritesInit();
    ASSERT_EQ(chdir(cwd), 0);
    EXPECT_LT(r, 0);
}

TEST_F(SpriteStageTest, ShutdownTwiceIsHarmless) {
    ASSERT_EQ(spritesInit(), XO_OK);
    spritesShutdown();
    EXPECT_EQ(spriteDataFile, nullptr);
    EXPECT_EQ(fightCloudFrames, nullptr);
    EXPECT_EQ(spriteAnimSets[0].facings[0].frames, nullptr);
    EXPECT_EQ(effectAnimSets[0].frames[0], nullptr);
    // The first shutdown nulled every pointer, so the second one must find nothing to free.
    spritesShutdown();
}

namespace {

// Frame counts the strips cannot hold are refused before anything is made:
// no huge allocation, no two-billion-frame loop, no overflowing sums.
TEST_F(SpriteStageTest, FrameCountsBeyondTheStripsAreRefused) {
    // The refusal names the setting.
    const struct {
        SettingAnimPair* pair;
        const char* key;
    } pairs[] = {{&apdpockletwalk, "apdpockletwalk"},
                 {&apdfightcloud, "apdfightcloud"},
                 {&apdbombexplosionwick, "apdbombexplosionwick"},
                 {&apdbombexplosion, "apdbombexplosion"},
                 {&apdpockletexplodedcovering, "apdpockletexplodedcovering"},
                 {&apdduckeggexplodeddisintegrating, "apdduckeggexplodeddisintegrating"},
                 {&apdpockleteggeggshellexplosion, "apdpockleteggeggshellexplosion"},
                 {&apdsuperpickup, "apdsuperpickup"}};
    for (const auto& p : pairs) {
        // Each value is tried alone on one pair, from a merely too-large 1000 to the signed
        // maximum, the first value that is negative when read as signed, and the unsigned maximum.
        for (uint32_t n : {1000u, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu}) {
            SCOPED_TRACE(std::string(p.key) + " " + std::to_string(n));
            SettingAnimPair saved = *p.pair;
            p.pair->count = n;
            xoError r = spritesInit();
            // Every one must be refused with SETTINGS_ERR_FRAME_COUNT, and the message must name
            // the key and the [SPRITES] section.
            EXPECT_EQ(r, SETTINGS_ERR_FRAME_COUNT);
            EXPECT_NE(std::string(xoGetErrorString(r))
                          .find(std::string("The setting \"") + p.key + "\" in section [SPRITES]"),
                      std::string::npos)
                << xoGetErrorString(r);
            // Each pair is restored right after its trial so only one setting is out of range at a
            // time.
            spritesShutdown();
            *p.pair = saved;
        }
    }
    // Phases whose sum passes the signed range.
    SettingAnimPair saved[2] = {apdpockletexplodedcovering, apdpockletexplodeddisintegrating};
    // Each count alone is one value, but their sum 0xFFFFFFFE exceeds the signed 32-bit range; any
    // negative error code passes here.
    apdpockletexplodedcovering.count = 0x7FFFFFFF;
    apdpockletexplodeddisintegrating.count = 0x7FFFFFFF;
    EXPECT_LT(spritesInit(), 0);
    spritesShutdown();
    apdpockletexplodedcovering = saved[0];
    apdpockletexplodeddisintegrating = saved[1];
    // With both pairs restored the defaults must build again, showing the refusals left no lasting
    // state.
    ASSERT_EQ(spritesInit(), XO_OK) << "the defaults still build";
    spritesShutdown();
}

TEST_F(SpriteStageTest, AnyHotspotOffsetGivesAHotspot) {
    xoVec saved = offsetpockletmovel;
    int32_t x = 0, y = 0;
    for (int32_t v : {0x7FFF, -0x8000, 0x7FFFFFFF, static_cast<int32_t>(0x80000000)}) {
        offsetpockletmovel = {v, v};
        spriteKindHotspot(SPRITE_KIND_POCKLET, 4, &x, &y);  // facing left
        // The expected value is computed in unsigned arithmetic, so the shift wraps modulo 2^32:
        // 0x7FFF gives 0x7FFF0000 - 0x8000 = 0x7FFE8000, and -0x8000 gives 0x80000000 - 0x8000 =
        // 0x7FFF8000.
        EXPECT_EQ(x, static_cast<int32_t>((static_cast<uint32_t>(v) << 16) - 0x8000u)) << v;
    }
    offsetpockletmovel = saved;
}

}  // namespace

namespace {

// Reads 4 bytes at at as a big-endian value, the byte order the datafile uses for its headers.
uint32_t get32(const std::string& b, size_t at) {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(b[at + i]);
    return v;
}
void put32(std::string* b, size_t at, uint32_t v) {
    // Writes v big-endian, the inverse of get32.
    for (int i = 0; i < 4; ++i) (*b)[at + i] = static_cast<char>(v >> (24 - 8 * i));
}

// The unpacked datafile with the bitmap of its first object cut to its top
// row, the file's framing kept whole.
std::string withFirstBitmapOneRowHigh(std::string b) {
    // The first 8 bytes are the "slh.ALL." magic and the next 4 hold the object count, so the
    // first chunk starts at 12.
    size_t at = 12;  // behind "slh.ALL." and the object count
    while (b.compare(at, 4, "prop") == 0) at += 12 + get32(b, at + 8);
    EXPECT_EQ(b.compare(at, 4, "BMP "), 0);
    // An object chunk is its type, then two 4-byte sizes (packed and unpacked), then the data.
    const size_t data = at + 12;
    const uint32_t size = get32(b, at + 4);
    // The bitmap data begins with 2 bytes of colour depth, 2 of width and 2 of height, followed by
    // w bytes per row at 8 bits per pixel.
    const uint32_t w = (static_cast<unsigned char>(b[data + 2]) << 8) | static_cast<unsigned char>(b[data + 3]);
    EXPECT_EQ(static_cast<unsigned char>(b[data + 1]), 8u) << "8-bit pictures";
    // The header plus the first row is 6 + w bytes; setting the height bytes to 0 and 1 makes it a
    // one-row bitmap.
    std::string row = b.substr(data, 6 + w);
    row[4] = 0;
    row[5] = 1;
    b.replace(data, size, row);
    // In an unpacked file the packed and unpacked sizes are equal, so both are set to the new
    // length to keep the chunk framing consistent.
    put32(&b, at + 4, static_cast<uint32_t>(row.size()));
    put32(&b, at + 8, static_cast<uint32_t>(row.size()));
    return b;
}

}  // namespace

// A picture too small for a frame count the file left at its built-in value
// is the datafile's fault: the message names the datafile and the picture,
// not the setting. A changed count is still the setting's.
TEST_F(SpriteStageTest, APictureTooSmallForTheBuiltInCountNamesTheDatafile) {
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    const std::string whole = filebytes::readText(std::string(cwd) + "/datfiles/pksprite.dat");
    ASSERT_EQ(whole.compare(0, 8, "slh.ALL."), 0) << "an unpacked datafile";
    const std::string dir = pkTestTempDir("flatsprites");
    ASSERT_EQ(pkTestRun("mkdir -p '" + dir + "/datfiles'"), 0);
    // The temporary stream is flushed and closed at the end of this statement, so the file is
    // complete before spritesInit reads it.
    std::ofstream(dir + "/datfiles/pksprite.dat", std::ios::binary) << withFirstBitmapOneRowHigh(whole);
    ASSERT_EQ(chdir(dir.c_str()), 0);

    struct Case {
        uint32_t walkFrames;
        xoError result;
        std::vector<std::string> named, unnamed;
    } cases[] = {
        {12,
         SETTINGS_ERR_FRAME_PICTURE,
         {"\"datfiles/pksprite.dat\" is damaged", "object 0 (a pocklet walking strip)", "\"apdpockletwalk\""},
         {"Lower it"}},
        {13, SETTINGS_ERR_FRAME_COUNT, {"The setting \"apdpockletwalk\" in section [SPRITES]"}, {"damaged"}},
    };
    ASSERT_EQ(apdpockletwalk.count, cases[0].walkFrames) << "the built-in count";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.walkFrames);
        apdpockletwalk.count = c.walkFrames;
        const xoError r = spritesInit();
        // Shutting down before the checks means the next case starts from empty sets even when the
        // checks fail.
        spritesShutdown();
        EXPECT_EQ(r, c.result);
        const std::string text = xoGetErrorString(r);
        for (const std::string& s : c.named) EXPECT_NE(text.find(s), std::string::npos) << text;
        for (const std::string& s : c.unnamed) EXPECT_EQ(text.find(s), std::string::npos) << text;
    }
    // apdpockletwalk was changed by the cases, so the defaults are put back for the tests that
    // follow.
    settingsRestoreDefaults();
    ASSERT_EQ(chdir(cwd), 0);
    pkTestRun("rm -rf '" + dir + "'");
}

// The game takes its pictures by number and assets/pksprite.cpp makes them in
// order: each number holds the picture made for it, named with that number.
TEST_F(SpriteStageTest, EachObjectNumberHoldsThePictureMadeForIt) {
    const struct {
        int32_t object;
        const char* name;
        int32_t facings;
    } objects[] = {
        {OBJ_POCKLET, "POCKLET", 8},
        {OBJ_SUPER_POCKLET, "SUPERPOCKLET", 8},
        {OBJ_DUCK, "DUCK", 8},
        {OBJ_SUPER_DUCK, "SUPERDUCK", 8},
        {OBJ_POCKLET_EGG, "POCKLETEGG", 8},
        {OBJ_DUCK_EGG, "DUCKEGG", 8},
        {OBJ_EXTRA_PICTURE, "VANISH", 1},
        {OBJ_FIGHT_CLOUD, "FIGHTCLOUD", 1},
        {OBJ_BOMB, "BOMB", 1},
        {OBJ_BLAST_POCKLET, "BLASTPOCKLET", 1},
        {OBJ_BLAST_DUCK, "BLASTDUCK", 1},
        {OBJ_BLAST_POCKLET_EGG, "BLASTPOCKLETEGG", 1},
        {OBJ_BLAST_DUCK_EGG, "BLASTDUCKEGG", 1},
        {OBJ_EXTRA_TIME_POCKLET, "TIMEPOCKLET", 1},
        {OBJ_EXTRA_TIME_DUCK, "TIMEDUCK", 1},
        {OBJ_MIN_SPEED, "MINSPEED", 1},
        {OBJ_KEY_POCKLET, "KEYPOCKLET", 1},
        {OBJ_KEY_DUCK, "KEYDUCK", 1},
        {OBJ_RADIOACTIVE, "RADIOACTIVE", 1},
        {OBJ_SUPER, "SUPER", 1},
        {OBJ_FEATHERS_BEATEN_POCKLET, "FEATHERSPOCKLET", 1},
        {OBJ_FEATHERS_BEATEN_DUCK, "FEATHERSDUCK", 1},
        {OBJ_FLYING_POCKLET, "FLYINGPOCKLET", 1},
        {OBJ_FLYING_DUCK, "FLYINGDUCK", 1},
        {OBJ_FEATHERS_POCKLET, "BURSTPOCKLET", 8},
        {OBJ_FEATHERS_DUCK, "BURSTDUCK", 8},
        {OBJ_EGGSHELL_POCKLET_EGG, "SHELLPOCKLET", 8},
        {OBJ_EGGSHELL_DUCK_EGG, "SHELLDUCK", 8},
    };
    DATAFILE* data = load_datafile("datfiles/pksprite.dat");
    ASSERT_NE(data, nullptr);
    int32_t count = 0;
    while (data[count].type != DAT_END) ++count;
    EXPECT_EQ(count, SPRITE_OBJECT_COUNT);
    int32_t named = 0;
    for (const auto& o : objects)
        for (int32_t f = 0; f < o.facings; ++f, ++named) {
            char want[64];
            // Objects with 8 facings get the facing digit after their name and single objects get
            // none; for example, facing 7 of SHELLDUCK at number 97 gives 097_SHELLDUCK7_PCX.
            std::snprintf(want, sizeof want, "%03d_%s%s_PCX", static_cast<int>(o.object + f), o.name,
                          o.facings > 1 ? std::to_string(f).c_str() : "");
            ASSERT_LT(o.object + f, count) << want;
            EXPECT_STREQ(get_datafile_property(&data[o.object + f], DAT_NAME), want);
        }
    // Every number is named and every name is checked, so this count equal to the file's object
    // count means no object is left out of the table.
    EXPECT_EQ(named, SPRITE_OBJECT_COUNT) << "every object is named here";
    unload_datafile(data);
}

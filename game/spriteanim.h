// Sprite animation sets, effect animation sets and the sprites stage.
#pragma once
#include <allegro.h>

#include <cstdint>

#include "platform/pmask.h"
#include "xo/xoerror.h"

constexpr int32_t SPRITE_KIND_COUNT = 16;  // 13-15 stay empty
constexpr int32_t SPRITE_KINDS_USED = 13;
constexpr int32_t EFFECT_TYPE_COUNT = 54;
constexpr int32_t SPRITE_FACING_COUNT = 8;
constexpr int32_t SPRITE_DATA_OBJECTS = 98;

// Sprite kinds.
constexpr int32_t SPRITE_KIND_POCKLET = 0;
constexpr int32_t SPRITE_KIND_SUPER_POCKLET = 1;
constexpr int32_t SPRITE_KIND_RADIOACTIVE_POCKLET = 2;
constexpr int32_t SPRITE_KIND_SUPER_RADIOACTIVE_POCKLET = 3;
constexpr int32_t SPRITE_KIND_POCKLET_EGG = 4;  // 4-7 by colour
constexpr int32_t SPRITE_KIND_DUCK = 8;
constexpr int32_t SPRITE_KIND_SUPER_DUCK = 9;
constexpr int32_t SPRITE_KIND_RADIOACTIVE_DUCK = 10;
constexpr int32_t SPRITE_KIND_SUPER_RADIOACTIVE_DUCK = 11;
constexpr int32_t SPRITE_KIND_DUCK_EGG = 12;
constexpr int32_t SPRITE_KIND_BIT_SUPER = 1;
constexpr int32_t SPRITE_KIND_BIT_RADIOACTIVE = 2;
constexpr int32_t SPRITE_KIND_BIT_EGG = 4;
constexpr int32_t SPRITE_KIND_BIT_DUCK = 8;

// Effect types.
constexpr int32_t EFFECT_BOMB_WICK = 0;
constexpr int32_t EFFECT_BOMB_EXPLOSION = 1;
constexpr int32_t EFFECT_FLYING_POCKLET = 2;
constexpr int32_t EFFECT_FLYING_DUCK = 3;
constexpr int32_t EFFECT_FEATHERS_BEATEN_POCKLET = 4;
constexpr int32_t EFFECT_FEATHERS_BEATEN_DUCK = 5;
constexpr int32_t EFFECT_FEATHERS_EXPLODED_POCKLET = 6;
constexpr int32_t EFFECT_FEATHERS_EXPLODED_DUCK = 7;
constexpr int32_t EFFECT_EGGSHELL_POCKLET_EGG = 8;  // 8-11 by colour
constexpr int32_t EFFECT_EGGSHELL_DUCK_EGG = 12;
constexpr int32_t EFFECT_BLOWN_UP_FIRST = 13;        // 13-19: pocklet, duck, 4 egg colours, duck egg
constexpr int32_t EFFECT_COVERING_FIRST = 20;        // 20-26, same order
constexpr int32_t EFFECT_WAITING_FIRST = 27;         // 27-33
constexpr int32_t EFFECT_DISINTEGRATING_FIRST = 34;  // 34-40
constexpr int32_t EFFECT_EXTRA_TIME_POCKLET = 41;
constexpr int32_t EFFECT_EXTRA_TIME_DUCK = 42;
constexpr int32_t EFFECT_SUPER_PICKUP = 43;
constexpr int32_t EFFECT_RADIOACTIVE_PICKUP = 44;
constexpr int32_t EFFECT_KEY_POCKLET_FIRST = 45;  // 45-48 by key colour
constexpr int32_t EFFECT_KEY_DUCK_FIRST = 49;     // 49-52
constexpr int32_t EFFECT_MIN_SPEED_PICKUP = 53;

// Recolour modes used here.
constexpr int32_t SPRITE_RECOLOUR_COLOUR_FIRST = 9;  // 9, 10, 11: colours 2-4
constexpr int32_t SPRITE_RECOLOUR_CYCLE_FIRST = 64;  // 64-71

struct SpriteFrame {
    BITMAP* bitmap;  // sub-bitmap of the facing's strip
    PixelMask* mask;
    RLE_SPRITE* rle;  // the finished picture run-length coded for drawing; may be null
};

struct SpriteFacing {
    SpriteFrame* frames;  // frame count entries
    int32_t width;
    int32_t height;
    int32_t hotspotX;  // 16.16
    int32_t hotspotY;
};

struct SpriteAnimSet {
    int32_t frameDelay;
    int32_t frameCount;
    SpriteFacing facings[SPRITE_FACING_COUNT];
};

struct EffectAnimSet {
    int32_t frameDelay;
    int32_t frameCount;
    BITMAP** frames[SPRITE_FACING_COUNT];  // one table per direction, often shared
};

extern SpriteAnimSet spriteAnimSets[SPRITE_KIND_COUNT];
extern EffectAnimSet effectAnimSets[EFFECT_TYPE_COUNT];
extern DATAFILE* spriteDataFile;
extern BITMAP** fightCloudFrames;
extern int32_t fightCloudFrameCount;
extern BITMAP* spriteExtraPicture;

xoError spritesInit();
void spritesShutdown();

// Fills a kind's set from its eight strips (facing order).
xoError spriteAnimSetBuild(int32_t kind, BITMAP* const strips[SPRITE_FACING_COUNT], int32_t frameCount,
                           int32_t frameDelay);
// Destroys a kind's frames; masks only when the kind owns them.
void spriteAnimSetFree(int32_t kind);
// Codes every kind's finished frames for drawing (after any painting).
xoError spriteAnimSetsMakeRle();
// True for the kinds that make their own masks (0, 1, 4, 5, 8, 9, 12).
int32_t spriteKindOwnsMasks(int32_t kind);

// One frame table of the strip, shared by all eight directions.
xoError effectAnimSetBuild(int32_t type, BITMAP* strip, int32_t frameCount, int32_t frameDelay);
// One frame table per direction from eight strips.
xoError effectAnimSetBuildDirections(int32_t type, BITMAP* const strips[SPRITE_FACING_COUNT], int32_t frameCount,
                                     int32_t frameDelay);
void effectAnimSetFree(int32_t type);

// Four parts of heights a, b, c, d units stacked from the top.
xoError bitmapSplit4(BITMAP* bitmap, BITMAP** partA, int32_t countA, BITMAP** partB, int32_t countB, BITMAP** partC,
                     int32_t countC, BITMAP** partD, int32_t countD);

// Species hotspot of a kind's facing, 16.16, from the SPRITES offset keys.
void spriteKindHotspot(int32_t kind, int32_t facing, int32_t* x, int32_t* y);

// Effect sprites: explosions, feathers, debris, pickups and the bomb's wick,
// in a pool of their own.
#pragma once
#include <allegro.h>

#include <cstdint>

#include "game/live_slots.h"
#include "game/spriteanim.h"
#include "level/squaregrid.h"
#include "xo/xoerror.h"
#include "xo/xogeom.h"

struct Sprite;
struct Square;

struct EffectSprite {
    const EffectAnimSet* animSet;  // null marks a free record
    int32_t state;
    Sprite* owner;  // null once the owner has been removed from its pool
    Square* square;
    int32_t x, y;     // 16.16 level pixels of the frame's top-left corner
    int32_t vx, vy;   // 16.16 pixels per step
    BITMAP** frames;  // one of the set's eight tables
    int32_t frame;
    int32_t frameCountdown;
    // Links among the owner's effects; prevLink is null when unlinked.
    EffectSprite* nextOfOwner;
    EffectSprite** prevLink;
};

struct EffectSpritePool {
    EffectSprite* records;
    uint32_t capacity;
    int32_t active;
    LiveSlots live;  // the records in use
};

xoError effectSpritePoolCreate(EffectSpritePool* pool, uint32_t n);
void effectSpritePoolDestroy(EffectSpritePool* pool);
// The lowest free record; null when the pool is full or no owner is given.
// attached: aligned to the owner's frame by the DirectionMask alignment;
// otherwise centred on the square. offset (16.16) may be null.
EffectSprite* effectSpritePoolSpawn(EffectSpritePool* pool, int32_t type, const SquareGrid* grid, int32_t column,
                                    int32_t row, Sprite* owner, int32_t attached, const xoVec* offset,
                                    int32_t frameTable, DirectionMask alignment);
void effectSpritePoolRemove(EffectSpritePool* pool, EffectSprite* effect);
// The first record in use at or after index from, in pool order; null when
// none. A record taken or freed meanwhile is seen as it is now.
EffectSprite* effectSpritePoolNextLive(const EffectSpritePool* pool, uint32_t from);
// The next record in use after e (the first when e is null), in pool order.
EffectSprite* effectSpritePoolLiveAfter(const EffectSpritePool* pool, const EffectSprite* e);
// The effect no longer belongs to its owner.
void effectSpriteDropOwner(EffectSprite* effect);

// The state an effect type starts in.
int32_t effectTypeStartState(int32_t type);
// The type number (index of the animation set), -1 for a free record.
int32_t effectTypeOf(const EffectSprite* effect);

void effectSpriteAdvanceFrame(EffectSprite* effect, int32_t delay);
void effectSpriteSetType(EffectSprite* effect, int32_t type);
void effectSpriteHomeOnOwner(EffectSprite* effect);
void effectSpriteMarkDirty(const EffectSprite* effect, const SquareGrid* grid);

// Every effect the sprite owns loses its owner (used when a sprite is removed).
void effectSpritesForgetOwner(Sprite* owner);

// The sprite pool: spawning, removing and walking the live sprites.
#include <cstdlib>

#include "game/effect.h"
#include "game/sprite.h"
#include "level/path.h"

// Index 1 counts live ducks, index 0 other live fowl, and eggs are not counted.
int32_t spriteLiveFowl[2];

void spriteCountFowl(const SpriteAnimSet* kind, int32_t by) {
    if (!kind) return;
    const int32_t k = static_cast<int32_t>(kind - spriteAnimSets);
    // Kinds whose index has the egg bit are skipped. Every other kind adds `by` to the slot chosen
    // by its duck bit.
    if (!(k & SPRITE_KIND_BIT_EGG)) spriteLiveFowl[(k & SPRITE_KIND_BIT_DUCK) ? 1 : 0] += by;
}

static void spriteResetLinks(Sprite* sprite) {
    for (SpriteLink& link : sprite->links) {
        // Each link starts out of every list and points back at its sprite. This lets linkLeave
        // and linkInto tell a fresh link from a linked one.
        link.list.next = link.list.prev = nullptr;
        link.sprite = sprite;
        link.square = nullptr;
        link.layer = SPRITE_NO_LAYER;
    }
}

// A record is set up when it is taken: the zeroed pages of a big pool that
// is never filled are never touched.
xoError spritePoolCreate(SpritePool* pool, uint32_t n) {
    if (!pool) return XO_ERR_SANITY;
    *pool = SpritePool{};
    if (n == 0) return XO_ERR_SANITY;
    pool->records = static_cast<Sprite*>(std::calloc(n, sizeof(Sprite)));
    if (!pool->records || liveSlotsCreate(&pool->live, n) < 0) {
        // Whatever was allocated is released, and the pool is zeroed again.
        spritePoolDestroy(pool);
        return XO_ERR_NOMEM;
    }
    pool->capacity = n;
    return XO_OK;
}

void spritePoolDestroy(SpritePool* pool) {
    if (!pool) return;
    // Effects still owned by its sprites must not point into freed records.
    if (pool->records)
        for (Sprite* s = spritePoolLiveAfter(pool, nullptr); s; s = spritePoolLiveAfter(pool, s)) {
            effectSpritesForgetOwner(s);
            spriteCountFowl(s->kind, -1);
        }
    std::free(pool->records);
    liveSlotsDestroy(&pool->live);
    *pool = SpritePool{};
}

Sprite* spritePoolNextLive(const SpritePool* pool, uint32_t from) {
    const uint32_t i = liveSlotsNext(&pool->live, from);
    return i == LIVE_SLOTS_NONE ? nullptr : &pool->records[i];
}

Sprite* spritePoolLiveAfter(const SpritePool* pool, const Sprite* s) {
    // A sprite's slot is its offset in records. The search starts one slot after it, or at slot 0
    // for null.
    return spritePoolNextLive(pool, s ? static_cast<uint32_t>(s - pool->records) + 1 : 0);
}

Sprite* spritePoolSpawn(SpritePool* pool, int32_t kind, const SquareGrid* grid, int32_t column, int32_t row,
                        int32_t layer, const TileDef* tile, Direction entrySide, int32_t startIndex) {
    if (!pool || !pool->records || !grid || !tile || kind < 0 || kind >= SPRITE_KIND_COUNT) return nullptr;
    if (entrySide < 0 || entrySide >= DIRECTION_COUNT) return nullptr;
    const uint32_t index = liveSlotsFirstFree(&pool->live);
    // A full pool returns null without touching any record.
    if (index == LIVE_SLOTS_NONE) return nullptr;
    Sprite* s = &pool->records[index];

    const SpriteAnimSet* set = &spriteAnimSets[kind];
    s->kind = set;
    s->column = column;
    s->row = row;
    s->layer = layer;
    s->square = &grid->rows[row][column];
    s->path = tile->paths[entrySide];
    s->exitSide = tile->exitSide[entrySide];
    s->mainState = 1;
    s->subState = 1;
    s->countdown = 0;
    s->partner = nullptr;
    s->incubator = nullptr;
    s->pathIndex = startIndex;
    s->frame = 0;
    s->frameCountdown = set->frameDelay;
    spriteResetLinks(s);

    // The position starts at the square's corner plus the path's first point. The steps 1 to
    // startIndex are then added, skipping centre markers and stopping early at the end marker.
    // With startIndex 0, only the first point counts.
    s->x = (column * 32) << 16;
    s->y = (row * 32) << 16;
    if (s->path) {
        s->x += s->path[0].x;
        s->y += s->path[0].y;
        for (int32_t i = 1; i <= startIndex && s->path[i].x != PATH_END; ++i) {
            if (s->path[i].x == PATH_CENTRE) continue;
            s->x += s->path[i].x;
            s->y += s->path[i].y;
        }
    }
    // The sprite faces away from the entry side. Its hotspot is removed after the facing is set,
    // because the hotspot belongs to that facing.
    s->facingFrames = &set->facings[directionOpposite(entrySide)];
    spriteRemoveHotspot(s);
    spriteUpdatePixel(s);
    // The sprite is linked into the squares' draw lists before its slot is marked live and
    // counted.
    spriteRelink(s, grid);
    liveSlotsSet(&pool->live, index);
    spriteCountFowl(s->kind, 1);
    ++pool->active;
    return s;
}

void spritePoolRemove(SpritePool* pool, Sprite* sprite) {
    // A record with no kind is already removed, so a second call returns here and does not
    // decrement active twice.
    if (!pool || !sprite || !sprite->kind) return;
    spriteUnlinkAll(sprite);
    // The partner's back pointer is cleared only if it still points at this sprite.
    if (sprite->partner && sprite->partner->partner == sprite) sprite->partner->partner = nullptr;
    sprite->partner = nullptr;
    effectSpritesForgetOwner(sprite);
    spriteCountFowl(sprite->kind, -1);
    // A null kind marks the record as dead for spritesOverlap and for any later spritePoolRemove.
    sprite->kind = nullptr;
    sprite->mainState = 0;
    sprite->subState = 0;
    sprite->square = nullptr;
    sprite->incubator = nullptr;
    // The live slot is cleared only for a record inside this pool.
    if (sprite >= pool->records && sprite < pool->records + pool->capacity)
        liveSlotsClear(&pool->live, static_cast<uint32_t>(sprite - pool->records));
    --pool->active;
}

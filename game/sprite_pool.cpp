#include <cstdlib>

#include "game/effect.h"
#include "game/sprite.h"
#include "level/path.h"

static void spriteResetLinks(Sprite* sprite) {
    for (SpriteLink& link : sprite->links) {
        link.list.next = link.list.prev = nullptr;
        link.sprite = sprite;
        link.square = nullptr;
        link.layer = SPRITE_NO_LAYER;
    }
}

xoError spritePoolCreate(SpritePool* pool, uint32_t n) {
    if (!pool) return XO_ERR_SANITY;
    *pool = SpritePool{};
    if (n == 0) return XO_ERR_SANITY;
    pool->records = static_cast<Sprite*>(std::calloc(n, sizeof(Sprite)));
    if (!pool->records) return XO_ERR_NOMEM;
    pool->capacity = n;
    for (uint32_t i = 0; i < n; ++i) {
        Sprite* s = &pool->records[i];
        spriteResetLinks(s);
        s->layer = SPRITE_NO_LAYER;
    }
    return XO_OK;
}

void spritePoolDestroy(SpritePool* pool) {
    if (!pool) return;
    std::free(pool->records);
    *pool = SpritePool{};
}

Sprite* spritePoolSpawn(SpritePool* pool, int32_t kind, const SquareGrid* grid, int32_t column, int32_t row,
                        int32_t layer, const TileDef* tile, Direction entrySide, int32_t startIndex) {
    if (!pool || !pool->records || !grid || !tile || kind < 0 || kind >= SPRITE_KIND_COUNT) return nullptr;
    if (entrySide < 0 || entrySide >= DIRECTION_COUNT) return nullptr;
    Sprite* s = nullptr;
    for (uint32_t i = 0; i < pool->capacity && !s; ++i)
        if (!pool->records[i].kind) s = &pool->records[i];
    if (!s) return nullptr;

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
    s->pathIndex = startIndex;
    s->frame = 0;
    s->frameCountdown = set->frameDelay;
    spriteResetLinks(s);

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
    s->facingFrames = &set->facings[directionOpposite(entrySide)];
    spriteRemoveHotspot(s);
    spriteUpdatePixel(s);
    spriteRelink(s, grid);
    ++pool->active;
    return s;
}

void spritePoolRemove(SpritePool* pool, Sprite* sprite) {
    if (!pool || !sprite || !sprite->kind) return;
    spriteUnlinkAll(sprite);
    if (sprite->partner && sprite->partner->partner == sprite) sprite->partner->partner = nullptr;
    sprite->partner = nullptr;
    effectSpritesForgetOwner(sprite);
    sprite->kind = nullptr;
    sprite->mainState = 0;
    sprite->subState = 0;
    sprite->square = nullptr;
    --pool->active;
}

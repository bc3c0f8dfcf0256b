// The pool of effect sprites: spawning, walking the live ones, dropping owners.
#include <cstdlib>

#include "game/effect.h"
#include "game/sprite.h"

// Tests run in order and some are ranges, so a type matched earlier never reaches a later range
// test; any type not listed starts in state 0.
int32_t effectTypeStartState(int32_t type) {
    if (type == EFFECT_BOMB_WICK) return 1;
    if (type == EFFECT_FLYING_POCKLET || type == EFFECT_FLYING_DUCK) return 7;
    if (type == EFFECT_FEATHERS_BEATEN_POCKLET || type == EFFECT_FEATHERS_BEATEN_DUCK) return 8;
    if (type >= EFFECT_FEATHERS_EXPLODED_POCKLET && type <= EFFECT_EGGSHELL_DUCK_EGG) return 9;
    if (type >= EFFECT_BLOWN_UP_FIRST && type < EFFECT_COVERING_FIRST) return 3;
    if (type == EFFECT_EXTRA_TIME_POCKLET) return 10;
    if (type == EFFECT_EXTRA_TIME_DUCK) return 11;
    if (type == EFFECT_SUPER_PICKUP) return 15;
    if (type == EFFECT_RADIOACTIVE_PICKUP) return 16;
    if (type >= EFFECT_KEY_POCKLET_FIRST && type < EFFECT_KEY_DUCK_FIRST) return 13;
    if (type >= EFFECT_KEY_DUCK_FIRST && type < EFFECT_MIN_SPEED_PICKUP) return 14;
    if (type == EFFECT_MIN_SPEED_PICKUP) return 12;
    return 0;
}

// The set pointer's offset into effectAnimSets is the type; a free record, whose set is null,
// gives -1.
int32_t effectTypeOf(const EffectSprite* effect) {
    if (!effect || !effect->animSet) return -1;
    return static_cast<int32_t>(effect->animSet - effectAnimSets);
}

// The pool is zeroed before any check, so on every failure it is left empty, and after a failed
// allocation destroy frees whatever was made. calloc zeroes each record, so each starts with a
// null set, meaning free.
xoError effectSpritePoolCreate(EffectSpritePool* pool, uint32_t n) {
    if (!pool) return XO_ERR_SANITY;
    *pool = EffectSpritePool{};
    if (n == 0) return XO_ERR_SANITY;
    pool->records = static_cast<EffectSprite*>(std::calloc(n, sizeof(EffectSprite)));
    if (!pool->records || liveSlotsCreate(&pool->live, n) < 0) {
        effectSpritePoolDestroy(pool);
        return XO_ERR_NOMEM;
    }
    pool->capacity = n;
    return XO_OK;
}

void effectSpritePoolDestroy(EffectSpritePool* pool) {
    if (!pool) return;
    // Owners still alive must not list freed records.
    if (pool->records)
        for (EffectSprite* e = effectSpritePoolLiveAfter(pool, nullptr); e; e = effectSpritePoolLiveAfter(pool, e))
            effectSpriteDropOwner(e);
    // Afterwards the pool is zeroed again, reading as empty with capacity 0.
    std::free(pool->records);
    liveSlotsDestroy(&pool->live);
    *pool = EffectSpritePool{};
}

EffectSprite* effectSpritePoolNextLive(const EffectSpritePool* pool, uint32_t from) {
    const uint32_t i = liveSlotsNext(&pool->live, from);
    return i == LIVE_SLOTS_NONE ? nullptr : &pool->records[i];
}

// Moves on from the index after e, which must point into this pool's records; starting from null
// and feeding back each result walks every live record in order.
EffectSprite* effectSpritePoolLiveAfter(const EffectSpritePool* pool, const EffectSprite* e) {
    return effectSpritePoolNextLive(pool, e ? static_cast<uint32_t>(e - pool->records) + 1 : 0);
}

// prevLink points at whichever pointer holds this record, the owner's effects head or the previous
// effect's nextOfOwner, so unlinking needs neither the owner nor a walk. An unlinked effect only
// loses its owner.
void effectSpriteDropOwner(EffectSprite* effect) {
    if (!effect) return;
    if (effect->prevLink) {
        *effect->prevLink = effect->nextOfOwner;
        if (effect->nextOfOwner) effect->nextOfOwner->prevLink = effect->prevLink;
    }
    effect->nextOfOwner = nullptr;
    effect->prevLink = nullptr;
    effect->owner = nullptr;
}

// Each drop unlinks the head, whose prevLink is &owner->effects, which moves the head on; the loop
// ends when the list is empty. owner must not be null.
void effectSpritesForgetOwner(Sprite* owner) {
    while (owner->effects) effectSpriteDropOwner(owner->effects);
}

EffectSprite* effectSpritePoolSpawn(EffectSpritePool* pool, int32_t type, const SquareGrid* grid, int32_t column,
                                    int32_t row, Sprite* owner, int32_t attached, const xoVec* offset,
                                    int32_t frameTable, DirectionMask alignment) {
    // Rejects a bad pool, grid, owner or type, a facing table out of range, or a table without a
    // first frame, whose size places the effect.
    if (!pool || !pool->records || !grid || !owner || type < 0 || type >= EFFECT_TYPE_COUNT) return nullptr;
    if (frameTable < 0 || frameTable >= SPRITE_FACING_COUNT) return nullptr;
    const EffectAnimSet* set = &effectAnimSets[type];
    if (!set->frames[frameTable] || !set->frames[frameTable][0]) return nullptr;
    // Takes the lowest free index; the record is marked live only at the end, once fully set up.
    const uint32_t index = liveSlotsFirstFree(&pool->live);
    if (index == LIVE_SLOTS_NONE) return nullptr;
    EffectSprite* e = &pool->records[index];

    e->animSet = set;
    e->state = effectTypeStartState(type);
    e->owner = owner;
    // Pushes the effect onto the front of the owner's list and repoints the old head's prevLink at
    // the new record's nextOfOwner.
    e->nextOfOwner = owner->effects;
    e->prevLink = &owner->effects;
    if (owner->effects) owner->effects->prevLink = &e->nextOfOwner;
    owner->effects = e;
    e->square = &grid->rows[row][column];
    e->frames = set->frames[frameTable];
    e->frame = 0;
    e->frameCountdown = set->frameDelay;
    e->vx = e->vy = 0;
    int32_t w = e->frames[0]->w, h = e->frames[0]->h;
    // Attached effects start at the owner's corner and move by the spare room: left keeps it,
    // right adds all of it, neither centres it. With a 32-pixel-wide owner and a 16-pixel frame,
    // centring adds 16 * 65536 / 2, 8 pixels. A left bit wins over a right bit, and up over down.
    if (attached) {
        int32_t spareX = owner->frameWidth - w, spareY = owner->frameHeight - h;
        e->x = owner->x;
        e->y = owner->y;
        if (alignment & (DIRMASK_UP_LEFT | DIRMASK_DOWN_LEFT | DIRMASK_LEFT)) {
        } else if (alignment & (DIRMASK_UP_RIGHT | DIRMASK_DOWN_RIGHT | DIRMASK_RIGHT)) {
            e->x += spareX * 65536;
        } else {
            e->x += (spareX * 65536) / 2;
        }
        if (alignment & (DIRMASK_UP_LEFT | DIRMASK_UP_RIGHT | DIRMASK_UP)) {
        } else if (alignment & (DIRMASK_DOWN_LEFT | DIRMASK_DOWN_RIGHT | DIRMASK_DOWN)) {
            e->y += spareY * 65536;
        } else {
            e->y += (spareY * 65536) / 2;
        }
    } else {
        // Centred in the 32-pixel square, plus half a pixel: column 3 with a 20-pixel frame gives
        // 96 + 6 = 102, so x is 102.5 in 16.16.
        e->x = (column * 32 + ((32 - w) >> 1)) * 65536 + 0x8000;
        e->y = (row * 32 + ((32 - h) >> 1)) * 65536 + 0x8000;
    }
    if (offset) {
        e->x += offset->x;
        e->y += offset->y;
    }
    liveSlotsSet(&pool->live, index);
    ++pool->active;
    return e;
}

void effectSpritePoolRemove(EffectSpritePool* pool, EffectSprite* effect) {
    // A free record is ignored, so removing one twice leaves active unchanged; the live bit is
    // cleared only for a record inside this pool.
    if (!pool || !effect || !effect->animSet) return;
    effectSpriteDropOwner(effect);
    effect->animSet = nullptr;
    effect->state = 0;
    effect->square = nullptr;
    if (effect >= pool->records && effect < pool->records + pool->capacity)
        liveSlotsClear(&pool->live, static_cast<uint32_t>(effect - pool->records));
    --pool->active;
}

// Counts down each call; when it reaches 0 the frame moves on and the countdown restarts from
// delay. The frame is not capped at the set's frameCount, so callers must test for the end.
void effectSpriteAdvanceFrame(EffectSprite* effect, int32_t delay) {
    if (--effect->frameCountdown > 0) return;
    effect->frameCountdown = delay;
    ++effect->frame;
}

// Keeps the facing: the current frames pointer is looked up among the old set's tables and the
// same table of the new set is taken, or table 0 when none matches. frame and countdown carry over
// unchanged.
void effectSpriteSetType(EffectSprite* effect, int32_t type) {
    if (type < 0 || type >= EFFECT_TYPE_COUNT || !effect->animSet) return;
    int32_t table = 0;
    for (int32_t d = 0; d < SPRITE_FACING_COUNT; ++d)
        if (effect->animSet->frames[d] == effect->frames) {
            table = d;
            break;
        }
    effect->animSet = &effectAnimSets[type];
    effect->frames = effect->animSet->frames[table];
}

void effectSpriteHomeOnOwner(EffectSprite* effect) {
    const Sprite* owner = effect->owner;
    const EffectAnimSet* set = effect->animSet;
    if (!owner || !owner->kind || !set) return;
    // Progress p is frameDelay * frame + frameCountdown as a share of frameDelay * frameCount, in
    // 1024ths; the effect then moves p/1024 of the remaining way to the owner's hotspot, less half
    // its frame. With delay 4 and 8 frames, frame 2 with countdown 3 gives 11 * 1024 / 32 = 352,
    // about a third of the gap. 64-bit products keep 16.16 distances times 1024 from overflowing.
    int64_t span = static_cast<int64_t>(set->frameDelay) * set->frameCount;
    if (span <= 0) return;
    int64_t p = ((static_cast<int64_t>(set->frameDelay) * effect->frame + effect->frameCountdown) * 1024) / span;
    BITMAP* f = effect->frames[0];
    int32_t targetX = owner->x + owner->facingFrames->hotspotX - (f->w << 16) / 2;
    int32_t targetY = owner->y + owner->facingFrames->hotspotY - (f->h << 16) / 2;
    effect->x += static_cast<int32_t>((static_cast<int64_t>(targetX - effect->x) * p) / 1024);
    effect->y += static_cast<int32_t>((static_cast<int64_t>(targetY - effect->y) * p) / 1024);
}

void effectSpriteMarkDirty(const EffectSprite* effect, const SquareGrid* grid) {
    if (!effect->animSet || !effect->frames) return;
    int32_t frame = effect->frame;
    // The frame is clamped into the set's range because advancing can go past the last frame.
    if (frame >= effect->animSet->frameCount) frame = effect->animSet->frameCount - 1;
    if (frame < 0) frame = 0;
    BITMAP* f = effect->frames[frame];
    xoRect r = {effect->x >> 16, effect->y >> 16, f->w, f->h};
    gridMarkRectCornersDirty(grid->rows, static_cast<int32_t>(grid->width), static_cast<int32_t>(grid->height), &r);
}

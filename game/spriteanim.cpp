// Sprite and effect animation sets built from the sprite datafile.
#include "game/spriteanim.h"

#include <cstdlib>

#include "shell/settings.h"
#include "xo/xogfx.h"

// Indexed by sprite kind and by effect type. The build and free functions below fill and empty
// these entries.
SpriteAnimSet spriteAnimSets[SPRITE_KIND_COUNT];
EffectAnimSet effectAnimSets[EFFECT_TYPE_COUNT];

// A bitmap or sub-bitmap could not be made.
static constexpr xoError SPRITE_ERR_BITMAP = XO_ERR_GFX_FAILURE;

// Returns -1 (true) for an in-range kind without the radioactive bit, and 0 for a radioactive or
// out-of-range kind. A radioactive kind borrows masks from the kind two below it, so 10 borrows
// from 8.
int32_t spriteKindOwnsMasks(int32_t kind) {
    if (kind < 0 || kind >= SPRITE_KIND_COUNT) return 0;
    return (kind & SPRITE_KIND_BIT_RADIOACTIVE) ? 0 : -1;
}

// Hotspot keys of one species, in facing order: lu, ld, ru, rd, l, r, u, d.
static const xoVec* const speciesOffsets[6][SPRITE_FACING_COUNT] = {
    {&offsetpockletmovelu, &offsetpockletmoveld, &offsetpockletmoveru, &offsetpockletmoverd, &offsetpockletmovel,
     &offsetpockletmover, &offsetpockletmoveu, &offsetpockletmoved},
    {&offsetsuperpockletmovelu, &offsetsuperpockletmoveld, &offsetsuperpockletmoveru, &offsetsuperpockletmoverd,
     &offsetsuperpockletmovel, &offsetsuperpockletmover, &offsetsuperpockletmoveu, &offsetsuperpockletmoved},
    {&offsetduckmovelu, &offsetduckmoveld, &offsetduckmoveru, &offsetduckmoverd, &offsetduckmovel, &offsetduckmover,
     &offsetduckmoveu, &offsetduckmoved},
    {&offsetsuperduckmovelu, &offsetsuperduckmoveld, &offsetsuperduckmoveru, &offsetsuperduckmoverd,
     &offsetsuperduckmovel, &offsetsuperduckmover, &offsetsuperduckmoveu, &offsetsuperduckmoved},
    {&offsetpockleteggmovelu, &offsetpockleteggmoveld, &offsetpockleteggmoveru, &offsetpockleteggmoverd,
     &offsetpockleteggmovel, &offsetpockleteggmover, &offsetpockleteggmoveu, &offsetpockleteggmoved},
    {&offsetduckeggmovelu, &offsetduckeggmoveld, &offsetduckeggmoveru, &offsetduckeggmoverd, &offsetduckeggmovel,
     &offsetduckeggmover, &offsetduckeggmoveu, &offsetduckeggmoved},
};

// Species of each kind (index into speciesOffsets), -1 for none.
static const int32_t kindSpecies[SPRITE_KIND_COUNT] = {0, 1, 0, 1, 4, 4, 4, 4, 2, 3, 2, 3, 5, -1, -1, -1};

// Starts at 0,0, so a bad kind or facing, or a kind with no species, gives a zero hotspot. Each
// offset becomes 16.16 less half a pixel: an x of 5 gives 5*65536-32768 = 294912, which is 4.5.
void spriteKindHotspot(int32_t kind, int32_t facing, int32_t* x, int32_t* y) {
    *x = 0;
    *y = 0;
    if (kind < 0 || kind >= SPRITE_KIND_COUNT || facing < 0 || facing >= SPRITE_FACING_COUNT) return;
    int32_t species = kindSpecies[kind];
    if (species < 0) return;
    const xoVec* offset = speciesOffsets[species][facing];
    // Wrapping unsigned arithmetic: any offset gives a value, never an overflow.
    *x = static_cast<int32_t>((static_cast<uint32_t>(offset->x) << 16) - 0x8000u);
    *y = static_cast<int32_t>((static_cast<uint32_t>(offset->y) << 16) - 0x8000u);
}

xoError spriteAnimSetBuild(int32_t kind, BITMAP* const strips[SPRITE_FACING_COUNT], int32_t frameCount,
                           int32_t frameDelay) {
    // These checks run before anything in the set is written, so a bad strip leaves the set
    // untouched.
    if (kind < 0 || kind >= SPRITE_KIND_COUNT || !strips || frameCount < 1) return XO_ERR_SANITY;
    // Every frame at least one pixel high, checked before anything is made.
    for (int32_t f = 0; f < SPRITE_FACING_COUNT; ++f)
        if (!strips[f] || strips[f]->h / frameCount < 1) return SPRITE_ERR_BITMAP;
    SpriteAnimSet* set = &spriteAnimSets[kind];
    set->frameDelay = frameDelay;
    set->frameCount = frameCount;
    // A radioactive kind takes its masks from kind-2, which must already be built with at least as
    // many frames. Kind 3, for example, reuses kind 1's masks.
    bool shared = !spriteKindOwnsMasks(kind);
    const SpriteAnimSet* maskSource = shared ? &spriteAnimSets[kind - 2] : nullptr;
    // A failed return leaves the frames made so far in the set, for spriteAnimSetFree to release.
    for (int32_t f = 0; f < SPRITE_FACING_COUNT; ++f) {
        SpriteFacing* facing = &set->facings[f];
        BITMAP* strip = strips[f];
        if (!strip) return XO_ERR_SANITY;
        facing->width = strip->w;
        // Frames are stacked top to bottom in the strip. A 96-pixel strip with 4 frames gives
        // 24-pixel frames at y 0, 24, 48 and 72.
        facing->height = strip->h / frameCount;
        spriteKindHotspot(kind, f, &facing->hotspotX, &facing->hotspotY);
        // calloc leaves each frame's bitmap, mask and rle zeroed, so a later free skips parts that
        // were never made.
        facing->frames = static_cast<SpriteFrame*>(std::calloc(static_cast<size_t>(frameCount), sizeof(SpriteFrame)));
        if (!facing->frames) return XO_ERR_NOMEM;
        const SpriteFacing* source = maskSource ? &maskSource->facings[f] : nullptr;
        if (shared && (!source->frames || maskSource->frameCount < frameCount)) return XO_ERR_SANITY;
        for (int32_t j = 0; j < frameCount; ++j) {
            SpriteFrame* frame = &facing->frames[j];
            if (facing->height < 1) return SPRITE_ERR_BITMAP;
            frame->bitmap = create_sub_bitmap(strip, 0, j * facing->height, facing->width, facing->height);
            if (!frame->bitmap) return SPRITE_ERR_BITMAP;
            if (shared) {
                // The mask pointer is taken, not copied, so it stays the source kind's mask.
                frame->mask = source->frames[j].mask;
            } else {
                frame->mask = pmaskCreate(frame->bitmap);
                if (!frame->mask) return XO_ERR_NOMEM;
            }
        }
    }
    return XO_OK;
}

// The coded sprite is taken from the bitmap as it is now. Any earlier coding is destroyed first,
// so a second call recodes. Facings with no frames are skipped.
xoError spriteAnimSetsMakeRle() {
    for (SpriteAnimSet& set : spriteAnimSets)
        for (SpriteFacing& facing : set.facings) {
            if (!facing.frames) continue;
            for (int32_t j = 0; j < set.frameCount; ++j) {
                SpriteFrame* frame = &facing.frames[j];
                if (frame->rle) destroy_rle_sprite(frame->rle);
                frame->rle = frame->bitmap ? get_rle_sprite(frame->bitmap) : nullptr;
                // A failed coding stops the pass with out-of-memory, and frames after it keep
                // their old coding.
                if (frame->bitmap && !frame->rle) return XO_ERR_NOMEM;
            }
        }
    return XO_OK;
}

void spriteAnimSetFree(int32_t kind) {
    if (kind < 0 || kind >= SPRITE_KIND_COUNT) return;
    SpriteAnimSet* set = &spriteAnimSets[kind];
    // Only an owning kind destroys its masks, so a mask shared with a radioactive kind is
    // destroyed once, by its owner. The set is zeroed afterwards.
    bool owns = spriteKindOwnsMasks(kind) != 0;
    for (int32_t f = 0; f < SPRITE_FACING_COUNT; ++f) {
        SpriteFacing* facing = &set->facings[f];
        if (!facing->frames) continue;
        // Bitmaps first, then the masks made of them.
        for (int32_t j = 0; j < set->frameCount; ++j) {
            if (facing->frames[j].rle) destroy_rle_sprite(facing->frames[j].rle);
            if (facing->frames[j].bitmap) destroy_bitmap(facing->frames[j].bitmap);
        }
        for (int32_t j = 0; j < set->frameCount; ++j)
            if (owns && facing->frames[j].mask) pmaskDestroy(facing->frames[j].mask);
        std::free(facing->frames);
        facing->frames = nullptr;
    }
    *set = SpriteAnimSet{};
}

// The table goes to out as soon as it exists, so after a later failure the caller still holds the
// partly filled table. Entries not yet filled stay null.
static xoError cutFrames(BITMAP* strip, int32_t frameCount, BITMAP*** out) {
    *out = nullptr;
    if (!strip || frameCount < 1) return XO_ERR_SANITY;
    if (strip->h / frameCount < 1) return SPRITE_ERR_BITMAP;
    BITMAP** frames = static_cast<BITMAP**>(std::calloc(static_cast<size_t>(frameCount), sizeof(BITMAP*)));
    if (!frames) return XO_ERR_NOMEM;
    *out = frames;
    int32_t h = strip->h / frameCount;
    if (h < 1) return SPRITE_ERR_BITMAP;
    for (int32_t j = 0; j < frameCount; ++j) {
        frames[j] = create_sub_bitmap(strip, 0, j * h, strip->w, h);
        if (!frames[j]) return SPRITE_ERR_BITMAP;
    }
    return XO_OK;
}

xoError effectAnimSetBuild(int32_t type, BITMAP* strip, int32_t frameCount, int32_t frameDelay) {
    if (type < 0 || type >= EFFECT_TYPE_COUNT) return XO_ERR_SANITY;
    EffectAnimSet* set = &effectAnimSets[type];
    set->frameDelay = frameDelay;
    set->frameCount = frameCount;
    BITMAP** frames = nullptr;
    xoError r = cutFrames(strip, frameCount, &frames);
    // The one table is stored for all eight directions even after a failure, so effectAnimSetFree
    // finds it and frees it once.
    for (int32_t d = 0; d < SPRITE_FACING_COUNT; ++d) set->frames[d] = frames;
    return r;
}

xoError effectAnimSetBuildDirections(int32_t type, BITMAP* const strips[SPRITE_FACING_COUNT], int32_t frameCount,
                                     int32_t frameDelay) {
    if (type < 0 || type >= EFFECT_TYPE_COUNT || !strips) return XO_ERR_SANITY;
    EffectAnimSet* set = &effectAnimSets[type];
    set->frameDelay = frameDelay;
    set->frameCount = frameCount;
    for (int32_t d = 0; d < SPRITE_FACING_COUNT; ++d) {
        // Each direction gets its own table. A failure stops here and leaves the later directions
        // as they were.
        xoError r = cutFrames(strips[d], frameCount, &set->frames[d]);
        if (r < 0) return r;
    }
    return XO_OK;
}

void effectAnimSetFree(int32_t type) {
    if (type < 0 || type >= EFFECT_TYPE_COUNT) return;
    EffectAnimSet* set = &effectAnimSets[type];
    for (int32_t d = 0; d < SPRITE_FACING_COUNT; ++d) {
        BITMAP** frames = set->frames[d];
        if (!frames) continue;
        // A table shared by several directions is freed once.
        for (int32_t e = d; e < SPRITE_FACING_COUNT; ++e)
            if (set->frames[e] == frames) set->frames[e] = nullptr;
        // Tables are freed using the frameCount the set was built with.
        for (int32_t j = 0; j < set->frameCount; ++j)
            if (frames[j]) destroy_bitmap(frames[j]);
        std::free(frames);
    }
    *set = EffectAnimSet{};
}

// The height is split into total-count units, and each part is its count times the unit, stacked
// from y 0. A height of 100 with counts 1, 2, 3, 4 gives a unit of 10 and parts 10, 20, 30, 40 at
// y 0, 10, 30, 60. Rows left over by the division go unused. A zero count or a failed sub-bitmap
// destroys the parts made so far and returns the error.
xoError bitmapSplit4(BITMAP* bitmap, BITMAP** partA, int32_t countA, BITMAP** partB, int32_t countB, BITMAP** partC,
                     int32_t countC, BITMAP** partD, int32_t countD) {
    BITMAP** parts[4] = {partA, partB, partC, partD};
    const int32_t counts[4] = {countA, countB, countC, countD};
    // Outputs are nulled first, so on any error every part is null or destroyed and nulled.
    for (BITMAP** p : parts) *p = nullptr;
    // Counts are summed in 64 bits, so four large counts cannot overflow before the height check.
    int64_t total = 0;
    for (int32_t c : counts) {
        if (c < 0) return SPRITE_ERR_BITMAP;
        total += c;
    }
    // One pixel a frame at least.
    if (!bitmap || total < 1 || total > bitmap->h) return SPRITE_ERR_BITMAP;
    int32_t unit = bitmap->h / static_cast<int32_t>(total);
    int32_t y = 0;
    for (int32_t i = 0; i < 4; ++i) {
        int32_t h = counts[i] * unit;
        *parts[i] = h > 0 ? create_sub_bitmap(bitmap, 0, y, bitmap->w, h) : nullptr;
        if (!*parts[i]) {
            for (int32_t k = 0; k < i; ++k) {
                destroy_bitmap(*parts[k]);
                *parts[k] = nullptr;
            }
            return SPRITE_ERR_BITMAP;
        }
        y += h;
    }
    return XO_OK;
}

// Sprite frames, facings, hotspots and screen positions, and sounds at a sprite.
#include "game/sprite.h"
#include "level/levelwindow.h"
#include "level/path.h"
#include "shell/audio.h"
#include "shell/settings.h"

int32_t spriteKindOf(const Sprite* sprite) {
    // The kind is its index in spriteAnimSets, found by pointer difference. A null sprite or one
    // with no kind gives -1.
    if (!sprite || !sprite->kind) return -1;
    return static_cast<int32_t>(sprite->kind - spriteAnimSets);
}

int32_t spriteDisplayedFacing(const Sprite* sprite) {
    if (!sprite->kind || !sprite->facingFrames) return DIR_DOWN;
    // The facing is the index of facingFrames inside the kind's facings, so facings are indexed by
    // direction. A sprite with no frames reads as DIR_DOWN.
    return static_cast<int32_t>(sprite->facingFrames - sprite->kind->facings);
}

void spriteAdvanceFrame(Sprite* sprite, int32_t frameCount, int32_t delay) {
    // With delay 3, the frame steps on every third call. A frameCount of 0 only resets the
    // countdown.
    if (--sprite->frameCountdown > 0) return;
    sprite->frameCountdown = delay;
    if (frameCount > 0) sprite->frame = (sprite->frame + 1) % frameCount;
}

void spriteAddHotspot(Sprite* sprite) {
    // Adding the hotspot moves from the frame's corner to the sprite's anchor point.
    // spriteRemoveHotspot is the exact inverse and must use the same facingFrames.
    sprite->x += sprite->facingFrames->hotspotX;
    sprite->y += sprite->facingFrames->hotspotY;
}

void spriteRemoveHotspot(Sprite* sprite) {
    sprite->x -= sprite->facingFrames->hotspotX;
    sprite->y -= sprite->facingFrames->hotspotY;
}

void spriteUpdatePixel(Sprite* sprite) {
    // The position is fixed point with 16 fractional bits, and the shift keeps the whole pixels.
    sprite->pixelX = sprite->x >> 16;
    sprite->pixelY = sprite->y >> 16;
    sprite->frameWidth = sprite->facingFrames->width;
    sprite->frameHeight = sprite->facingFrames->height;
}

void spriteSetDisplayedFacing(Sprite* sprite, int32_t facing) {
    if (facing < 0 || facing >= SPRITE_FACING_COUNT) return;
    // The old facing's hotspot is added back and the new one removed. This keeps the anchor point
    // still when facings have different hotspots.
    spriteAddHotspot(sprite);
    sprite->facingFrames = &sprite->kind->facings[facing];
    spriteRemoveHotspot(sprite);
    spriteUpdatePixel(sprite);
}

void spriteChooseFacing(Sprite* sprite, int32_t previousX, int32_t previousY, int32_t steps) {
    // A larger shift makes small movements read as none. For example, a threshold of 10 and steps
    // 4 give a shift of 12, so any move under 4096 units per axis counts as no movement.
    int32_t shift = static_cast<int32_t>(diagonalanimationthreshhold) + steps / 2;
    if (shift > 31) shift = 31;
    if (shift < 0) shift = 0;
    int32_t dx = (sprite->x - previousX) >> shift;
    int32_t dy = (sprite->y - previousY) >> shift;
    // An arithmetic shift turns a small negative move into -1, so -1 counts as still, just like 0.
    bool still = dx == 0 || dx == -1;
    Direction facing;
    if (dy > 0) facing = dx > 0 ? DIR_DOWN_RIGHT : still ? DIR_DOWN : DIR_DOWN_LEFT;
    else if (dy >= -1) facing = dx > 0 ? DIR_RIGHT : still ? DIR_DOWN : DIR_LEFT;
    else facing = dx > 0 ? DIR_UP_RIGHT : still ? DIR_UP : DIR_UP_LEFT;
    if (facing != spriteDisplayedFacing(sprite)) spriteSetDisplayedFacing(sprite, facing);
}

void spriteSetKind(Sprite* sprite, int32_t kind) {
    // A sprite with no kind is left alone, because it has no facing to carry over.
    if (kind < 0 || kind >= SPRITE_KIND_COUNT || !sprite->kind) return;
    int32_t facing = spriteDisplayedFacing(sprite);
    // The live fowl count moves from the old kind to the new one.
    spriteCountFowl(sprite->kind, -1);
    sprite->kind = &spriteAnimSets[kind];
    spriteCountFowl(sprite->kind, 1);
    sprite->facingFrames = &sprite->kind->facings[facing];
    // Kinds animate with different frame counts: stay inside the new set.
    if (sprite->kind->frameCount > 0) sprite->frame %= sprite->kind->frameCount;
    spriteUpdatePixel(sprite);
}

void spriteSetPathStartPosition(Sprite* sprite) {
    // This is the square's corner, 32 pixels per square, shifted into the fixed-point position.
    // Column 3 gives 96 << 16. The path's first point is added in the same units.
    sprite->x = (sprite->column * 32) << 16;
    sprite->y = (sprite->row * 32) << 16;
    if (sprite->path) {
        sprite->x += sprite->path[0].x;
        sprite->y += sprite->path[0].y;
    }
}

void spriteStartPathAtCentre(Sprite* sprite, Direction entrySide, const TileDef* tile) {
    if (entrySide < 0 || entrySide >= DIRECTION_COUNT) return;
    sprite->exitSide = tile->exitSide[entrySide];
    sprite->path = tile->paths[entrySide];
    spriteSetPathStartPosition(sprite);
    if (sprite->path)
        for (int32_t i = 1; sprite->path[i].x != PATH_CENTRE && sprite->path[i].x != PATH_END; ++i) {
            sprite->x += sprite->path[i].x;
            sprite->y += sprite->path[i].y;
        }
    // The sprite faces away from the side it entered by. The hotspot is removed only after the
    // facing is chosen, because it belongs to that facing.
    sprite->facingFrames = &sprite->kind->facings[directionOpposite(entrySide)];
    spriteRemoveHotspot(sprite);
    spriteUpdatePixel(sprite);
}

int32_t spritesOverlap(const Sprite* a, const Sprite* b) {
    // A sprite with no kind never overlaps. An overlap is reported as -1, and no overlap as 0.
    if (!a->kind || !b->kind) return 0;
    const PixelMask* ma = a->facingFrames->frames[a->frame].mask;
    const PixelMask* mb = b->facingFrames->frames[b->frame].mask;
    return pmaskOverlap(ma, a->pixelX, a->pixelY, mb, b->pixelX, b->pixelY) ? -1 : 0;
}

void spritePlaySound(const Sprite* sprite, SoundSlot slot) {
    int32_t scrollX, scrollY;
    viewGetScroll(&scrollX, &scrollY);
    // The sound is placed by the sprite's position on screen, which is its pixel position less the
    // view's scroll.
    soundPlayAt(slot, sprite->pixelX - scrollX, sprite->pixelY - scrollY);
}

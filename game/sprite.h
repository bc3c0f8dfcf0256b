// Sprites: pocklets, ducks and their eggs in a fixed pool, linked into the
// sprite lists of the squares their pictures cover.
#pragma once
#include <cstdint>

#include "game/live_slots.h"
#include "game/spriteanim.h"
#include "level/direction.h"
#include "level/squaregrid.h"
#include "level/tiles.h"
#include "shell/sound_slots.h"
#include "xo/xoerror.h"
#include "xo/xolist.h"

struct EffectSprite;
struct Sprite;
struct Square;

// Corner list of a square: sprites drawn over its corner overlay.
constexpr int32_t SPRITE_LIST_CORNER = 4;
constexpr int32_t SPRITE_LINK_COUNT = 4;
constexpr int32_t SPRITE_NO_LAYER = 127;

// One membership of a square's sprite list; next and prev are null when the
// link is in no list.
struct SpriteLink {
    xoList list;
    Sprite* sprite;
    Square* square;
    int32_t layer;  // list index 0-4, 127 when none
};

// The link of a square's sprite-list element.
inline SpriteLink* spriteLinkFromList(xoList* node) { return reinterpret_cast<SpriteLink*>(node); }

struct Sprite {
    // What drawing reads comes first, beside link 0: one cache line for most
    // sprites drawn.
    const SpriteAnimSet* kind;         // null marks a free record
    const SpriteFacing* facingFrames;  // displayed facing; follows the motion
    int32_t pixelX, pixelY;
    int32_t mainState, subState;
    int32_t frame;
    Direction exitSide;  // where it is heading: the exit of the current path
    // Link 0: its own square; links 1-3: neighbours its picture overlaps.
    SpriteLink links[SPRITE_LINK_COUNT];
    const PathPoint* path;
    int32_t pathIndex;
    int32_t x, y;  // 16.16 level pixels of the displayed frame's top-left corner
    int32_t frameWidth, frameHeight;
    int32_t column, row;
    int32_t layer;
    int32_t countdown;
    int32_t frameCountdown;
    Square* square;
    Sprite* partner;  // the sprite it fights
    // Away from the opponent, taken when a clash starts (16.16 pixels).
    int32_t punchX, punchY;
    EffectSprite* effects;  // the effects it owns, linked through them
    // The incubator that counted this egg in, until it hatches or breaks.
    Square* incubator;
};

struct SpritePool {
    Sprite* records;
    uint32_t capacity;
    int32_t active;
    LiveSlots live;  // the records in use
};

xoError spritePoolCreate(SpritePool* pool, uint32_t n);
void spritePoolDestroy(SpritePool* pool);
// The first record in use at or after index from, in pool order; null when
// none. A record taken or freed meanwhile is seen as it is now.
Sprite* spritePoolNextLive(const SpritePool* pool, uint32_t from);
// The next record in use after s (the first when s is null), in pool order.
Sprite* spritePoolLiveAfter(const SpritePool* pool, const Sprite* s);
// The lowest free record, started on the tile's path for the entry side;
// null when every record is in use.
Sprite* spritePoolSpawn(SpritePool* pool, int32_t kind, const SquareGrid* grid, int32_t column, int32_t row,
                        int32_t layer, const TileDef* tile, Direction entrySide, int32_t startIndex);
// Frees the record. A partner fighting it forgets it, and effects it owns
// lose their owner (their owner becomes null), so a record reused by a later
// spawn is never taken for the old sprite.
void spritePoolRemove(SpritePool* pool, Sprite* sprite);

// Live fowl (not eggs) of each side, pocklets 0 and ducks 1, over all pools.
extern int32_t spriteLiveFowl[2];
// Counts a sprite of the kind in (by 1) or out (by -1).
void spriteCountFowl(const SpriteAnimSet* kind, int32_t by);

// The kind number (index of the animation set), -1 for a free record.
int32_t spriteKindOf(const Sprite* sprite);
// Index 0-7 of the displayed facing.
int32_t spriteDisplayedFacing(const Sprite* sprite);

void spriteAdvanceFrame(Sprite* sprite, int32_t frameCount, int32_t delay);
void spriteChooseFacing(Sprite* sprite, int32_t previousX, int32_t previousY, int32_t steps);
void spriteSetKind(Sprite* sprite, int32_t kind);
void spriteAddHotspot(Sprite* sprite);
void spriteRemoveHotspot(Sprite* sprite);
void spriteUpdatePixel(Sprite* sprite);
void spriteSetPathStartPosition(Sprite* sprite);
void spriteStartPathAtCentre(Sprite* sprite, Direction entrySide, const TileDef* tile);
// Turns the displayed facing, keeping the point on the path where it is.
void spriteSetDisplayedFacing(Sprite* sprite, int32_t facing);

// Brings the four links up to date after a move.
void spriteRelink(Sprite* sprite, const SquareGrid* grid);
// Takes every link out of its list, marking the squares for drawing.
void spriteUnlinkAll(Sprite* sprite);

void spriteSetSquare(Sprite* sprite, Square* square);
void spriteClearSquare(Sprite* sprite);
Sprite* squareLayerHeldSprite(const Sprite* sprite);
void squareSetHeldSprite(Sprite* sprite);
void squareClearHeldSprite(Sprite* sprite);

// -1 when set pixels of the two displayed frames meet at their positions.
int32_t spritesOverlap(const Sprite* a, const Sprite* b);
void spritePlaySound(const Sprite* sprite, SoundSlot slot);

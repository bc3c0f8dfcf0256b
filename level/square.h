// One grid cell: four tile layers, corner bits, an obstacle and play state.
#pragma once
#include <cstdint>

#include "level/direction.h"
#include "level/obstacle.h"
#include "level/tilekind.h"
#include "shell/sound_slots.h"
#include "xo/xolist.h"

struct TileDef;
struct Sprite;
struct Square;
struct BITMAP;

constexpr int32_t SQUARE_SIZE = 32;
constexpr int32_t SQUARE_LAYER_COUNT = 4;
constexpr int32_t SQUARE_SPRITE_LIST_COUNT = 5;  // one per layer, then over the corner overlay
constexpr int32_t SQUARE_NO_LAYER = 127;

// Corner bits of Square::flags, the diagonal DirectionMask bits.
constexpr int32_t SQUARE_CORNER_TOP_LEFT = 1;
constexpr int32_t SQUARE_CORNER_TOP_RIGHT = 2;
constexpr int32_t SQUARE_CORNER_BOTTOM_LEFT = 4;
constexpr int32_t SQUARE_CORNER_BOTTOM_RIGHT = 8;
constexpr int32_t SQUARE_CORNER_BITS = 15;

struct SquareLayer {
    const TileDef* tile;  // the record of kind 0 (or null) is an empty layer
    int32_t tileType;
    // The held sprite; in play the behaviours keep run-time words here.
    union {
        Sprite* heldSprite;
        Square* heldSquare;
        intptr_t heldWord;
    };
};

typedef void (*SquareUpdateFn)(Square* square, int32_t column, int32_t row);
typedef void (*SquareDrawFn)(Square* square, BITMAP* target, int32_t x, int32_t y);
// What the player's click does to the square in play.
typedef void (*SquareClickFn)(Square* square, int32_t column, int32_t row);
// What a sprite entering the square does to it in play.
typedef void (*SquareEnterFn)(Square* square, Sprite* sprite);
// The pointer over the square in play (pointed) or gone from it: puts on or
// takes off the highlighted behaviours; true while they are on.
typedef bool (*SquareHoverFn)(Square* square, bool pointed);

struct Square {
    SquareLayer layers[SQUARE_LAYER_COUNT];  // 0 bottom, 3 top
    int32_t flags;                           // low four bits: corner bits
    Obstacle obstacle;                       // 0 none
    int32_t redraw;                          // -1 must be drawn again
    xoList spriteLists[SQUARE_SPRITE_LIST_COUNT];
    SquareUpdateFn update;
    SquareDrawFn draw;
    SquareClickFn click;  // null: clicks do nothing
    SquareEnterFn enter;  // null: entering does nothing to the square
    SquareHoverFn hover;  // null: never highlighted
};

// Kind of a layer (its index in tileDefs); 0 for an empty layer.
TileKind squareLayerKind(const SquareLayer* layer);
// Points the layer at the tile of a kind (tileDefs must be built).
void squareLayerSetKind(SquareLayer* layer, TileKind kind);
DirectionMask squareLayerExits(const SquareLayer* layer);
TileKind squareKindAt(const Square* square, int32_t layer);

void squareLayerClear(SquareLayer* layer);
void squareClear(Square* square);
void squareCopy(Square* destination, const Square* source);

int32_t squareHasKind(const Square* square, TileKind kind);
int32_t squareHasKindInRange(const Square* square, TileKind first, int32_t count);
int32_t squareFindKindInRange(const Square* square, TileKind first, int32_t count);
// The lowest layer holding a kind of the family; SQUARE_NO_LAYER when none.
int32_t squareFindFamily(const Square* square, TileFamilyId family);
int32_t squareTopLayerIndex(const Square* square);
SquareLayer* squareTopLayer(Square* square);
int32_t squareObstacleFitsTop(const Square* square, Obstacle obstacle);
int32_t squareHasExitInMask(const Square* square, DirectionMask mask);
int32_t squareLayerForEntry(const Square* square, Direction side);

// Interchanges switch to the other kind of their pair (k xor 1).
void tileKindTogglePair(TileKind* kind);
void squareLayerToggleInterchange(SquareLayer* layer);
int32_t squareLayerToggleInterchangeIf(SquareLayer* layer, int32_t tileType);
int32_t squareToggleInterchange(Square* square, int32_t layer, int32_t tileType);
int32_t squareFlipObstacle(Square* square, int32_t layer);

// Plays a sound-effect slot from the screen position of a square's centre.
void squarePlaySound(int32_t column, int32_t row, SoundSlot slot);

// Handing a sprite to the next square: bounces and the entry events.
#include "game/counters.h"
#include "game/play_rules.h"
#include "level/path.h"
#include "shell/settings.h"

static void spritePlaceOnPathStart(Sprite* s) {
    spriteSetPathStartPosition(s);
    spriteRemoveHotspot(s);
    spriteUpdatePixel(s);
}

// The next square lies outside the grid: the sprite turns round in its own
// square, along the way back when its tile has one.
static void spriteTurnBackInSquare(Sprite* s) {
    Square* here = playSquareAt(s->column, s->row);
    const Direction back = s->exitSide;
    const TileDef* tile = here && s->layer >= 0 && s->layer < SQUARE_LAYER_COUNT ? here->layers[s->layer].tile : nullptr;
    s->pathIndex = 0;
    if (tile && back >= 0 && back < DIRECTION_COUNT && tile->paths[back] && tile->exitSide[back] != DIR_NONE) {
        s->path = tile->paths[back];
        s->exitSide = tile->exitSide[back];
    } else {
        s->path = tileBouncePath(back);
        s->exitSide = back;
    }
    spritePlaceOnPathStart(s);
    spriteSetSquare(s, here);
}

static void squareSwitchInterchange(Square* S, int32_t column, int32_t row, int32_t sound) {
    squareLayerToggleInterchange(&S->layers[2]);
    S->redraw = -1;
    squareLight(S, illuminationcountdowninterchange);
    squarePlaySound(column, row, sound);
}

static void spriteEntryEvents(Sprite* s, Square* S, TileKind K, int32_t kind) {
    if (S->draw == squareDrawObjectInterchange) {
        squareSwitchInterchange(S, s->column, s->row, 12);
        S->layers[2].heldWord ^= 1;
    } else if (S->draw == squareDrawFullnessInterchange) {
        if (S->layers[2].heldWord == 0) {
            intptr_t& bits = S->layers[0].heldWord;
            bits |= CONTROL_OCCUPIED_NOW;
            if (((bits & CONTROL_OCCUPIED_NOW) != 0) != ((bits & CONTROL_OCCUPIED_BEFORE) != 0)) {
                squareSwitchInterchange(S, s->column, s->row, 11);
                S->layers[2].heldWord = 1;
                bits |= CONTROL_OCCUPIED_BEFORE;
            }
        }
    } else if (S->draw == squareDrawObjectControlPipe && s->layer == 0) {
        S->layers[0].heldWord ^= CONTROL_TOGGLE_PENDING;
        S->layers[0].heldWord |= CONTROL_CHANGED;
    }

    if (K >= TILE_INCUBATOR_FIRST && K < TILE_INCUBATOR_FIRST + 4) {
        if (spriteKindIsEgg(kind)) spriteEggEntersIncubator(s, S);
    } else if (K >= TILE_SPACEWARP_FIRST && K < TILE_SEPARATOR2_FIRST) {
        s->subState = SPRITE_SUB_ENTERING;
        spritePlaySound(s, 19);
    } else if (K >= TILE_COUNTER_FIRST && K < TILE_SPLITTER) {
        squareCounterCount(S, kind);
    } else if (K == TILE_DEAD_END) {
        spriteStartVanishing(s);
        spritePlaySound(s, spriteKindIsEgg(kind) ? 16 : spriteKindIsDuck(kind) ? 18 : 17);
        squareLight(S, illuminationcountdowndeadend);
    } else if (K == TILE_EXIT) {
        if (!spriteKindIsEgg(kind) && !spriteKindIsDuck(kind)) s->subState = SPRITE_SUB_ENTERING;
    }
}

void spriteEnterSquare(Sprite* s) {
    if (s->subState == SPRITE_SUB_LEAVING) s->subState = SPRITE_SUB_NORMAL;
    spriteClearSquare(s);
    int32_t dx, dy;
    directionToDelta(s->exitSide, &dx, &dy);
    if (!playInGrid(s->column + dx, s->row + dy) || (dx == 0 && dy == 0)) {
        spriteTurnBackInSquare(s);
        return;
    }
    s->column += dx;
    s->row += dy;
    Square* S = &gameLevel->rows[s->row][s->column];
    const Direction entry = directionOpposite(s->exitSide);
    int32_t layer = squareLayerForEntry(S, entry);
    s->pathIndex = 0;
    const bool noLayer = layer == SQUARE_NO_LAYER;
    if (noLayer) layer = 0;
    s->layer = layer;
    const TileDef* tile = S->layers[layer].tile;
    const TileKind K = noLayer ? TILE_EMPTY : squareLayerKind(&S->layers[layer]);
    const int32_t kind = spriteKindOf(s);
    const bool egg = spriteKindIsEgg(kind), duck = spriteKindIsDuck(kind);

    bool bounce = noLayer || !tile || !tile->paths[entry];
    if (S->obstacle == entry + 1) bounce = true;
    if (K == TILE_POCKLET_TAP || K == TILE_DUCK_EGG_TAP) bounce = true;
    if (egg && K == TILE_EXIT) bounce = true;
    if (!egg && K >= TILE_INCUBATOR_FIRST && K < TILE_INCUBATOR_FIRST + 4) bounce = true;
    if (duck && K == TILE_EXIT) bounce = true;
    if (!duck && K == TILE_EXIT) {
        int32_t colour = S->layers[layer].tileType;
        if (colour >= 0 && colour < LEVEL_KEY_COLOURS && gameKeyLocks[colour] > 0) bounce = true;
    }

    if (bounce) {
        s->exitSide = entry;
        s->path = tileBouncePath(entry);
    } else {
        s->exitSide = tileExitForEntry(tile, entry);
        s->path = tile->paths[entry];
    }
    spritePlaceOnPathStart(s);
    spriteSetSquare(s, S);
    spriteEntryEvents(s, S, K, kind);
}

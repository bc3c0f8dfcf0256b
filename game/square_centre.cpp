// What the tile does to a sprite passing the centre of its square.
#include "game/counters.h"
#include "game/play_rules.h"
#include "level/path.h"
#include "shell/settings.h"
#include "xo/xoutil.h"

static void centreNest(Sprite* s, Square* S, SquareLayer* nest, int32_t kind) {
    if (spriteKindIsEgg(kind) || spriteKindIsRadioactive(kind)) return;
    const bool super = spriteKindIsSuper(kind), duck = spriteKindIsDuck(kind);
    if (nest->heldSprite && !super) return;
    if (super) {
        spritePlaySound(s, duck ? 4 : 3);
        s->countdown = gameLevel->superfowlLayTime;
    } else {
        nest->heldSprite = s;
        spritePlaySound(s, duck ? 2 : 1);
        s->countdown = gameLevel->layTime;
    }
    s->mainState = SPRITE_LAYING;
    S->redraw = -1;
}

static void centreIncubator(Sprite* s, Square* I, int32_t kind) {
    if (!spriteKindIsEgg(kind)) return;
    if (s->subState == SPRITE_SUB_VANISHING) {
        spriteRemoveFromPlay(s);
        counterDecrement(spriteSide(kind), COUNTER_EGGS_COLOUR_FIRST + spriteEggColour(kind));
        return;
    }
    s->mainState = SPRITE_INCUBATED;
    if (!I->layers[0].heldSprite) {
        s->subState = SPRITE_SUB_HATCHING;
        s->countdown = gameLevel->hatchTime;
        I->layers[0].heldSprite = s;
    }
    I->redraw = -1;
}

static void centreDelay(Sprite* s, Square* D, SquareLayer* delay, int32_t kind) {
    if (!spriteKindIsEgg(kind) || delay->heldSprite) return;
    delay->heldSprite = s;
    s->mainState = SPRITE_DELAYED;
    s->subState = SPRITE_SUB_ENTERING;
    s->countdown = timedelaycapture;
    squarePlaySound(s->column, s->row, 29);
    D->redraw = -1;
}

static void centreSpacewarp(Sprite* s, Square* S) {
    Square* twin = S->layers[0].heldSquare;
    intptr_t at = S->layers[2].heldWord;
    if (!twin) {
        twin = S;
        at = s->column + s->row * 65536;
    }
    const TileDef* tile = twin->layers[0].tile;
    if (!tile || !tile->exitMask) return;
    spriteClearSquare(s);
    s->column = static_cast<int32_t>(at & 0xffff);
    s->row = static_cast<int32_t>((at >> 16) & 0xffff);
    s->layer = 0;
    spriteRestartAtCentre(s, directionOpposite(directionFromMaskBit(tile->exitMask)), tile);
    s->subState = SPRITE_SUB_LEAVING;
    spriteSetSquare(s, twin);
    squarePlaySound(s->column, s->row, 20);
}

// Turns a direction by the five-output table: +2/-2 quarter turns, +1/-1
// eighth turns (clockwise positive), 0 straight.
static Direction turnBy(Direction e, int32_t eighths) {
    switch (eighths) {
        case 2: return directionRotate90Cw(e);
        case 1: return directionRotate45Cw(e);
        case -1: return directionRotate45Acw(e);
        case -2: return directionRotate90Acw(e);
        default: return e;
    }
}

static int32_t separator2Turn(int32_t t, int32_t kind) {
    const bool egg = spriteKindIsEgg(kind), duck = spriteKindIsDuck(kind);
    switch (t & 3) {
        case 0: return egg ? 1 : -1;
        case 1: return egg ? -1 : 1;
        case 2: return duck ? 1 : -1;
        default: return duck ? -1 : 1;
    }
}

static int32_t separator5Turn(int32_t t, int32_t kind) {
    const int32_t sign = (t & 1) ? -1 : 1;  // d = 1 mirrors the table
    if ((t & 3) < 2) {
        if (!spriteKindIsEgg(kind) || kind == SPRITE_KIND_DUCK_EGG) return 0;
        static const int32_t byColour[4] = {-2, -1, 1, 2};
        return sign * byColour[spriteEggColour(kind)];
    }
    if (spriteKindIsEgg(kind)) return 0;
    const bool super = spriteKindIsSuper(kind), radioactive = spriteKindIsRadioactive(kind);
    int32_t turn = super ? (radioactive ? 1 : -1) : (radioactive ? 2 : -2);
    return sign * turn;
}

static void centreSeparator(Sprite* s, const SquareLayer* layer, TileKind K, int32_t kind, bool five) {
    const Direction m = K % 8;
    const Direction e = s->exitSide;
    if (e != directionOpposite(m)) {
        spriteRestartAtCentre(s, directionOpposite(m), layer->tile);
        return;
    }
    const int32_t turn = five ? separator5Turn(layer->tileType, kind) : separator2Turn(layer->tileType, kind);
    spriteRestartAtCentre(s, directionOpposite(turnBy(e, turn)), layer->tile);
    squarePlaySound(s->column, s->row, 32);
}

static void centreSplitter(Sprite* s, Square* S, const SquareLayer* layer) {
    const Obstacle o = S->obstacle;
    if (o < OBSTACLE_SPLITTER_ARROW_FIRST || o >= OBSTACLE_BOMB) return;  // no arrow: straight on
    const Direction a = o - OBSTACLE_SPLITTER_ARROW_FIRST;
    spriteRestartAtCentre(s, directionOpposite(a), layer->tile);
    switch (layer->tileType) {
        case 0: S->obstacle = OBSTACLE_SPLITTER_ARROW_FIRST + xoRandom(8); break;
        case 1: S->obstacle = OBSTACLE_SPLITTER_ARROW_FIRST + directionRotate45Cw(a); break;
        case 2: S->obstacle = OBSTACLE_SPLITTER_ARROW_FIRST + directionRotate45Acw(a); break;
        default: break;
    }
    squareLight(S, illuminationcountdownsplitter);
    squarePlaySound(s->column, s->row, 25);
}

static void centreExit(Sprite* s, int32_t kind) {
    if (stillNeededGet(COUNTER_SIDE_POCKLETS) > 0) stillNeededDecrement(COUNTER_SIDE_POCKLETS);
    gameLightExits();
    spritePlaySound(s, 21);
    spriteRemoveFromPlay(s);
    counterDecrement(spriteSide(kind), COUNTER_FOWL);
}

void spriteAtSquareCentre(Sprite* s) {
    Square* S = playSquareAt(s->column, s->row);
    if (!S || s->layer < 0 || s->layer >= SQUARE_LAYER_COUNT) return;
    SquareLayer* layer = &S->layers[s->layer];
    const TileKind K = squareLayerKind(layer);
    const int32_t kind = spriteKindOf(s);
    if (K >= TILE_NEST_FIRST && K < TILE_INCUBATOR_FIRST) centreNest(s, S, layer, kind);
    else if (K >= TILE_INCUBATOR_FIRST && K < TILE_DELAY_FIRST) centreIncubator(s, S, kind);
    else if (K >= TILE_DELAY_FIRST && K < TILE_SPACEWARP_FIRST) centreDelay(s, S, layer, kind);
    else if (K >= TILE_SPACEWARP_FIRST && K < TILE_SEPARATOR2_FIRST) centreSpacewarp(s, S);
    else if (K >= TILE_SEPARATOR2_FIRST && K < TILE_SEPARATOR5_FIRST) centreSeparator(s, layer, K, kind, false);
    else if (K >= TILE_SEPARATOR5_FIRST && K < TILE_COUNTER_FIRST) centreSeparator(s, layer, K, kind, true);
    else if (K == TILE_SPLITTER) centreSplitter(s, S, layer);
    else if (K == TILE_DEAD_END) {
        spriteRemoveFromPlay(s);
        counterDecrement(spriteSide(kind), spriteKindIsEgg(kind) ? COUNTER_EGGS_COLOUR_FIRST + spriteEggColour(kind)
                                                                 : COUNTER_FOWL);
    } else if (K == TILE_EXIT) {
        if (!spriteKindIsEgg(kind) && !spriteKindIsDuck(kind)) centreExit(s, kind);
    }
    if (!s->kind || !s->path) return;
    // The marker costs no point of motion.
    const PathPoint p = s->path[s->pathIndex + 1];
    if (p.x == PATH_END || p.x == PATH_CENTRE) return;
    ++s->pathIndex;
    s->x += p.x;
    s->y += p.y;
}

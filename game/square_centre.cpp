// What the tile does to a sprite passing the centre of its square.
#include "game/counters.h"
#include "game/play_rules.h"
#include "level/path.h"
#include "shell/settings.h"
#include "shell/sound_slots.h"
#include "xo/xoutil.h"

// Eggs and radioactive sprites pass a nest untouched. An ordinary sprite is turned away if the
// nest already holds one; otherwise it takes the nest's held slot and lays for the level's
// layTime. A super sprite lays even when the nest is taken, never claims the slot, and counts down
// superfowlLayTime instead. Setting redraw to -1 marks the square to be drawn again.
static void centreNest(Sprite* s, Square* S, SquareLayer* nest, int32_t kind) {
    if (spriteKindIsEgg(kind) || spriteKindIsRadioactive(kind)) return;
    const bool super = spriteKindIsSuper(kind), duck = spriteKindIsDuck(kind);
    if (nest->heldSprite && !super) return;
    if (super) {
        spritePlaySound(s, duck ? SOUND_SUPER_DUCK_NESTS : SOUND_SUPER_POCKLET_NESTS);
        s->countdown = gameLevel->superfowlLayTime;
    } else {
        nest->heldSprite = s;
        spritePlaySound(s, duck ? SOUND_DUCK_NESTS : SOUND_POCKLET_NESTS);
        s->countdown = gameLevel->layTime;
    }
    s->mainState = SPRITE_LAYING;
    S->redraw = -1;
}

// Only eggs act here. A vanishing egg leaves play and lowers its side's counter for its colour.
// Any other egg becomes incubated, but only the first one to arrive while layer 0's slot is empty
// gets a hatching countdown and takes the slot. Later eggs stay incubated with their countdown
// untouched.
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
    // An egg is captured only while the delay slot is empty. Any other sprite, or an egg arriving
    // at a full delay, carries on along its path.
    if (!spriteKindIsEgg(kind) || delay->heldSprite) return;
    delay->heldSprite = s;
    s->mainState = SPRITE_DELAYED;
    s->subState = SPRITE_SUB_ENTERING;
    s->countdown = timedelaycapture;
    squarePlaySound(s->column, s->row, SOUND_DELAY_CAPTURES);
    D->redraw = -1;
}

static void centreSpacewarp(Sprite* s, Square* S) {
    // installSpacewarp leaves the twin in layer 0's heldSquare and its packed position in layer
    // 2's heldWord. Both are checked against each other here before the sprite is moved.
    Square* twin = S->layers[0].heldSquare;
    int32_t column = s->column, row = s->row;
    if (twin) squareUnpackPosition(S->layers[2].heldWord, &column, &row);
    // A twin whose position is not the twin's square within the grid is
    // taken for none: the warp sends the sprite back out of itself.
    if (!twin || playSquareAt(column, row) != twin) {
        twin = S;
        column = s->column;
        row = s->row;
    }
    const TileDef* tile = twin->layers[0].tile;
    // A target tile with no exits leaves the sprite where it is, still on this square.
    if (!tile || !tile->exitMask) return;
    // The sprite is cleared from its old square before its column and row change, and is set on
    // the twin only after the restart. This way each square only ever sees the sprite while the
    // sprite's position is its own.
    spriteClearSquare(s);
    s->column = column;
    s->row = row;
    s->layer = 0;
    spriteRestartAtCentre(s, directionOpposite(directionFromMaskBit(tile->exitMask)), tile);
    s->subState = SPRITE_SUB_LEAVING;
    spriteSetSquare(s, twin);
    squarePlaySound(s->column, s->row, SOUND_WARP_LEFT);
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

// The low two bits of the tile type pick the rule. Types 0 and 1 part eggs from everything else,
// types 2 and 3 part ducks from the rest, and odd types mirror even ones. For example, type 0
// turns an egg +1 (an eighth clockwise) and a pocklet -1.
static int32_t separator2Turn(int32_t t, int32_t kind) {
    const bool egg = spriteKindIsEgg(kind), duck = spriteKindIsDuck(kind);
    switch (t & 3) {
        case 0: return egg ? 1 : -1;
        case 1: return egg ? -1 : 1;
        case 2: return duck ? 1 : -1;
        default: return duck ? -1 : 1;
    }
}

// Types 0 and 1 sort eggs by colour into the four turns -2, -1, 1 and 2, while duck eggs and
// non-eggs go straight. Types 2 and 3 let eggs through and sort fowl: plain -2, super -1, super
// radioactive +1, radioactive +2. For example, type 1 with a colour-0 egg gives -1 × -2 = +2, a
// quarter turn clockwise.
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
    const Direction m = tileKindIndex(K);
    const Direction e = s->exitSide;
    // Only a sprite whose exit side is opposite the tile's index direction is sorted. Every other
    // sprite is restarted toward that one fixed side, with no sound.
    if (e != directionOpposite(m)) {
        spriteRestartAtCentre(s, directionOpposite(m), layer->tile);
        return;
    }
    const int32_t turn = five ? separator5Turn(layer->tileType, kind) : separator2Turn(layer->tileType, kind);
    spriteRestartAtCentre(s, directionOpposite(turnBy(e, turn)), layer->tile);
    squarePlaySound(s->column, s->row, SOUND_SEPARATOR_SORTS);
}

static void centreSplitter(Sprite* s, Square* S, const SquareLayer* layer) {
    const Obstacle o = S->obstacle;
    // The arrow's direction decides where the sprite goes. After that, the tile type moves the
    // arrow for the next sprite: 0 picks a random direction, 1 turns it an eighth clockwise, 2
    // turns it an eighth anticlockwise, and any other type leaves it fixed.
    if (obstacleFamily(o) != OBSTACLE_FAMILY_SPLITTER_ARROW) return;  // no arrow: straight on
    const Direction a = obstacleIndex(o);
    spriteRestartAtCentre(s, directionOpposite(a), layer->tile);
    switch (layer->tileType) {
        case 0: S->obstacle = obstacleFamilyCode(OBSTACLE_FAMILY_SPLITTER_ARROW, xoRandom(DIRECTION_COUNT)); break;
        case 1: S->obstacle = obstacleMapDirection(o, directionRotate45Cw); break;
        case 2: S->obstacle = obstacleMapDirection(o, directionRotate45Acw); break;
        default: break;
    }
    squareLight(S, illuminationcountdownsplitter);
    squarePlaySound(s->column, s->row, SOUND_SPLITTER_TURNS);
}

static void centreExit(Sprite* s, int32_t kind) {
    // The still-needed count is lowered only while it is above zero, so arrivals beyond the target
    // leave it at zero.
    if (stillNeededGet(COUNTER_SIDE_POCKLETS) > 0) stillNeededDecrement(COUNTER_SIDE_POCKLETS);
    gameLightExits();
    spritePlaySound(s, SOUND_EXIT_REACHED);
    spriteRemoveFromPlay(s);
    counterDecrement(spriteSide(kind), COUNTER_FOWL);
}

// What a centre event works on.
struct CentreAt {
    Sprite* s;
    Square* square;
    SquareLayer* layer;
    TileKind K;
    int32_t kind;
};

static void centreNone(const CentreAt&) {}
static void atNest(const CentreAt& c) { centreNest(c.s, c.square, c.layer, c.kind); }
static void atIncubator(const CentreAt& c) { centreIncubator(c.s, c.square, c.kind); }
static void atDelay(const CentreAt& c) { centreDelay(c.s, c.square, c.layer, c.kind); }
static void atSpacewarp(const CentreAt& c) { centreSpacewarp(c.s, c.square); }
static void atSeparator2(const CentreAt& c) { centreSeparator(c.s, c.layer, c.K, c.kind, false); }
static void atSeparator5(const CentreAt& c) { centreSeparator(c.s, c.layer, c.K, c.kind, true); }
static void atSplitter(const CentreAt& c) { centreSplitter(c.s, c.square, c.layer); }

// A dead end takes any sprite out of play. It lowers the egg counter of the sprite's colour for an
// egg, or the fowl counter for anything else.
static void atDeadEnd(const CentreAt& c) {
    spriteRemoveFromPlay(c.s);
    counterDecrement(spriteSide(c.kind),
                     spriteKindIsEgg(c.kind) ? COUNTER_EGGS_COLOUR_FIRST + spriteEggColour(c.kind) : COUNTER_FOWL);
}

static void atExit(const CentreAt& c) {
    // Eggs and ducks pass over an exit. Only other fowl leave through it.
    if (!spriteKindIsEgg(c.kind) && !spriteKindIsDuck(c.kind)) centreExit(c.s, c.kind);
}

typedef void (*CentreFn)(const CentreAt& at);

// By TileCentre.
static const CentreFn centreEvents[TILE_CENTRE_COUNT] = {
    centreNone, atNest, atIncubator, atDelay, atSpacewarp, atSeparator2, atSeparator5, atSplitter, atDeadEnd, atExit,
};

void spriteAtSquareCentre(Sprite* s) {
    // A position off the grid or a layer outside the square's range is ignored.
    Square* S = playSquareAt(s->column, s->row);
    if (!S || s->layer < 0 || s->layer >= SQUARE_LAYER_COUNT) return;
    SquareLayer* layer = &S->layers[s->layer];
    const TileKind K = squareLayerKind(layer);
    // The square's special tile lies in layer 0; any other plays as a plain tile.
    if (s->layer == 0) centreEvents[tileFamilyOf(K)->centre]({s, S, layer, K, spriteKindOf(s)});
    // A sprite without a kind or a path takes no step past the marker.
    if (!s->kind || !s->path) return;
    // The marker costs no point of motion.
    const PathPoint p = s->path[s->pathIndex + 1];
    // The end of the path or another centre marker is left for the next move, so pathIndex never
    // steps past either.
    if (p.x == PATH_END || p.x == PATH_CENTRE) return;
    ++s->pathIndex;
    s->x += p.x;
    s->y += p.y;
}

// Laying in nests, eggs in incubators, hatching, and eggs held by delay squares.
#include "game/counters.h"
#include "game/play_rules.h"
#include "shell/settings.h"
#include "shell/sound_slots.h"
#include "xo/xoutil.h"

// Incubator words: layer 0 held the hatching egg, layer 1 type the mode,
// layer 2 type the shake countdown and held the egg count.
static Sprite* incubatorHatching(const Square* I) { return I->layers[0].heldSprite; }
// The low two bits give the incubator's colour, 0 to 3.
static int32_t incubatorColour(const Square* I) { return I->layers[0].tileType & 3; }
// Returned by reference so callers change the egg count in place.
static intptr_t& incubatorCount(Square* I) { return I->layers[2].heldWord; }
static int32_t& incubatorMode(Square* I) { return I->layers[1].tileType; }

// An egg lies in the incubator from its counting in at the entry until it
// hatches or breaks; one that only bounces in the square does not.
static bool eggLiesIn(const Sprite* x, const Square* I) {
    // Excludes vanishing eggs, so an egg already breaking is neither counted nor chosen to break
    // again.
    return x->kind && spriteKindIsEgg(spriteKindOf(x)) && x->subState != SPRITE_SUB_VANISHING && x->square == I &&
           x->incubator == I;
}

// Empty means neither a hatching egg nor any egg lying in it, which can differ from a count of 0.
static bool incubatorIsEmpty(Square* I) {
    if (incubatorHatching(I)) return false;
    xoList* head = &I->spriteLists[0];
    for (xoList* n = xoListFirst(head); n; n = xoListNext(head, n))
        if (eggLiesIn(spriteLinkFromList(n)->sprite, I)) return false;
    return true;
}

void spriteLay(Sprite* s) {
    Square* N = playSquareAt(s->column, s->row);
    if (!N || s->layer < 0 || s->layer >= SQUARE_LAYER_COUNT) return;
    SquareLayer* nest = &N->layers[s->layer];
    const TileKind K = squareLayerKind(nest);
    const int32_t kind = spriteKindOf(s);
    // A cycling nest takes its colour from the square's obstacle when that is an egg colour, else
    // colour 0; other nests use the low two bits of their tile type.
    const bool cycling = tileKindFamily(K) == TILE_FAMILY_CYCLING_NEST;
    int32_t colour = nest->tileType & 3;
    if (cycling) {
        Obstacle o = N->obstacle;
        colour = obstacleFamily(o) == OBSTACLE_FAMILY_EGG_COLOUR ? obstacleIndex(o) : 0;
    }
    const int32_t eggKind = spriteKindIsDuck(kind) ? SPRITE_KIND_DUCK_EGG : SPRITE_KIND_POCKLET_EGG + colour;

    const SquareGrid grid = playGrid();
    Sprite* egg =
        spritePoolSpawn(&gameSpritePool, eggKind, &grid, s->column, s->row, s->layer, nest->tile, s->exitSide, 64);
    if (!egg) return;  // the pool is full: try again next step

    // After a laid egg the cycling nest picks its next colour by tile type: 0 random, 1 next, 2
    // previous, any other keeps it.
    if (cycling) {
        switch (nest->tileType) {
            case 0: N->obstacle = obstacleEggColourRandom(); break;
            case 1: N->obstacle = obstacleEggColourNext(obstacleFamilyCode(OBSTACLE_FAMILY_EGG_COLOUR, colour)); break;
            case 2: N->obstacle = obstacleEggColourPrev(obstacleFamilyCode(OBSTACLE_FAMILY_EGG_COLOUR, colour)); break;
            default: break;
        }
        N->redraw = -1;
    }
    // The colour counter also raises the side's egg total.
    counterIncrement(spriteSide(eggKind), COUNTER_EGGS_COLOUR_FIRST + spriteEggColour(eggKind));
    const bool super = spriteKindIsSuper(kind);
    // Only a non-super layer held by this nest frees the hold; a super fowl leaves it as it is.
    if (!super && nest->heldSprite == s) nest->heldWord = 0;
    s->mainState = SPRITE_MOVING;
    spritePlaySound(s, spriteKindIsDuck(kind) ? (super ? SOUND_SUPER_DUCK_LAYS : SOUND_DUCK_LAYS)
                                              : (super ? SOUND_SUPER_POCKLET_LAYS : SOUND_POCKLET_LAYS));
}

static void incubatorDestroyEgg(Square* I, int32_t column, int32_t row, Sprite* x) {
    const int32_t i = incubatorColour(I);
    const int32_t kind = spriteKindOf(x);
    const int32_t side = spriteSide(kind);
    // Any destroyed egg restarts the shake countdown from the setting's low byte.
    I->layers[2].tileType = static_cast<int32_t>(shakecountdownincubator & 0xff);
    if (incubatorHatching(I) == x) {
        I->layers[0].heldWord = 0;
        incubatorMode(I) = INCUBATOR_MODE_POCKLET;
        squareIncubatorRestartFace(I);
        squarePlaySound(column, row, SOUND_INCUBATOR_EMPTIED);
    } else if (!incubatorHatching(I) && incubatorCount(I) == 1) {
        incubatorMode(I) = INCUBATOR_MODE_POCKLET;
        squarePlaySound(column, row, SOUND_INCUBATOR_EMPTIED);
    }
    if (incubatorCount(I) > 0) --incubatorCount(I);
    counterDecrement(side, COUNTER_INCUBATED_FIRST + i);
    x->incubator = nullptr;
    spritePlaySound(x, SOUND_EGG_VANISHES);
    // An egg already incubated leaves play at once and its colour egg count drops here; one still
    // entering only starts to vanish.
    if (x->mainState == SPRITE_INCUBATED) {
        spriteRemoveFromPlay(x);
        counterDecrement(side, COUNTER_EGGS_COLOUR_FIRST + spriteEggColour(kind));
    } else {
        spriteStartVanishing(x);
    }
    I->redraw = -1;
}

static void spriteEggVanishes(Sprite* egg) {
    spriteStartVanishing(egg);
    spritePlaySound(egg, SOUND_EGG_VANISHES);
}

void spriteEggEntersIncubator(Sprite* egg, Square* I) {
    spriteClearSquare(egg);
    const int32_t kind = spriteKindOf(egg);
    const bool duckEgg = kind == SPRITE_KIND_DUCK_EGG;
    const int32_t i = incubatorColour(I), c = spriteEggColour(kind);
    const bool empty = incubatorIsEmpty(I);
    const bool holdsPocklets = incubatorMode(I) == INCUBATOR_MODE_POCKLET;
    const bool holdsDucks = incubatorMode(I) == INCUBATOR_MODE_DUCK;
    // A duck egg needs a duck-mode or empty incubator; a pocklet egg needs a matching colour and a
    // pocklet-mode or empty one. A red egg, colour 1, in a green incubator, colour 0, is refused
    // whatever its mode.
    const bool refused = duckEgg ? !(holdsDucks || empty) : !(c == i && (holdsPocklets || empty));

    if (refused) {
        spriteEggVanishes(egg);
        // The most recently linked egg lying in the incubator breaks.
        xoList* head = &I->spriteLists[0];
        for (xoList* n = xoListLast(head); n; n = xoListPrev(head, n)) {
            Sprite* x = spriteLinkFromList(n)->sprite;
            if (x != egg && eggLiesIn(x, I)) {
                incubatorDestroyEgg(I, egg->column, egg->row, x);
                break;
            }
        }
    } else if (incubatorCount(I) >= static_cast<intptr_t>(gameLevel->maxIncubatorEggs)) {
        spriteEggVanishes(egg);
    } else {
        // The first egg in sets the mode that later eggs are checked against.
        if (incubatorCount(I) == 0) {
            incubatorMode(I) = duckEgg ? INCUBATOR_MODE_DUCK : INCUBATOR_MODE_POCKLET;
            squarePlaySound(egg->column, egg->row,
                            duckEgg ? SOUND_INCUBATOR_TAKES_DUCK_EGGS : SOUND_INCUBATOR_TAKES_POCKLET_EGGS);
        }
        spritePlaySound(egg, SOUND_EGG_INCUBATED);
        ++incubatorCount(I);
        counterIncrement(spriteSide(kind), COUNTER_INCUBATED_FIRST + i);
        egg->incubator = I;
        egg->subState = SPRITE_SUB_ENTERING;
    }
    I->redraw = -1;
    spriteSetSquare(egg, I);
}

void spriteHatch(Sprite* e) {
    Square* I = playSquareAt(e->column, e->row);
    if (!I) return;
    const int32_t kind = spriteKindOf(e);
    const int32_t side = spriteSide(kind);
    const int32_t i = incubatorColour(I);
    // Both decrements also lower the side's egg and incubated totals, and the fowl increment below
    // balances them.
    counterDecrement(side, COUNTER_EGGS_COLOUR_FIRST + spriteEggColour(kind));
    counterDecrement(side, COUNTER_INCUBATED_FIRST + i);
    e->incubator = nullptr;

    const int32_t fowl = side ? SPRITE_KIND_DUCK : SPRITE_KIND_POCKLET;
    spriteAddHotspot(e);
    spriteSetKind(e, fowl);
    spriteRemoveHotspot(e);
    spriteUpdatePixel(e);
    e->mainState = SPRITE_MOVING;
    e->subState = SPRITE_SUB_LEAVING;
    e->frame = 0;
    e->frameCountdown = e->kind->frameDelay;
    counterIncrement(side, COUNTER_FOWL);

    if (incubatorHatching(I) == e) I->layers[0].heldWord = 0;
    if (incubatorCount(I) > 0) --incubatorCount(I);
    const SquareGrid grid = playGrid();
    spriteRelink(e, &grid);

    // Only the first egg lying in is looked at: it starts hatching if already incubated, and
    // otherwise nothing starts until a later hatch or entry.
    if (incubatorCount(I) > 0) {
        xoList* head = &I->spriteLists[0];
        for (xoList* n = xoListFirst(head); n; n = xoListNext(head, n)) {
            Sprite* x = spriteLinkFromList(n)->sprite;
            if (!eggLiesIn(x, I)) continue;
            if (x->mainState == SPRITE_INCUBATED) {
                x->subState = SPRITE_SUB_HATCHING;
                x->countdown = gameLevel->hatchTime;
                I->layers[0].heldSprite = x;
            }
            break;
        }
    } else {
        incubatorMode(I) = INCUBATOR_MODE_POCKLET;
        squarePlaySound(e->column, e->row, SOUND_INCUBATOR_EMPTIED);
    }
    squareIncubatorRestartFace(I);
    I->redraw = -1;
    spritePlaySound(e, side ? SOUND_DUCK_HATCHES : SOUND_POCKLET_HATCHES);
}

// The slide of an egg caught by a delay square, in whole pixels.
static void delaySlide(TileKind K, int32_t* dx, int32_t* dy) {
    // Indexed by delay kind; a tile outside the delay family uses entry 0, a slide of 8 pixels
    // down.
    static const int32_t slides[4][2] = {{0, 8}, {8, 0}, {-8, 8}, {8, 8}};
    const int32_t i = tileKindFamily(K) == TILE_FAMILY_DELAY ? tileKindIndex(K) : 0;
    *dx = slides[i][0];
    *dy = slides[i][1];
}

// At least 1, so the slide divisor below is never zero.
static int32_t delayCaptureSteps() { return timedelaycapture > 0 ? timedelaycapture : 1; }

void spriteDelayedTurn(Sprite* s) {
    if (s->subState != SPRITE_SUB_ENTERING && s->subState != SPRITE_SUB_LEAVING) return;
    Square* D = playSquareAt(s->column, s->row);
    if (!D) return;
    const SquareGrid grid = playGrid();
    // While countdown is nonzero each call moves one share of the slide, forward when entering and
    // back when leaving: 4 steps and dx 8 give 8 * 65536 / 4 = 2 pixels each time.
    if (s->countdown != 0) {
        int32_t dx, dy;
        delaySlide(squareKindAt(D, s->layer >= 0 && s->layer < SQUARE_LAYER_COUNT ? s->layer : 0), &dx, &dy);
        const int32_t divisor = s->subState == SPRITE_SUB_ENTERING ? delayCaptureSteps() : -delayCaptureSteps();
        const int32_t previousX = s->x, previousY = s->y;
        s->x += dx * 65536 / divisor;
        s->y += dy * 65536 / divisor;
        spriteUpdatePixel(s);
        spriteChooseFacing(s, previousX, previousY, 0);
        spriteRelink(s, &grid);
        return;
    }
    // Entering ends held in the slid position; only leaving goes back to the path.
    if (s->subState == SPRITE_SUB_ENTERING) {
        s->subState = SPRITE_SUB_NORMAL;
        return;
    }
    // Back on the path at the centre, whatever the slide left over.
    s->mainState = SPRITE_MOVING;
    s->subState = SPRITE_SUB_NORMAL;
    const TileDef* tile = s->layer >= 0 && s->layer < SQUARE_LAYER_COUNT ? D->layers[s->layer].tile : nullptr;
    spriteRestartAtCentre(s, directionOpposite(s->exitSide), tile);
    spriteRelink(s, &grid);
}

// Releases the sprite this layer holds and returns -1; returns 0 when nothing is held or the layer
// is out of range.
int32_t squareDelayRelease(Square* square, int32_t layer) {
    if (!square || layer < 0 || layer >= SQUARE_LAYER_COUNT) return 0;
    Sprite* s = square->layers[layer].heldSprite;
    if (!s) return 0;
    square->layers[layer].heldWord = 0;
    const int32_t release = timedelayrelease;
    // A fully captured sprite leaves over the whole release time; one still entering gets release
    // * (1 - countdown / steps). With release 8, 4 steps and countdown 1, rate is 512 and the
    // countdown becomes 8 - 2 = 6. One already leaving keeps its countdown.
    if (s->subState == SPRITE_SUB_NORMAL) {
        s->countdown = release;
    } else if (s->subState == SPRITE_SUB_ENTERING) {
        const int64_t rate = static_cast<int64_t>(release) * 256 / delayCaptureSteps();
        s->countdown = static_cast<int32_t>(release - (static_cast<int64_t>(s->countdown) * rate) / 256);
    }
    // A countdown above the capture steps would go negative; it is clamped to 0.
    if (s->countdown < 0) s->countdown = 0;
    s->subState = SPRITE_SUB_LEAVING;
    squarePlaySound(s->column, s->row, SOUND_DELAY_RELEASES);
    square->redraw = -1;
    return -1;
}

// Handing a sprite to the next square: bounces and the entry events.
#include "game/counters.h"
#include "game/play_rules.h"
#include "level/path.h"
#include "shell/settings.h"
#include "shell/sound_slots.h"

// Sets the position from the path's first point, which lands the hotspot on it, and then shifts
// back by the hotspot to the frame's corner. The pixel box is refreshed last, so it sees the
// corrected position.
static void spritePlaceOnPathStart(Sprite* s) {
    spriteSetPathStartPosition(s);
    spriteRemoveHotspot(s);
    spriteUpdatePixel(s);
}

// The next square lies outside the grid: the sprite turns round in its own
// square, along the way back when its tile has one.
static void spriteTurnBackInSquare(Sprite* s) {
    // The square is looked up from the column and row, not from s->square, which spriteEnterSquare
    // has already cleared.
    Square* here = playSquareAt(s->column, s->row);
    // The side the sprite failed to leave through becomes the side it re-enters from.
    const Direction back = s->exitSide;
    // A layer outside 0 to SQUARE_LAYER_COUNT-1 gives no tile, so the sprite takes the bounce
    // path.
    const TileDef* tile =
        here && s->layer >= 0 && s->layer < SQUARE_LAYER_COUNT ? here->layers[s->layer].tile : nullptr;
    s->pathIndex = 0;
    // The tile's own path is used only when it exists for that side and names an exit. Otherwise
    // the sprite bounces and leaves again through the same side.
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

void squareEnterObjectInterchange(Square* square, Sprite* s) {
    // Every entry switches, with no occupancy check, unlike the fullness interchange below.
    squareSwitchInterchange(square, s->column, s->row, SOUND_OBJECT_INTERCHANGE_SWITCHES);
}

void squareEnterFullnessInterchange(Square* square, Sprite* s) {
    // A nonzero word in layer 2 stops the interchange from reacting at all.
    if (square->layers[2].heldWord != 0) return;
    intptr_t& bits = square->layers[0].heldWord;
    bits |= CONTROL_OCCUPIED_NOW;
    // NOW has just been set, so this is true only while BEFORE is clear. Setting BEFORE afterwards
    // means further entries switch nothing while it stays set.
    if (((bits & CONTROL_OCCUPIED_NOW) != 0) != ((bits & CONTROL_OCCUPIED_BEFORE) != 0)) {
        squareSwitchInterchange(square, s->column, s->row, SOUND_INTERCHANGE_SWITCHES);
        bits |= CONTROL_OCCUPIED_BEFORE;
    }
}

// The pipe switches when the step is over, once for each change.
void squareEnterObjectControlPipe(Square* square, Sprite* s) {
    // Only sprites in layer 0 count.
    if (s->layer != 0) return;
    // XOR rather than set: two entries in one step flip the pending bit back, so the pipe does not
    // switch, while CHANGED still records that something passed.
    square->layers[0].heldWord ^= CONTROL_TOGGLE_PENDING;
    square->layers[0].heldWord |= CONTROL_CHANGED;
}

static void spriteEntryEvents(Sprite* s, Square* S, TileKind K, int32_t kind) {
    // The square's own handler runs first, and the tile family's event follows. These events run
    // whether or not spriteEnterSquare bounced the sprite.
    if (S->enter) S->enter(S, s);

    switch (tileFamilyOf(K)->entry) {
        // K is TILE_EMPTY outside layer 0, so only the square's layer-0 tile can bring these
        // family events.
        case TILE_ENTRY_INCUBATOR:
            if (spriteKindIsEgg(kind)) spriteEggEntersIncubator(s, S);
            break;
        case TILE_ENTRY_SPACEWARP:
            s->subState = SPRITE_SUB_ENTERING;
            spritePlaySound(s, SOUND_WARP_ENTERED);
            break;
        case TILE_ENTRY_COUNTER: squareCounterCount(S, kind); break;
        case TILE_ENTRY_DEAD_END:
            spriteStartVanishing(s);
            // The sound is picked by kind: eggs first, then ducks, and any other kind gets the
            // pocklet sound.
            spritePlaySound(s, spriteKindIsEgg(kind)    ? SOUND_EGG_VANISHES
                               : spriteKindIsDuck(kind) ? SOUND_DUCK_VANISHES
                                                        : SOUND_POCKLET_VANISHES);
            squareLight(S, illuminationcountdowndeadend);
            break;
        case TILE_ENTRY_EXIT:
            // Eggs and ducks are always bounced at an exit by entryBounces, so only other kinds
            // start entering.
            if (!spriteKindIsEgg(kind) && !spriteKindIsDuck(kind)) s->subState = SPRITE_SUB_ENTERING;
            break;
        default: break;
    }
}

// Whether the tile of the entered layer turns the sprite back.
static bool entryBounces(const Square* S, int32_t layer, TileKind K, int32_t kind) {
    const bool egg = spriteKindIsEgg(kind), duck = spriteKindIsDuck(kind);
    switch (tileFamilyOf(K)->entry) {
        case TILE_ENTRY_TAP: return true;
        case TILE_ENTRY_INCUBATOR: return !egg;
        case TILE_ENTRY_EXIT: {
            if (egg || duck) return true;
            const int32_t colour = S->layers[layer].tileType;
            // A colour outside the key range never bounces. Otherwise the sprite is turned back
            // while that colour's lock count is above zero.
            return colour >= 0 && colour < LEVEL_KEY_COLOURS && gameKeyLocks[colour] > 0;
        }
        default: return false;
    }
}

void spriteEnterSquare(Sprite* s) {
    // A sprite that was leaving its old square is back to normal once it arrives.
    if (s->subState == SPRITE_SUB_LEAVING) s->subState = SPRITE_SUB_NORMAL;
    spriteClearSquare(s);
    int32_t dx, dy;
    directionToDelta(s->exitSide, &dx, &dy);
    // A step off the grid, or an exit side with no step at all, turns the sprite round in its own
    // square instead.
    if (!playInGrid(s->column + dx, s->row + dy) || (dx == 0 && dy == 0)) {
        spriteTurnBackInSquare(s);
        return;
    }
    s->column += dx;
    s->row += dy;
    Square* S = &gameLevel->rows[s->row][s->column];
    // The entry side is the opposite of the exit side: leaving one square through its right enters
    // the next through its left.
    const Direction entry = directionOpposite(s->exitSide);
    int32_t layer = squareLayerForEntry(S, entry);
    s->pathIndex = 0;
    const bool noLayer = layer == SQUARE_NO_LAYER;
    // Layer 0 is used only so the indexing below stays valid. noLayer already forces a bounce.
    if (noLayer) layer = 0;
    s->layer = layer;
    const TileDef* tile = S->layers[layer].tile;
    // The square's special tile lies in layer 0; any other plays as a plain tile.
    const TileKind K = noLayer || layer != 0 ? TILE_EMPTY : squareLayerKind(&S->layers[layer]);
    const int32_t kind = spriteKindOf(s);

    bool bounce = noLayer || !tile || !tile->paths[entry];
    // The obstacle field holds entry+1 for the side it blocks, so 0 matches no side. For example,
    // entry 0 is blocked by obstacle 1.
    if (S->obstacle == entry + 1) bounce = true;
    if (entryBounces(S, layer, K, kind)) bounce = true;

    if (bounce) {
        // When bouncing, the sprite leaves again through the side it entered by.
        s->exitSide = entry;
        s->path = tileBouncePath(entry);
    } else {
        s->exitSide = tileExitForEntry(tile, entry);
        s->path = tile->paths[entry];
    }
    // The position is placed before the entry events run, so sounds played there use the new pixel
    // position.
    spritePlaceOnPathStart(s);
    spriteSetSquare(s, S);
    spriteEntryEvents(s, S, K, kind);
}

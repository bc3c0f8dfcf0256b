// A sprite's turn by its main state, and the moving turn along the paths.
#include "game/counters.h"
#include "game/play_rules.h"
#include "level/path.h"
#include "shell/settings.h"

// With no level loaded, a 0 by 0 grid with no squares is returned in place of the level's grid.
SquareGrid playGrid() { return gameLevel ? levelGrid(gameLevel) : SquareGrid{0, 0, nullptr}; }

// Returns -1 as the true value for a square inside the loaded level, and 0 for one outside it or
// when no level is loaded. Negative columns and rows are refused before the width and height
// compare.
int32_t playInGrid(int32_t column, int32_t row) {
    return gameLevel && column >= 0 && row >= 0 && column < static_cast<int32_t>(gameLevel->width) &&
                   row < static_cast<int32_t>(gameLevel->height)
               ? -1
               : 0;
}

// Null for any square off the grid or with no level, so callers check before use.
Square* playSquareAt(int32_t column, int32_t row) {
    return playInGrid(column, row) ? &gameLevel->rows[row][column] : nullptr;
}

// Zeroes each layer of the square whose held sprite is this one. A null square is skipped.
static void forgetHeld(Square* square, const Sprite* sprite) {
    if (!square) return;
    for (SquareLayer& layer : square->layers)
        if (layer.heldSprite == sprite) layer.heldWord = 0;
}

// A null sprite, or one with no kind, is not in play and is left alone. Every square reference is
// cleared before the pool release, so no layer still names the sprite.
void spriteRemoveFromPlay(Sprite* sprite) {
    if (!sprite || !sprite->kind) return;
    // Nests, incubators and delay squares keep their sprite in their own
    // square; the links reach every square it may still be drawn on.
    forgetHeld(sprite->square, sprite);
    forgetHeld(playSquareAt(sprite->column, sprite->row), sprite);
    for (SpriteLink& link : sprite->links) forgetHeld(link.square, sprite);
    spritePoolRemove(&gameSpritePool, sprite);
}

// The scan skips index 0 and ends at the end marker or after PATH_BUFFER_POINTS entries. It gives
// -1 when there is no path or no centre marker.
int32_t pathCentreIndex(const PathPoint* path) {
    if (!path) return -1;
    for (int32_t i = 1; i < PATH_BUFFER_POINTS && path[i].x != PATH_END; ++i)
        if (path[i].x == PATH_CENTRE) return i;
    return -1;
}

// A bad entry side, or a tile with no path from that side, changes nothing. Without a centre
// marker the sprite starts at index 0. A vanishing sprite gets its size from the vanish picture
// again.
void spriteRestartAtCentre(Sprite* sprite, Direction entrySide, const TileDef* tile) {
    if (!tile || entrySide < 0 || entrySide >= DIRECTION_COUNT || !tile->paths[entrySide]) return;
    spriteStartPathAtCentre(sprite, entrySide, tile);
    int32_t centre = pathCentreIndex(sprite->path);
    sprite->pathIndex = centre < 0 ? 0 : centre;
    if (sprite->subState == SPRITE_SUB_VANISHING) spriteStartVanishing(sprite);
}

BITMAP* spriteVanishBitmap() { return spriteExtraPicture; }

// Width and height follow the vanish picture only when one is loaded; otherwise the earlier size
// stays.
void spriteStartVanishing(Sprite* sprite) {
    sprite->subState = SPRITE_SUB_VANISHING;
    if (BITMAP* b = spriteVanishBitmap()) {
        sprite->frameWidth = b->w;
        sprite->frameHeight = b->h;
    }
}

// The cloud steps one frame each time frameCountdown falls to 0 and wraps by the cloud's frame
// count. With 4 frames, frame 3 goes to 0.
static void spriteFightTurn(Sprite* s) {
    if (fightCloudFrameCount > 0) {
        if (--s->frameCountdown <= 0) {
            s->frameCountdown = static_cast<int32_t>(apdfightcloud.delay);
            s->frame = (s->frame + 1) % fightCloudFrameCount;
        }
    }
    if (s->countdown == 0) {
        // The side is read before the sprite leaves the pool, and then that side's fowl counter
        // drops by one.
        int32_t side = spriteSide(spriteKindOf(s));
        spriteRemoveFromPlay(s);
        counterDecrement(side, COUNTER_FOWL);
    }
}

// A state whose countdown has not reached 0 waits this turn. Unknown states do nothing.
void spriteTakeTurn(Sprite* s) {
    if (!s || !s->kind || !gameLevel) return;
    switch (s->mainState) {
        case SPRITE_MOVING: spriteMove(s); break;
        case SPRITE_FIGHTING: spriteFightTurn(s); break;
        case SPRITE_WINNER:
            // A winner drops its partner and goes back to moving once its countdown ends.
            if (s->countdown == 0) {
                s->partner = nullptr;
                s->mainState = SPRITE_MOVING;
            }
            break;
        case SPRITE_LOSER:
        case SPRITE_SUPER_CLASH:
            if (s->countdown == 0) spritePunch(s);
            break;
        case SPRITE_LAYING:
            if (s->countdown == 0) spriteLay(s);
            break;
        case SPRITE_INCUBATED:
            if (s->subState == SPRITE_SUB_HATCHING && s->countdown == 0) spriteHatch(s);
            break;
        case SPRITE_DELAYED: spriteDelayedTurn(s); break;
        default: break;
    }
}

// Gives the path points taken per turn: 0 for a lit bomb, which stays put, 4 for eggs, 3 for super
// kinds and 2 for the rest.
static int32_t spritePointsPerStep(const Sprite* s) {
    if (s->subState == SPRITE_SUB_BOMB_LIT) return 0;
    int32_t kind = spriteKindOf(s);
    if (spriteKindIsEgg(kind)) return 4;
    return spriteKindIsSuper(kind) ? 3 : 2;
}

// Walks the turn's points along the path, then sets the pixel position and collects a pickup. A
// sprite still moving then picks its facing, is relinked and is tested for a fight, all against
// the grid taken at the start.
void spriteMove(Sprite* s) {
    const SquareGrid grid = playGrid();
    const int32_t previousX = s->x, previousY = s->y;
    const int32_t points = spritePointsPerStep(s);
    for (int32_t i = 0; i < points; ++i) {
        if (!s->path) break;
        // The index moves before the read, so pathIndex names the point last taken.
        ++s->pathIndex;
        const PathPoint p = s->path[s->pathIndex];
        // The end marker hands the sprite to the next square. A centre marker may remove the
        // sprite or stop its movement, and either ends the walk early.
        if (p.x == PATH_END) {
            spriteEnterSquare(s);
        } else if (p.x == PATH_CENTRE) {
            spriteAtSquareCentre(s);
            if (!s->kind) return;  // removed: its turn ends
            if (s->mainState != SPRITE_MOVING) break;
        } else {
            // Any other point is an offset added to the position.
            s->x += p.x;
            s->y += p.y;
        }
        // The animation advances once per point taken, so kinds that take more points also animate
        // faster.
        spriteAdvanceFrame(s, s->kind->frameCount, s->kind->frameDelay);
    }
    spriteUpdatePixel(s);
    if (s->subState == SPRITE_SUB_VANISHING) spriteStartVanishing(s);

    Square* here = playSquareAt(s->column, s->row);
    // Only a sprite on the square's top layer collects a pickup.
    if (here && here->obstacle != OBSTACLE_NONE && s->layer == squareTopLayerIndex(here)) {
        squarePickupCollect(s);
        if (!s->kind) return;  // a bomb went off at once
    }

    if (s->mainState == SPRITE_MOVING) {
        // Facing comes from the move since the turn began and the points taken.
        spriteChooseFacing(s, previousX, previousY, points);
        if (s->subState == SPRITE_SUB_VANISHING) spriteStartVanishing(s);
        spriteRelink(s, &grid);
        int32_t kind = spriteKindOf(s);
        // Eggs, lit bombs and vanishing sprites never start fights.
        if (!spriteKindIsEgg(kind) && s->subState != SPRITE_SUB_BOMB_LIT && s->subState != SPRITE_SUB_VANISHING)
            spriteFightTest(s);
    } else {
        // A sprite that stopped moving is still relinked, without a facing change or a fight test.
        spriteRelink(s, &grid);
    }
}

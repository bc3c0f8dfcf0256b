// Collecting the pickup lying in a square.
#include "game/counters.h"
#include "game/play_rules.h"
#include "level/redrawgrid.h"
#include "shell/audio.h"
#include "shell/settings.h"
#include "shell/sound_slots.h"
#include "xo/xogfx.h"

// The spawn's result is not checked, so when the effect pool is full the pickup still works and no
// effect shows.
static void pickupEffect(Sprite* s, int32_t type) {
    const SquareGrid grid = playGrid();
    effectSpritePoolSpawn(&gameEffectPool, type, &grid, s->column, s->row, s, 0, nullptr, 0, 0);
}

// Clearing the obstacle stops a second sprite collecting the same pickup, and the square is marked
// for redrawing.
static void pickupTaken(Square* S) {
    S->obstacle = OBSTACLE_NONE;
    S->redraw = -1;
}

static bool musicPlaying() { return enablemusic && musicGetCurrentTune() != -1; }

static void pickupBomb(Sprite* s, Square* S) {
    s->countdown = 0;
    s->subState = SPRITE_SUB_BOMB_LIT;
    pickupTaken(S);
    squarePlaySound(s->column, s->row, SOUND_BOMB_LIT);
    const SquareGrid grid = playGrid();
    // No room for the wick: it goes off at once.
    if (!effectSpritePoolSpawn(&gameEffectPool, EFFECT_BOMB_WICK, &grid, s->column, s->row, s, 0, nullptr, 0, 0))
        spriteExplode(s);
}

static void pickupExtraTime(Sprite* s, Square* S, bool duck) {
    const uint64_t L = gameLevel->speed;
    // The amount is worked in 64 bits so the UINT32_MAX checks cannot wrap. With speed 40 it is
    // 600. A refused pickup returns before pickupTaken and stays in its square.
    const uint64_t amount = 15 * L;
    if (duck) {
        if (gameTakeAwayTimePool + amount > UINT32_MAX) return;
        musicStop();
        gameTakeAwayTimePool += static_cast<uint32_t>(amount);
    } else {
        // Adding is refused when the time left plus both amounts would reach 29985 speed units.
        // Otherwise one step is added at once and the remaining 599 go to the pool, which gameStep
        // drains 20 a step.
        if (static_cast<uint64_t>(gameTimeLeft) + gameExtraTimePool + amount >= 29985 * L) return;
        if (gameExtraTimePool + amount > UINT32_MAX) return;
        musicStop();
        gameTimeLeft += 1;
        gameExtraTimePool += static_cast<uint32_t>(amount - 1);
        // As when gameStep drains the extra pool, a running end countdown gains a step and is
        // cancelled once it passes L - 1.
        if (gameEndCountdown != 0 && !gameQuit && !gameFailed && !gameWon) {
            xoRect all = {0, 0, xoGetScreenWidth(), xoGetScreenHeight()};
            redrawGridMarkRect(&all);
            if (++gameEndCountdown > L - 1) gameEndCountdown = 0;
        }
    }
    gameTimeRedraw = gamePageCount();
    pickupTaken(S);
    soundPlayAt(SOUND_CLOCK_TAKEN, 520, 427);
    soundPlayAt(duck ? SOUND_TIME_TAKEN_AWAY : SOUND_EXTRA_TIME, xoGetScreenWidth() / 2, 0);
    pickupEffect(s, duck ? EFFECT_EXTRA_TIME_DUCK : EFFECT_EXTRA_TIME_POCKLET);
}

// With a minimum of 55 and a requested speed of 60, the minimum becomes 65 and the requested and
// actual speed become 65. Both are capped at GAME_MAXIMUM_SPEED, and the tempo changes only if the
// speed changed and music is playing.
static void pickupMinimumSpeed(Sprite* s, Square* S) {
    int32_t minimum = gameMinimumSpeed + 10;
    if (minimum > GAME_MAXIMUM_SPEED) minimum = GAME_MAXIMUM_SPEED;
    gameMinimumSpeed = static_cast<uint16_t>(minimum);
    int32_t speed = gameRequestedSpeed;
    if (speed < minimum) speed = minimum;
    if (speed > GAME_MAXIMUM_SPEED) speed = GAME_MAXIMUM_SPEED;
    gameRequestedSpeed = speed;
    if (speed != gameSpeed) {
        gameSpeed = speed;
        if (musicPlaying()) musicSetTempoForSpeed(speed);
    }
    pickupTaken(S);
    squarePlaySound(s->column, s->row, SOUND_MINIMUM_SPEED_RAISED);
    pickupEffect(s, EFFECT_MIN_SPEED_PICKUP);
}

static void pickupKey(Sprite* s, Square* S, int32_t colour, bool duck) {
    // gameKeyLocks counts duck keys minus pocklet keys for each colour. The closing sound plays on
    // the step from 0 to 1 and the opening sound on the step from 1 to 0.
    if (duck) {
        if (++gameKeyLocks[colour] == 1) squarePlaySound(xoGetScreenWidth(), s->row, SOUND_LOCKS_CLOSE);
    } else {
        if (--gameKeyLocks[colour] == 0) squarePlaySound(xoGetScreenWidth(), s->row, SOUND_LOCKS_OPEN);
    }
    gameRedrawExitsOfColour(colour);
    pickupTaken(S);
    squarePlaySound(s->column, s->row, duck ? SOUND_DUCK_TAKES_KEY : SOUND_POCKLET_TAKES_KEY);
    pickupEffect(s, (duck ? EFFECT_KEY_DUCK_FIRST : EFFECT_KEY_POCKLET_FIRST) + colour);
}

void squarePickupCollect(Sprite* s) {
    Square* S = playSquareAt(s->column, s->row);
    if (!S) return;
    const Obstacle o = S->obstacle;
    // Only pickups are collected, and only once the sprite's pathIndex is above 15. Eggs can set
    // off bombs but collect nothing else.
    if (!obstacleFamilyOf(o)->pickup || s->pathIndex <= 15) return;
    const int32_t kind = spriteKindOf(s);
    const bool egg = spriteKindIsEgg(kind), duck = spriteKindIsDuck(kind);
    if (o == OBSTACLE_BOMB) {
        pickupBomb(s, S);
        return;
    }
    if (egg) return;
    if (o == OBSTACLE_RADIOACTIVE_FEED) {
        // A sprite that is already radioactive, or already super below, leaves the pickup in the
        // square.
        if (spriteKindIsRadioactive(kind)) return;
        spriteSetKind(s, kind | SPRITE_KIND_BIT_RADIOACTIVE);
        pickupTaken(S);
        squarePlaySound(s->column, s->row, SOUND_RADIOACTIVE_FEED);
        pickupEffect(s, EFFECT_RADIOACTIVE_PICKUP);
    } else if (o == OBSTACLE_SUPERFOWL) {
        if (spriteKindIsSuper(kind)) return;
        spriteAddHotspot(s);
        spriteSetKind(s, kind | SPRITE_KIND_BIT_SUPER);
        spriteRemoveHotspot(s);
        spriteUpdatePixel(s);
        // After the kind changes, the animation restarts at frame 0 with the new kind's frame
        // delay.
        s->frame = 0;
        s->frameCountdown = s->kind->frameDelay;
        pickupTaken(S);
        squarePlaySound(s->column, s->row, duck ? SOUND_DUCK_GOES_SUPER : SOUND_POCKLET_GOES_SUPER);
        pickupEffect(s, EFFECT_SUPER_PICKUP);
    } else if (o == OBSTACLE_EXTRA_TIME) {
        pickupExtraTime(s, S, duck);
    } else if (o == OBSTACLE_RAISE_MIN_SPEED) {
        pickupMinimumSpeed(s, S);
    } else if (obstacleFamily(o) == OBSTACLE_FAMILY_KEY) {
        pickupKey(s, S, obstacleIndex(o), duck);
    }
}

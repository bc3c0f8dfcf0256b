// Starting a level: the working copy, the pools, the squares and the clock.
#include "game/counters.h"
#include "game/game_enter.h"
#include "game/game_state.h"
#include "game/play_rules.h"
#include "game/square_background_cache.h"
#include "level/levelwindow.h"
#include "xo/xogfx.h"
#include "xo/xosysinfo.h"

// A pool may fill up in play, so a pool the system only pretends to grant
// would end the program instead of the level.
static bool gamePoolsFit(uint32_t sprites) {
    // The products are taken in 64 bits so a large pool size cannot wrap. The effect pool is a
    // quarter of the sprite pool, the same as the one created in gameEnterLevel.
    return xoFitsInHalfMemory(static_cast<unsigned long long>(sprites) * sizeof(Sprite) +
                              static_cast<unsigned long long>(sprites >> 2) * sizeof(EffectSprite));
}

// Every live sprite and effect is removed before its pool is destroyed. gameEnterLevel also calls
// this on each of its failure paths.
void gameFreeWorkingState() {
    if (gameSpritePool.records)
        while (Sprite* s = spritePoolNextLive(&gameSpritePool, 0)) spritePoolRemove(&gameSpritePool, s);
    if (gameEffectPool.records)
        while (EffectSprite* e = effectSpritePoolNextLive(&gameEffectPool, 0))
            effectSpritePoolRemove(&gameEffectPool, e);
    effectSpritePoolDestroy(&gameEffectPool);
    spritePoolDestroy(&gameSpritePool);
    if (gameLevel) levelFree(gameLevel);
    // gameLevel is cleared so that a second call skips levelFree.
    gameLevel = nullptr;
    squareBackgroundCacheShutdown();
    gameHoveredSquare = nullptr;
    gameExits = gameReleasePoints = gameDuckEggTaps = nullptr;
}

xoError gameEnterLevel(const Level* level) {
    if (!level) return XO_ERR_SANITY;
    gameWon = gameQuit = gameFailed = 0;
    gameHoveredSquare = nullptr;
    Level* copy = nullptr;
    xoError e = levelDuplicate(&copy, level);
    // A failed copy returns before gameLevel is set, so nothing has to be freed.
    if (e < 0) return e;
    // The group keeps its stored values; the copy is played within the
    // construction set's ranges.
    levelClampGameplay(copy);
    gameLevel = copy;

    const uint32_t poolSize = static_cast<uint32_t>(copy->spritePoolSize);
    // Too large a pool fails the level with XO_ERR_NOMEM, before any pool is created.
    if (!gamePoolsFit(poolSize)) {
        gameFreeWorkingState();
        return XO_ERR_NOMEM;
    }
    e = spritePoolCreate(&gameSpritePool, poolSize);
    // The effect pool is created only if the sprite pool was created, and at a quarter of its
    // size.
    if (e >= 0) e = effectSpritePoolCreate(&gameEffectPool, poolSize >> 2);
    if (e < 0) {
        gameFreeWorkingState();
        return e;
    }

    countersReset();
    squareInstallAllBehaviours(copy);

    toReleaseSet(COUNTER_SIDE_POCKLETS, copy->pockletsAtStart);
    stillNeededSet(COUNTER_SIDE_POCKLETS, copy->pockletTarget);

    gameMinimumSpeed = copy->speed;
    // The clock counts steps: a 150-second limit at speed 60 gives 9000 steps.
    gameTimeLeft = static_cast<uint32_t>(copy->timeLimit) * copy->speed;
    for (int32_t i = 0; i < LEVEL_KEY_COLOURS; ++i) gameKeyLocks[i] = copy->keys[i];
    gameStepAccumulator = 0;
    gameExtraTimePool = gameTakeAwayTimePool = 0;
    // This is integer division, so a higher level speed gives a smaller bend per step.
    gameBendPerStep = GAME_BEND_UNITS_PER_SECOND * GAME_BEND_PARTS_PER_UNIT / copy->speed;
    gameBendAccumulator = copy->speed > 60 ? 1 : 0;

    // The view is the screen area above the panel, starting at the level's stored view position.
    viewInit(static_cast<int32_t>(copy->width), static_cast<int32_t>(copy->height), xoGetScreenWidth(),
             xoGetScreenHeight() - GAME_PANEL_HEIGHT, copy->startViewX, copy->startViewY);

    gameSpeed = copy->speed;
    gameRequestedSpeed = gameSpeed;
    gameEndCountdown = 0;
    gameStepCounter = 0;
    gameEndingStep = 0;
    return XO_OK;
}

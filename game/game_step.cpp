// One game step: time and its pools, sprites, taps, squares, winning and
// losing, the hurry-up bend and the end countdown.
#include "game/counters.h"
#include "game/play_rules.h"
#include "level/redrawgrid.h"
#include "level/tiles.h"
#include "shell/audio.h"
#include "shell/screen.h"
#include "shell/settings.h"
#include "shell/sound_slots.h"
#include "xo/xogfx.h"

int32_t gameTuneForLevel(const Level* level) {
    if (leveltuneoverride != -1) return leveltuneoverride;
    return (level ? level->tune % 6 : 0) + 1;
}

// Adds to the bend accumulator and bends the tune by its whole units.
static void gameBendBy(int32_t amount) {
    gameBendAccumulator += amount;
    const int32_t n = gameBendAccumulator / GAME_BEND_PARTS_PER_UNIT;
    if (n != 0) {
        musicPitchBend(n);
        gameBendAccumulator -= GAME_BEND_PARTS_PER_UNIT * n;
    }
}

void gameBringBendUpToDate(uint32_t timeLeft) {
    const int32_t L = gameLevel->speed;
    const int32_t start = L > 60 ? 1 : 0;
    if (timeLeft < 10u * static_cast<uint32_t>(L)) {
        gameBendAccumulator = static_cast<int32_t>(10u * L - timeLeft) * gameBendPerStep;
        gameBendBy(start);
    } else {
        gameBendAccumulator = start;
    }
}

// The tune stopped by a time pickup starts again once both pools have drained.
static void gameRestartTune(uint32_t timeBefore) {
    if (musicPlayTune(gameTuneForLevel(gameLevel)) != 0 && enablemusic) {
        musicSetTempoForSpeed(gameSpeed);
        gameBringBendUpToDate(timeBefore);
    }
}

static void gameMarkWholeScreen() {
    xoRect r = {0, 0, xoGetScreenWidth(), xoGetScreenHeight()};
    redrawGridMarkRect(&r);
}

static void gameStepExtraTime(uint32_t L) {
    if (gameExtraTimePool == 0) return;
    uint32_t a = gameExtraTimePool <= 20 ? gameExtraTimePool : 20;
    if (gameExtraTimePool <= 20) {
        gameTimeRedraw = gamePageCount();
        if (gameTakeAwayTimePool == 0) gameRestartTune(gameTimeLeft);
    }
    gameTimeLeft += a;
    gameExtraTimePool -= a;
    if (gameEndCountdown != 0 && !gameQuit && !gameFailed && !gameWon) {
        // The last-second countdown: the iris goes, the end moves away.
        gameMarkWholeScreen();
        gameEndCountdown += a;
        if (gameEndCountdown > L - 1) gameEndCountdown = 0;
    }
}

static void gameStepTakeAwayTime(uint32_t L) {
    if (gameTakeAwayTimePool == 0) return;
    uint32_t a = gameTakeAwayTimePool <= 20 ? gameTakeAwayTimePool : 20;
    if (gameTakeAwayTimePool <= 20) {
        gameTimeRedraw = gamePageCount();
        if (gameExtraTimePool == 0) gameRestartTune(gameTimeLeft);
    }
    // The time never drops below 2 this way (and never wraps when it is
    // already below that).
    const uint32_t room = gameTimeLeft >= 2 ? gameTimeLeft - 2 : 0;
    if (gameEndCountdown == 0) {
        if (a + 1 >= gameTimeLeft) a = room;
        gameTimeLeft -= a;
        gameTakeAwayTimePool -= a;
        if (gameTimeLeft <= L - 1) {
            gameEndCountdown = gameTimeLeft > 1 ? gameTimeLeft - 1 : 1;
        }
    } else {
        if (gameEndCountdown <= a) a = gameEndCountdown - 1;
        if (a > room) a = room;
        gameTimeLeft -= a;
        gameTakeAwayTimePool -= a;
        gameEndCountdown -= a;
    }
}

// Asks for the record two places on while this one takes its turn.
static void prefetchAhead(const Sprite* s) {
    const size_t ahead = static_cast<size_t>(s - gameSpritePool.records) + 2;
    if (ahead >= gameSpritePool.capacity) return;
    const char* p = reinterpret_cast<const char*>(&gameSpritePool.records[ahead]);
    for (size_t at = 0; at < sizeof(Sprite); at += 64) __builtin_prefetch(p + at, 1);
}

static void gameStepSprites() {
    // Pool order; a sprite taken during the walk above the current one has
    // its turn in this step.
    for (Sprite* s = spritePoolLiveAfter(&gameSpritePool, nullptr); s; s = spritePoolLiveAfter(&gameSpritePool, s)) {
        prefetchAhead(s);
        if (s->countdown != 0) --s->countdown;
        spriteTakeTurn(s);
    }
}

// What the taps of one list release, and when.
struct TapRule {
    Square* const* list;
    int32_t spriteKind;
    TileKind tile;
    Direction entry;
    SoundSlot sound;
    bool (*mayRelease)();  // false ends the list's turn
    void (*released)();    // counts the released sprite
};

static bool duckEggRoom() {
    const uint32_t capacity = gameSpritePool.capacity;
    return countersInCirculation() < capacity - capacity / 16;
}
static void duckEggReleased() { counterIncrement(COUNTER_SIDE_DUCKS, COUNTER_EGGS_COLOUR_FIRST); }
static bool pockletsToRelease() { return toReleaseGet(COUNTER_SIDE_POCKLETS) != 0; }
static void pockletReleased() {
    counterIncrement(COUNTER_SIDE_POCKLETS, COUNTER_FOWL);
    toReleaseDecrement(COUNTER_SIDE_POCKLETS);
}

static const TapRule DUCK_EGG_TAPS = {&gameDuckEggTaps,   SPRITE_KIND_DUCK_EGG, TILE_DUCK_EGG_TAP, DIR_UP,
                                      SOUND_DUCK_EGG_TAP, duckEggRoom,          duckEggReleased};
static const TapRule POCKLET_TAPS = {&gameReleasePoints, SPRITE_KIND_POCKLET, TILE_POCKLET_TAP, DIR_LEFT,
                                     SOUND_POCKLET_TAP,  pockletsToRelease,   pockletReleased};

// Every tap of the list in list order releases one sprite in its square; a
// full pool releases nothing there. A tap whose word does not give its own
// square within the grid releases nothing.
static void gameStepTaps(const TapRule& rule, uint32_t interval) {
    if (!*rule.list || gameStepCounter % interval != 0) return;
    const SquareGrid grid = levelGrid(gameLevel);
    for (Square* tap = *rule.list; tap; tap = tap->layers[0].heldSquare) {
        if (!rule.mayRelease()) break;
        int32_t column, row;
        squareUnpackPosition(tap->layers[2].heldWord, &column, &row);
        if (playSquareAt(column, row) != tap) continue;
        Sprite* s = spritePoolSpawn(&gameSpritePool, rule.spriteKind, &grid, column, row, 0, &tileDefs[rule.tile],
                                    rule.entry, 0);
        if (!s) continue;
        rule.released();
        spritePlaySound(s, rule.sound);
    }
}

static void gameStepSquares() {
    for (uint32_t r = 0; r < gameLevel->height; ++r) {
        Square* row = gameLevel->rows[r];
        for (uint32_t c = 0; c < gameLevel->width; ++c)
            if (row[c].update) row[c].update(&row[c], static_cast<int32_t>(c), static_cast<int32_t>(r));
    }
}

static void gameStepWinOrLose() {
    if (gameWon) return;
    if (stillNeededGet(COUNTER_SIDE_POCKLETS) == 0) {
        soundPlayAt(SOUND_LEVEL_WON, xoGetScreenWidth() - 1, 0);
        gameWon = -1;
        gameStartEndCountdown();
    } else if (!gameFailed &&
               counterGet(COUNTER_SIDE_POCKLETS, COUNTER_FOWL) + counterGet(COUNTER_SIDE_POCKLETS, COUNTER_EGGS) == 0) {
        soundPlayAt(SOUND_LEVEL_LOST, xoGetScreenWidth() - 1, 0);
        gameFailed = -1;
        gameStartEndCountdown();
    }
}

static void gameStepBend(uint32_t L) {
    if (!enablemusic || gameTimeLeft >= 10u * L || musicGetCurrentTune() == -1) return;
    gameBendBy(gameBendPerStep);
}

// The level is over: its screen shows the outcome and ends.
static xoError gameStepEnds(ScreenNode* node) {
    gameEndingStep = gameStepCounter;
    if (node) node->done = -1;
    return XO_OK;
}

xoError gameStep(ScreenNode* node) {
    if (!gameLevel) return XO_OK;
    const uint32_t L = gameLevel->speed;
    gameStepExtraTime(L);
    gameStepTakeAwayTime(L);
    if (gameTimeLeft == 0) return gameStepEnds(node);
    --gameTimeLeft;
    if (gameTimeLeft == L - 1 && gameEndCountdown == 0) gameEndCountdown = gameTimeLeft > 0 ? gameTimeLeft : 1;
    gameStepSprites();
    gameStepTaps(DUCK_EGG_TAPS, gameLevel->duckConstipation);
    gameStepTaps(POCKLET_TAPS, gameLevel->releaseDelay);
    gameStepSquares();
    gameStepWinOrLose();
    gameStepBend(L);
    if (gameEndCountdown != 0 && --gameEndCountdown == 0) return gameStepEnds(node);
    ++gameStepCounter;
    return XO_OK;
}

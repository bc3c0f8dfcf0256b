// One level: a grid of squares with its texts and gameplay parameters.
#pragma once
#include <cstdint>

#include "level/square.h"
#include "level/squaregrid.h"
#include "xo/xoerror.h"
#include "xo/xolist.h"

constexpr uint32_t LEVEL_UNSET_SIZE = 0xffff;
constexpr uint16_t LEVEL_UNSET_PARAM = 0x7fff;
constexpr int32_t LEVEL_UNSET_KEY = 0x7fffffff;
constexpr uint8_t LEVEL_UNSET_TUNE = 0xff;
constexpr int32_t LEVEL_UNSET_POOL = -1;
constexpr int32_t LEVEL_UNSET_VIEW = 0x7fffffff;
constexpr int8_t LEVEL_UNSET_OFFSET = 127;
constexpr uint8_t LEVEL_UNSET_RESERVED = 0xff;

constexpr uint32_t LEVEL_DEFAULT_WIDTH = 20;
constexpr uint32_t LEVEL_DEFAULT_HEIGHT = 13;
constexpr uint32_t LEVEL_MAX_SIDE = 128;
constexpr int32_t LEVEL_KEY_COLOURS = 4;

constexpr int32_t LEVEL_NOT_FOUND = 0x7fff;

// The range the construction set keeps a gameplay value in; a copy made for
// play is clamped to it (levelClampGameplay).
struct LevelRange {
    int32_t low, high;
};
// The ten 16-bit parameters in field order, pocklets at start first.
extern const LevelRange levelParamRanges[10];
constexpr LevelRange LEVEL_KEY_RANGE = {-800, 800};
constexpr LevelRange LEVEL_TUNE_RANGE = {0, 254};
constexpr LevelRange LEVEL_POOL_RANGE = {256, 20000000};

struct Level {
    // Links in the group's circular list; both null while detached.
    union {
        struct {
            Level* next;
            Level* prev;
        };
        xoList link;
    };
    uint32_t width, height;  // squares
    Square** rows;           // width, height and rows are the level's SquareGrid
    char* name;
    char* author;
    char* password;
    char* text;
    char* finishedMessage;
    uint16_t pockletsAtStart;
    uint16_t pockletTarget;
    uint16_t releaseDelay;      // ticks
    uint16_t duckConstipation;  // ticks
    uint16_t timeLimit;         // seconds
    uint16_t speed;             // game steps per second
    uint16_t maxIncubatorEggs;
    uint16_t hatchTime;               // ticks
    uint16_t layTime;                 // ticks
    uint16_t superfowlLayTime;        // ticks
    int32_t keys[LEVEL_KEY_COLOURS];  // green, red, blue, yellow
    uint8_t tune;
    int32_t spritePoolSize;
    int32_t startViewX, startViewY;  // pixels
    int8_t boardOffsetInitial;
    int8_t boardOffsetNew;
    uint8_t reserved;
    int32_t keptComplete;  // LEVEL_KEPT_...: levelKeptComplete's answer, not copied
};

inline Level* levelFromList(xoList* node) { return reinterpret_cast<Level*>(node); }

xoError levelCreate(Level** level);
void levelFree(Level* level);
void levelFreeCallback(void* level);
xoError levelDuplicate(Level** copy, const Level* level);
xoError levelCopyFields(Level* destination, const Level* source);
void levelUnlink(Level* level);

xoError levelDefaultTexts(Level* level);
xoError levelInitDefaults(Level* level);
xoError levelFixUp(Level* level);
void levelRepairCorners(Level* level);

// Keeps the gameplay values within the construction set's ranges, so a
// copy made for play never divides by zero or runs without bounds.
void levelClampGameplay(Level* level);

int32_t levelIsComplete(const Level* level);

// levelIsComplete's answer kept with the level until levelForgetComplete,
// for pictures of many levels; a new or copied level keeps none. It must be
// forgotten before the level may change.
constexpr int32_t LEVEL_KEPT_UNKNOWN = 0;
constexpr int32_t LEVEL_KEPT_COMPLETE = 1;
constexpr int32_t LEVEL_KEPT_INCOMPLETE = 2;
int32_t levelKeptComplete(Level* level);
void levelForgetComplete(Level* level);
// The kept answer when there is one, else levelIsComplete; keeps nothing
// (the level may be the one being edited).
int32_t levelIsCompleteAsKept(const Level* level);

// Why a level is not complete: the first fault the completeness check
// meets, with the square it lies in (column, row; -1 when none).
enum LevelIncompleteRule : int32_t {
    LEVEL_COMPLETE = 0,
    LEVEL_NO_SQUARES,
    LEVEL_UNMATCHED_EXIT,  // exit names the exit the neighbour does not answer
    LEVEL_LONE_SPACEWARP,  // spacewarpSet names the set used once
    LEVEL_NO_POCKLET_TAP,
    LEVEL_NO_EXIT,
};
struct LevelIncompleteness {
    int32_t rule;
    int32_t column, row;
    Direction exit;
    int32_t spacewarpSet;
};
// The rule broken (LEVEL_COMPLETE when none); fault may be null.
int32_t levelFindIncompleteness(const Level* level, LevelIncompleteness* fault);
int32_t levelCountKindRange(const SquareGrid* grid, TileKind first, int32_t count, int32_t tileType);
int32_t levelCountKind(const SquareGrid* grid, TileKind kind, int32_t tileType);
int32_t levelCountFamily(const SquareGrid* grid, TileFamilyId family, int32_t tileType);
int32_t levelCountKindInRow(const SquareGrid* grid, int32_t row, TileKind kind, int32_t tileType);
int32_t levelFindNextKind(const Level* level, TileKind kind, int32_t* column, int32_t* row, int32_t* layer);
int32_t levelFindNextObstacle(const Level* level, Obstacle obstacle, int32_t* column, int32_t* row);
int32_t levelCountDuckEggTaps(const Level* level);
Square* levelFindSpacewarpTwin(const Level* level, const Square* square, int32_t* column, int32_t* row, int32_t* layer);
int32_t levelCounterRowCount();

inline SquareGrid levelGrid(const Level* level) { return SquareGrid{level->width, level->height, level->rows}; }

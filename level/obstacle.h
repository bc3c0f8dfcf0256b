// Obstacle codes held by a square, by family: what each family's codes mean
// and what a square must hold for one to stand there.
#pragma once
#include <cstdint>

#include "level/direction.h"

typedef int32_t Obstacle;

constexpr Obstacle OBSTACLE_NONE = 0;
constexpr Obstacle OBSTACLE_ARROW_FIRST = 1;  // 1-8: direction n - 1
constexpr Obstacle OBSTACLE_ARROW_LAST = 8;
constexpr Obstacle OBSTACLE_SPLITTER_ARROW_FIRST = 9;  // 9-16: direction n - 9
constexpr Obstacle OBSTACLE_SPLITTER_ARROW_LAST = 16;
constexpr Obstacle OBSTACLE_BOMB = 17;
constexpr Obstacle OBSTACLE_RADIOACTIVE_FEED = 18;
constexpr Obstacle OBSTACLE_SUPERFOWL = 19;
constexpr Obstacle OBSTACLE_EXTRA_TIME = 20;
constexpr Obstacle OBSTACLE_RAISE_MIN_SPEED = 21;
constexpr Obstacle OBSTACLE_KEY_FIRST = 22;  // 22-25: green, red, blue, yellow
constexpr Obstacle OBSTACLE_KEY_LAST = 25;
constexpr Obstacle OBSTACLE_EGG_COLOUR_FIRST = 26;  // 26-29
constexpr Obstacle OBSTACLE_EGG_COLOUR_LAST = 29;
constexpr Obstacle OBSTACLE_DUCK_FIRST = 30;  // 30-37: facing n - 30
constexpr Obstacle OBSTACLE_DUCK_LAST = 37;
constexpr Obstacle OBSTACLE_LAST = 37;
constexpr int32_t OBSTACLE_COUNT = 37;

// Obstacle families, in code order; the rows of obstacleFamilies.
enum ObstacleFamilyId : int32_t {
    OBSTACLE_FAMILY_NONE,
    OBSTACLE_FAMILY_ARROW,
    OBSTACLE_FAMILY_SPLITTER_ARROW,
    OBSTACLE_FAMILY_BOMB,
    OBSTACLE_FAMILY_RADIOACTIVE_FEED,
    OBSTACLE_FAMILY_SUPERFOWL,
    OBSTACLE_FAMILY_EXTRA_TIME,
    OBSTACLE_FAMILY_RAISE_MIN_SPEED,
    OBSTACLE_FAMILY_KEY,
    OBSTACLE_FAMILY_EGG_COLOUR,
    OBSTACLE_FAMILY_DUCK,
    OBSTACLE_FAMILY_COUNT
};

// What the square's top layer must hold for the obstacle to stand there.
enum ObstacleStand : int32_t {
    OBSTACLE_STANDS_NOWHERE,
    OBSTACLE_STANDS_ALONG_PIPE,  // the straight pipe along the code's direction
    OBSTACLE_STANDS_ON_SPLITTER,
    OBSTACLE_STANDS_ON_STRAIGHT_PIPE,
    OBSTACLE_STANDS_ON_CYCLING_NEST,
    OBSTACLE_STAND_COUNT
};

// What a code's place in its family says.
enum ObstacleIndex : int32_t { OBSTACLE_INDEX_NONE, OBSTACLE_INDEX_DIRECTION, OBSTACLE_INDEX_COLOUR };

struct ObstacleFamily {
    ObstacleFamilyId id;
    // The family's word in the level tools' shapes ("arrow", "clock"; null
    // for what belongs to its tile), and what messages call its codes.
    const char* name;
    const char* words;
    Obstacle first, last;
    ObstacleStand stand;
    ObstacleIndex index;
    bool pickup;  // taken by the sprite that passes it
};

// One row per family, indexed by ObstacleFamilyId.
extern const ObstacleFamily obstacleFamilies[OBSTACLE_FAMILY_COUNT];

// The family of a code; codes outside the table have the none family.
const ObstacleFamily* obstacleFamilyOf(Obstacle code);
ObstacleFamilyId obstacleFamily(Obstacle code);
// The code's place in its family (its direction or colour); 0 outside.
int32_t obstacleIndex(Obstacle code);
// How many codes the family has.
int32_t obstacleFamilyCodeCount(ObstacleFamilyId id);
// The family's code at a place (a direction or a colour); OBSTACLE_NONE for
// a place the family does not have.
Obstacle obstacleFamilyCode(ObstacleFamilyId id, int32_t index);
// -1 for the codes a square can hold (none included), else 0.
int32_t obstacleIsCode(Obstacle code);
// A directional code turned by a direction map within its family; any other
// code unchanged.
Obstacle obstacleMapDirection(Obstacle code, DirectionMap map);

// An egg colour picked at random.
Obstacle obstacleEggColourRandom();
Obstacle obstacleEggColourNext(Obstacle code);
Obstacle obstacleEggColourPrev(Obstacle code);

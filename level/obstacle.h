// Obstacle codes held by a square.
#pragma once
#include <cstdint>

typedef int32_t Obstacle;

constexpr Obstacle OBSTACLE_NONE = 0;
constexpr Obstacle OBSTACLE_ARROW_FIRST = 1;           // 1-8: direction n - 1
constexpr Obstacle OBSTACLE_SPLITTER_ARROW_FIRST = 9;  // 9-16: direction n - 9
constexpr Obstacle OBSTACLE_BOMB = 17;
constexpr Obstacle OBSTACLE_RADIOACTIVE_FEED = 18;
constexpr Obstacle OBSTACLE_SUPERFOWL = 19;
constexpr Obstacle OBSTACLE_EXTRA_TIME = 20;
constexpr Obstacle OBSTACLE_RAISE_MIN_SPEED = 21;
constexpr Obstacle OBSTACLE_KEY_FIRST = 22;         // 22-25: green, red, blue, yellow
constexpr Obstacle OBSTACLE_EGG_COLOUR_FIRST = 26;  // 26-29
constexpr Obstacle OBSTACLE_EGG_COLOUR_LAST = 29;
constexpr Obstacle OBSTACLE_DUCK_FIRST = 30;  // 30-37: facing n - 30
constexpr Obstacle OBSTACLE_LAST = 37;
constexpr int32_t OBSTACLE_COUNT = 37;

Obstacle obstacleEggColourNext(Obstacle code);
Obstacle obstacleEggColourPrev(Obstacle code);

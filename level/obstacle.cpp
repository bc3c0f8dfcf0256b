#include "level/obstacle.h"

Obstacle obstacleEggColourNext(Obstacle code) {
    return code == OBSTACLE_EGG_COLOUR_LAST ? OBSTACLE_EGG_COLOUR_FIRST : code + 1;
}

Obstacle obstacleEggColourPrev(Obstacle code) {
    return code == OBSTACLE_EGG_COLOUR_FIRST ? OBSTACLE_EGG_COLOUR_LAST : code - 1;
}

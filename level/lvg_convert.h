// Conversions of layers and obstacles read from older level-group files.
#pragma once
#include <cstdint>

// Kind and tile-type of one layer as read from a file of that version.
void lvgConvertLayer(int32_t version, int32_t* kind, int32_t* tileType);
// An obstacle byte as read, given the kind of the square's top layer
// (0 when the square is empty).
int32_t lvgConvertObstacle(int32_t version, int32_t obstacle, int32_t topKind);

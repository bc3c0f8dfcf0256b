// The shape of a level's recorded solution, one line:
//   <families>|<actions>
// families: the sorted set of what the map holds besides plain pipes, taps
// and exits (tile families, obstacles, locked exits), comma-separated.
// actions: the solution in step order, each its kind, and for a click a
// letter per square in order of first use with the square's family in
// brackets ("clickA[junction]"), "@0" when at step 0; "-" for none.
#pragma once
#include <string>
#include <vector>

#include "assets/levels/playscript.h"

std::string levelShapeFamilies(const Level* level);
// The family of the square a click acts on ("junction", "delay", "pipe").
std::string levelShapeSquareFamily(const Level* level, int32_t column, int32_t row);
std::string levelShape(const Level* level, const PlayScript& solution);

// Pairs of levels (numbers from 1) with the same shape, in order.
struct LevelShapeClash {
    int32_t first, second;
};
std::vector<LevelShapeClash> levelShapeClashes(const std::vector<std::string>& shapes);

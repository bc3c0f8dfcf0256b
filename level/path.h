// Movement paths across a square.
#pragma once
#include <cstdint>

#include "level/direction.h"
#include "level/tiles.h"

// Markers stored in both coordinates of a point; readers test x.
constexpr int32_t PATH_CENTRE = 0xc0fbeeb;
constexpr int32_t PATH_END = 0xd00dbed;

constexpr int32_t PATH_BUFFER_COUNT = 72;
constexpr int32_t PATH_BUFFER_POINTS = 130;
constexpr int32_t PATH_CENTRE_BUFFER_FIRST = 56;
constexpr int32_t PATH_BOUNCE_BUFFER_FIRST = 64;

// Builds every path buffer and hangs the paths on kinds 0-158.
void tileBuildPaths();
const PathPoint* tileCentrePath(Direction side);
const PathPoint* tileBouncePath(Direction side);
// Buffer n (0-71), for tests and the debug drawing.
const PathPoint* tilePathBuffer(int32_t n);

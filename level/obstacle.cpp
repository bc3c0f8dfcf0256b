// The obstacle family table and the queries on obstacle codes.
#include "level/obstacle.h"

#include <array>

#include "level/tiles.h"
#include "xo/xoutil.h"

// Every code by family: where it stands and what its place says.
// clang-format off
const ObstacleFamily obstacleFamilies[OBSTACLE_FAMILY_COUNT] = {
    {OBSTACLE_FAMILY_NONE, nullptr, nullptr, OBSTACLE_NONE, OBSTACLE_NONE,
     OBSTACLE_STANDS_NOWHERE, OBSTACLE_INDEX_NONE, false},
    {OBSTACLE_FAMILY_ARROW, "arrow", "arrow", OBSTACLE_ARROW_FIRST, OBSTACLE_ARROW_LAST,
     OBSTACLE_STANDS_ALONG_PIPE, OBSTACLE_INDEX_DIRECTION, false},
    {OBSTACLE_FAMILY_SPLITTER_ARROW, nullptr, "splitter arrow", OBSTACLE_SPLITTER_ARROW_FIRST, OBSTACLE_SPLITTER_ARROW_LAST,
     OBSTACLE_STANDS_ON_SPLITTER, OBSTACLE_INDEX_DIRECTION, false},
    {OBSTACLE_FAMILY_BOMB, "bomb", "bomb", OBSTACLE_BOMB, OBSTACLE_BOMB,
     OBSTACLE_STANDS_ON_STRAIGHT_PIPE, OBSTACLE_INDEX_NONE, true},
    {OBSTACLE_FAMILY_RADIOACTIVE_FEED, "radioactive", "radioactive feed", OBSTACLE_RADIOACTIVE_FEED, OBSTACLE_RADIOACTIVE_FEED,
     OBSTACLE_STANDS_ON_STRAIGHT_PIPE, OBSTACLE_INDEX_NONE, true},
    {OBSTACLE_FAMILY_SUPERFOWL, "superfowl", "superfowl", OBSTACLE_SUPERFOWL, OBSTACLE_SUPERFOWL,
     OBSTACLE_STANDS_ON_STRAIGHT_PIPE, OBSTACLE_INDEX_NONE, true},
    {OBSTACLE_FAMILY_EXTRA_TIME, "clock", "extra time", OBSTACLE_EXTRA_TIME, OBSTACLE_EXTRA_TIME,
     OBSTACLE_STANDS_ON_STRAIGHT_PIPE, OBSTACLE_INDEX_NONE, true},
    {OBSTACLE_FAMILY_RAISE_MIN_SPEED, "speedup", "raise the minimum speed", OBSTACLE_RAISE_MIN_SPEED, OBSTACLE_RAISE_MIN_SPEED,
     OBSTACLE_STANDS_ON_STRAIGHT_PIPE, OBSTACLE_INDEX_NONE, true},
    {OBSTACLE_FAMILY_KEY, "key", "key", OBSTACLE_KEY_FIRST, OBSTACLE_KEY_LAST,
     OBSTACLE_STANDS_ON_STRAIGHT_PIPE, OBSTACLE_INDEX_COLOUR, true},
    {OBSTACLE_FAMILY_EGG_COLOUR, nullptr, "egg colour", OBSTACLE_EGG_COLOUR_FIRST, OBSTACLE_EGG_COLOUR_LAST,
     OBSTACLE_STANDS_ON_CYCLING_NEST, OBSTACLE_INDEX_COLOUR, false},
    {OBSTACLE_FAMILY_DUCK, "duck", "duck facing", OBSTACLE_DUCK_FIRST, OBSTACLE_DUCK_LAST,
     OBSTACLE_STANDS_ALONG_PIPE, OBSTACLE_INDEX_DIRECTION, false},
};
// clang-format on

// The family of every code, built once from the table.
static const std::array<uint8_t, OBSTACLE_LAST + 1> familyByCode = [] {
    // The array is zero-filled, so a code in no family's range maps to row 0, the none family.
    std::array<uint8_t, OBSTACLE_LAST + 1> a{};
    for (const ObstacleFamily& f : obstacleFamilies)
        for (Obstacle o = f.first; o <= f.last; ++o) a[o] = static_cast<uint8_t>(f.id);
    return a;
}();

// Returns -1 for true, in the style of the header's other flags. The range is 0 through 37, so
// OBSTACLE_NONE counts as a code.
int32_t obstacleIsCode(Obstacle code) { return code >= 0 && code <= OBSTACLE_LAST ? -1 : 0; }

const ObstacleFamily* obstacleFamilyOf(Obstacle code) {
    // Out-of-range codes get the none row without indexing familyByCode, which keeps the index
    // inside the array.
    if (!obstacleIsCode(code)) return &obstacleFamilies[OBSTACLE_FAMILY_NONE];
    return &obstacleFamilies[familyByCode[code]];
}

ObstacleFamilyId obstacleFamily(Obstacle code) { return obstacleFamilyOf(code)->id; }

int32_t obstacleIndex(Obstacle code) {
    const ObstacleFamily* f = obstacleFamilyOf(code);
    // Subtracts the family's first code; for example key code 24 gives 24 - 22 = 2. The range test
    // makes out-of-range codes and code 0 both give 0.
    return code >= f->first && code <= f->last ? code - f->first : 0;
}

int32_t obstacleFamilyCodeCount(ObstacleFamilyId id) {
    // The none family has first equal to last, so its count is 1.
    return obstacleFamilies[id].last - obstacleFamilies[id].first + 1;
}

Obstacle obstacleFamilyCode(ObstacleFamilyId id, int32_t index) {
    // The none family and ids past the table give OBSTACLE_NONE. For example,
    // (OBSTACLE_FAMILY_KEY, 3) gives 22 + 3 = 25, and index 4 gives OBSTACLE_NONE.
    if (id <= OBSTACLE_FAMILY_NONE || id >= OBSTACLE_FAMILY_COUNT) return OBSTACLE_NONE;
    if (index < 0 || index >= obstacleFamilyCodeCount(id)) return OBSTACLE_NONE;
    return obstacleFamilies[id].first + index;
}

Obstacle obstacleMapDirection(Obstacle code, DirectionMap map) {
    const ObstacleFamily* f = obstacleFamilyOf(code);
    // Only direction-indexed families (arrows, splitter arrows, ducks) are turned. The family's
    // first code is handed over as the base of its group.
    if (f->index != OBSTACLE_INDEX_DIRECTION) return code;
    return directionMapInGroup(code, f->first, map);
}

Obstacle obstacleEggColourRandom() {
    // A place is drawn with xoRandom over the four egg colours and turned into a code.
    // obstacleFamilyCode gives OBSTACLE_NONE for any place outside 0-3.
    return obstacleFamilyCode(OBSTACLE_FAMILY_EGG_COLOUR,
                              xoRandom(obstacleFamilyCodeCount(OBSTACLE_FAMILY_EGG_COLOUR)));
}

Obstacle obstacleEggColourNext(Obstacle code) {
    // Steps through the colours and wraps from 29 back to 26.
    return code == OBSTACLE_EGG_COLOUR_LAST ? OBSTACLE_EGG_COLOUR_FIRST : code + 1;
}

Obstacle obstacleEggColourPrev(Obstacle code) {
    // Steps back and wraps from 26 to 29.
    return code == OBSTACLE_EGG_COLOUR_FIRST ? OBSTACLE_EGG_COLOUR_LAST : code - 1;
}

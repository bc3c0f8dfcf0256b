// Near copies among levels: two maps that agree in most squares once one is
// shifted or mirrored. A square is compared by what it plays as, its tile
// family and the sides its pipes leave by (mirrored with the map); tile
// colours and obstacles are left out, so a level that is another with a
// duck taken off or a key for a clock is still a copy.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "level/level.h"

struct LevelLikeness {
    // The squares of the closest placing that agree, of the larger map's
    // non-empty squares (0..1).
    double share = 0;
    int32_t same = 0, of = 0;
    int32_t featuresSame = 0;  // of those, squares besides plain straight pipes
    // "as it is", "mirrored left to right", "mirrored top to bottom" or
    // "turned half round", then the shift of the second map: "2 columns
    // right, 1 row up" (nothing when none).
    std::string how;
    // The map's squares besides plain straight pipes, column by column, as
    // a route: the share (0..1) of the two routes' squares that the longest
    // sequence they share in order covers, at the closest mirroring. A siding
    // made longer, or a map stretched, keeps its route.
    double routeShare = 0;
    int32_t routeSame = 0;
    std::string routeHow;
};

LevelLikeness levelLikeness(const Level* a, const Level* b);

// Levels are near copies at either share and above, when at least
// LEVEL_COPY_FEATURES squares besides plain straight pipes agree: the
// smallest maps (a tap, a junction, a siding) are alike by necessity.
constexpr double LEVEL_COPY_SHARE = 0.8;
constexpr double LEVEL_COPY_ROUTE_SHARE = 0.85;
constexpr int32_t LEVEL_COPY_FEATURES = 7;
bool levelCopyNear(const LevelLikeness& likeness);

// A level of the standard groups, as a near-copy check sees it.
struct LevelCopyEntry {
    std::string group;  // the group's name
    int32_t number;     // in its group, from 1
    std::string name;
    const Level* level;
    std::string shape;  // levelShape of its solution
    // The levels it is marked as a deliberate variation of: "<group> <n>".
    std::vector<std::string> variationOf;
};

struct LevelCopyPair {
    size_t earlier, later;  // indices into the entries
    LevelLikeness likeness;
    bool sameShape;
    bool marked;  // the later level is marked as a variation of the earlier
};

// Every pair of entries (earlier first, in the order given) whose maps are
// near copies or whose solutions share a shape, marked or not.
std::vector<LevelCopyPair> levelCopyPairs(const std::vector<LevelCopyEntry>& entries);
// "Nice 17 "Two errands" and Logic 1 "Errands": 86 of 93 squares the same
// (92%), as it is, 1 column left; the same solution shape".
std::string levelCopyPairText(const std::vector<LevelCopyEntry>& entries, const LevelCopyPair& pair);

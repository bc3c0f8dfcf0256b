// Across the five standard groups every kind of square the game knows is
// played at least once: every special kind, every behaviour a tile-type
// gives a family (interchange switching, separator sorting, counter types,
// colours and sets), and every obstacle and pickup. The failure names what
// is still unused.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "assets/levels/levelsource.h"
#include "level/lvg.h"
#include "level/tiles.h"
#include "tests/support/allegro_env.h"
#include "tests/tools/headless_game.h"

namespace {

// Loaded as .lvg files from the game directory, not from the level sources.
const char* const GROUPS[] = {"easy_gp", "nice_gp", "ohmy_gp", "aargh_gp", "logic_gp"};

// Every (kind, tile-type) of a non-empty layer and every obstacle across all the groups' squares.
struct Used {
    std::set<std::pair<TileKind, int32_t>> layers;  // kind, tile-type
    std::set<Obstacle> obstacles;

    // Scans the layers for a kind in first..last inclusive. A negative type accepts any tile-type.
    bool kind(TileKind first, TileKind last, int32_t type = -1) const {
        for (const auto& l : layers)
            if (l.first >= first && l.first <= last && (type < 0 || l.second == type)) return true;
        return false;
    }
};

// A family whose tile-types each play differently.
struct TypedFamily {
    TileFamilyId family;
    // A nullptr-ended list; a name's index is the tile-type checked, and the name appears only in
    // the failure text.
    const char* const* types;
};

const char* const INTERCHANGE_TYPES[] = {"static", "player-switched", "object-switched", "fullness-switched", nullptr};
const char* const CONTROL_TYPES[] = {"fullness-switched", "object-switched", nullptr};
const char* const COLOURS[] = {"green", "red", "blue", "yellow", nullptr};
const char* const CYCLING_TYPES[] = {"random colour", "cycling forward", "cycling backward", nullptr};
const char* const SETS[] = {"set 0", "set 1", "set 2", "set 3", nullptr};
const char* const SEPARATOR2_TYPES[] = {"eggs/fowl", "fowl/eggs", "ducks/pocklets", "pocklets/ducks", nullptr};
const char* const SEPARATOR5_TYPES[] = {"egg colours", "egg colours swapped", "fowl kinds", "fowl kinds swapped",
                                        nullptr};
const char* const COUNTER_TYPES[] = {"pocklets/ducks", "fowl/eggs", "fowl kinds", "egg colours", nullptr};
const char* const SPLITTER_TYPES[] = {"random", "clockwise", "anticlockwise", nullptr};

// Exits are listed with the four colours, so each exit tile-type 0 to 3 must appear somewhere.
const TypedFamily TYPED_FAMILIES[] = {
    {TILE_FAMILY_INTERCHANGE, INTERCHANGE_TYPES},
    {TILE_FAMILY_CONTROL_INTERCHANGE, CONTROL_TYPES},
    {TILE_FAMILY_NEST, COLOURS},
    {TILE_FAMILY_CYCLING_NEST, CYCLING_TYPES},
    {TILE_FAMILY_INCUBATOR, COLOURS},
    {TILE_FAMILY_SPACEWARP, SETS},
    {TILE_FAMILY_SEPARATOR2, SEPARATOR2_TYPES},
    {TILE_FAMILY_SEPARATOR5, SEPARATOR5_TYPES},
    {TILE_FAMILY_COUNTER, COUNTER_TYPES},
    {TILE_FAMILY_SPLITTER, SPLITTER_TYPES},
    {TILE_FAMILY_EXIT, COLOURS},
};

// A group that fails to load is reported and skipped, and the other groups are still collected.
Used collect() {
    Used used;
    for (const char* name : GROUPS) {
        LevelGroup* group = nullptr;
        std::string shipped = pkTestGameDir() + "/levels/" + name + ".lvg";
        if (lvgLoad(&group, shipped.c_str(), nullptr, nullptr) != XO_OK) {
            ADD_FAILURE() << shipped << " cannot be loaded";
            if (group) groupFree(group);
            continue;
        }
        for (Level* level = groupFirstLevel(group); level; level = groupNextLevel(group, level))
            for (uint32_t r = 0; r < level->height; ++r)
                for (uint32_t c = 0; c < level->width; ++c) {
                    const Square* s = &level->rows[r][c];
                    for (const SquareLayer& l : s->layers)
                        if (squareLayerKind(&l) != TILE_EMPTY) used.layers.insert({squareLayerKind(&l), l.tileType});
                    if (s->obstacle != OBSTACLE_NONE) used.obstacles.insert(s->obstacle);
                }
        groupFree(group);
    }
    return used;
}

TEST(StandardGroupsCoverage, EveryKindOfSquareAndEveryPickupIsUsed) {
    pkTestStartAllegro();
    ASSERT_EQ(headlessGameStart(pkTestGameDir()), XO_OK);
    const Used used = collect();
    std::vector<std::string> unused;
    const TileFamily& pipes = tileFamilies[TILE_FAMILY_PIPE];
    // For plain pipes any pipe kind is enough, rather than each one.
    if (!used.kind(pipes.first, pipes.last)) unused.push_back("a plain pipe");
    // Every single kind from the tap up to TILE_PLACEABLE_COUNT must appear itself.
    for (TileKind k = TILE_POCKLET_TAP; k < TILE_PLACEABLE_COUNT; ++k)
        if (!used.kind(k, k)) unused.push_back(levelSourceKindName(k));
    for (const TypedFamily& typed : TYPED_FAMILIES) {
        const TileFamily& f = tileFamilies[typed.family];
        for (int32_t t = 0; typed.types[t]; ++t) {
            // A names list longer than the family's stateCount stops the test, since those
            // tile-types could never be used.
            ASSERT_LT(t, f.stateCount) << f.words;
            if (!used.kind(f.first, f.last, t))
                unused.push_back(std::string(f.words) + " tile-type " + std::to_string(t) + " (" + typed.types[t] +
                                 ")");
        }
    }
    // Each obstacle in each family's range is required, except OBSTACLE_NONE.
    for (const ObstacleFamily& f : obstacleFamilies)
        for (Obstacle o = f.first; o <= f.last; ++o)
            if (o != OBSTACLE_NONE && !used.obstacles.count(o)) unused.push_back(levelSourceObstacleName(o));
    std::string list;
    for (const std::string& u : unused) list += "\n  " + u;
    // All the unused kinds are listed in one failure, one per line.
    EXPECT_TRUE(unused.empty()) << unused.size() << " kinds unused by the five standard groups:" << list;
}

}  // namespace

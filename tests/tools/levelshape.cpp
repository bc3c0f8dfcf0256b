// The shape of a level's recorded solution.
#include "tests/tools/levelshape.h"

#include <set>

#include "level/obstacle.h"
#include "level/square.h"
#include "level/tilekind.h"

namespace {

// The family's word from the tile table; null for what every level has or
// what is scenery.
const char* familyName(TileKind kind) {
    // Kinds whose family every level has, or that are scenery, give null so they stay out of the
    // shape; any other kind gives its family's name from the table.
    switch (tileKindFamily(kind)) {
        case TILE_FAMILY_EMPTY:
        case TILE_FAMILY_PIPE:
        case TILE_FAMILY_UNUSED:
        case TILE_FAMILY_POCKLET_TAP:
        case TILE_FAMILY_EXIT:
        case TILE_FAMILY_PICTURE: return nullptr;
        default: return tileFamilyOf(kind)->name;
    }
}

// The obstacle family's word; splitter arrows and egg colours belong to
// their tiles.
const char* obstacleName(Obstacle o) { return obstacleFamilyOf(o)->name; }

// Letters run A to Z, then repeat with index/26 appended: index 27 gives "B1" and index 52 gives
// "A2".
std::string label(size_t index) {
    std::string l(1, static_cast<char>('A' + index % 26));
    return index < 26 ? l : l + std::to_string(index / 26);
}

}  // namespace

std::string levelShapeFamilies(const Level* level) {
    // A set sorts and deduplicates the names, so the joined list is in alphabetical order with
    // each family once.
    std::set<std::string> names;
    for (uint32_t r = 0; r < level->height; ++r)
        for (uint32_t c = 0; c < level->width; ++c) {
            const Square* sq = &level->rows[r][c];
            const int32_t layer = squareSpecialLayer(sq);
            if (layer != SQUARE_NO_LAYER) {
                const char* name = familyName(squareKindAt(sq, layer));
                if (name) names.insert(name);
            }
            // Obstacles are checked on every square, special layer or not; only a non-null name is
            // added.
            if (const char* name = obstacleName(sq->obstacle)) names.insert(name);
        }
    // Any number of positive keys adds the single word "lock".
    for (int32_t k : level->keys)
        if (k > 0) names.insert("lock");
    std::string out;
    for (const std::string& n : names) out += (out.empty() ? "" : ",") + n;
    return out;
}

std::string levelShapeSquareFamily(const Level* level, int32_t column, int32_t row) {
    // Negative values are tested before the unsigned casts, so a negative column cannot wrap into
    // range.
    if (column < 0 || row < 0 || static_cast<uint32_t>(column) >= level->width ||
        static_cast<uint32_t>(row) >= level->height)
        return "outside";
    const Square* sq = &level->rows[row][column];
    const int32_t layer = squareSpecialLayer(sq);
    // A special layer whose family is left out, such as an exit or a tap, also falls through to
    // "pipe" below.
    if (layer == SQUARE_NO_LAYER) return squareTopLayerIndex(sq) != SQUARE_NO_LAYER ? "pipe" : "empty";
    const char* name = familyName(squareKindAt(sq, layer));
    return name ? name : "pipe";
}

std::string levelShape(const Level* level, const PlayScript& solution) {
    // Sorting a copy puts the actions in step order and leaves the caller's script unchanged.
    PlayScript s = solution;
    playScriptSort(&s);
    std::vector<PlaySquare> used;
    std::string actions;
    for (const PlayAction& a : s) {
        std::string word = playScriptActionName(a.kind);
        if (a.kind == PLAY_CLICK) {
            size_t i = 0;
            while (i < used.size() && (used[i].column != a.a || used[i].row != a.b)) ++i;
            if (i == used.size()) used.push_back({a.a, a.b});
            word += label(i) + "[" + levelShapeSquareFamily(level, a.a, a.b) + "]";
        }
        if (a.step == 0) word += "@0";
        actions += (actions.empty() ? "" : " ") + word;
    }
    return levelShapeFamilies(level) + "|" + (actions.empty() ? "-" : actions);
}

std::vector<LevelShapeClash> levelShapeClashes(const std::vector<std::string>& shapes) {
    std::vector<LevelShapeClash> out;
    // Every pair is compared, so three equal shapes give the clashes (1,2), (1,3) and (2,3).
    for (size_t i = 0; i < shapes.size(); ++i)
        for (size_t j = i + 1; j < shapes.size(); ++j)
            if (shapes[i] == shapes[j]) out.push_back({static_cast<int32_t>(i + 1), static_cast<int32_t>(j + 1)});
    return out;
}

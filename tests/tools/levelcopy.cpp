// Near copies among levels: maps compared square by square at every shift
// and mirror, solutions by their shapes.
#include "tests/tools/levelcopy.h"

#include <algorithm>
#include <map>

#include "level/direction.h"
#include "level/square.h"
#include "level/tilekind.h"

namespace {

// One non-empty square at its place in the mirrored map. The token holds the family shifted up 8
// bits over the exit mask, so two squares that play alike have equal tokens whatever their colours
// or obstacles.
struct Placed {
    int32_t column, row;
    uint32_t token;  // family and exits
};

// Each flag mirrors one axis, and both together turn the map half round.
struct Transform {
    const char* name;
    bool leftRight, upDown;
};

// levelLikeness tries these in this order and keeps a later one only when it is strictly better,
// so on a tie the earlier name is reported.
const Transform TRANSFORMS[] = {{"as it is", false, false},
                                {"mirrored left to right", true, false},
                                {"mirrored top to bottom", false, true},
                                {"turned half round", true, true}};

// The non-empty squares as they play, the map mirrored as asked.
std::vector<Placed> squares(const Level* level, const Transform& t) {
    std::vector<Placed> out;
    for (uint32_t r = 0; r < level->height; ++r)
        for (uint32_t c = 0; c < level->width; ++c) {
            const Square* sq = &level->rows[r][c];
            // A square counts when any layer has a kind, and its exits are the union of all its
            // layers' exits.
            DirectionMask exits = 0;
            bool any = false;
            for (int32_t i = 0; i < SQUARE_LAYER_COUNT; ++i)
                if (squareKindAt(sq, i)) {
                    exits |= squareLayerExits(&sq->layers[i]);
                    any = true;
                }
            if (!any) continue;
            // The special layer decides the family, and a square without one plays as a pipe.
            const int32_t special = squareSpecialLayer(sq);
            uint32_t family = special == SQUARE_NO_LAYER ? TILE_FAMILY_PIPE : tileKindFamily(squareKindAt(sq, special));
            // Mirrored left to right, the pocklets walk the other way: a tap
            // stands where the copy has its exit.
            if (t.leftRight && family == TILE_FAMILY_POCKLET_TAP) family = TILE_FAMILY_EXIT;
            else if (t.leftRight && family == TILE_FAMILY_EXIT) family = TILE_FAMILY_POCKLET_TAP;
            // Exits are mirrored along with the square's place, so a pipe leaving right leaves
            // left in the copy.
            if (t.leftRight) exits = directionMaskMap(exits, directionMirrorLeftRight);
            if (t.upDown) exits = directionMaskMap(exits, directionMirrorUpDown);
            // In a map 10 wide, column 2 mirrored left to right lands at column 7.
            const int32_t column = t.leftRight ? static_cast<int32_t>(level->width - 1 - c) : static_cast<int32_t>(c);
            const int32_t row = t.upDown ? static_cast<int32_t>(level->height - 1 - r) : static_cast<int32_t>(r);
            out.push_back({column, row, family << 8 | exits});
        }
    return out;
}

// A plain pipe straight through, one the maps' lines are drawn with.
bool filler(const Placed& p) {
    // Any other family, and any pipe that bends or branches, is a feature.
    if (p.token >> 8 != TILE_FAMILY_PIPE) return false;
    const DirectionMask m = p.token & 0xff;
    return m == (DIRMASK_LEFT | DIRMASK_RIGHT) || m == (DIRMASK_UP | DIRMASK_DOWN) ||
           m == (DIRMASK_UP_LEFT | DIRMASK_DOWN_RIGHT) || m == (DIRMASK_UP_RIGHT | DIRMASK_DOWN_LEFT);
}

// The squares that are not filler, column by column, each with its row
// counted from the top pocklet tap's (the top non-empty row's without one).
std::vector<uint32_t> route(std::vector<Placed> squares) {
    // The starting value is larger than any row, so it stays only when no square, or no tap, is
    // found.
    int32_t top = 1 << 30, tap = 1 << 30;
    for (const Placed& p : squares) {
        top = std::min(top, p.row);
        if (p.token >> 8 == TILE_FAMILY_POCKLET_TAP) tap = std::min(tap, p.row);
    }
    // With rows counted from the topmost tap, the same route drawn lower in a taller map gives the
    // same values.
    if (tap != 1 << 30) top = tap;
    // The squares come in row by row. Sorting by column, then row, makes the route read left to
    // right.
    std::sort(squares.begin(), squares.end(), [](const Placed& a, const Placed& b) {
        return a.column != b.column ? a.column < b.column : a.row < b.row;
    });
    std::vector<uint32_t> out;
    for (const Placed& p : squares)
        if (!filler(p)) out.push_back(p.token | static_cast<uint32_t>(p.row - top + 128) << 24);
    return out;
}

// The longest common subsequence's length.
int32_t common(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
    // Two rolling rows keep the memory to the length of b. row holds the lengths for a's first i
    // items against every prefix of b, and next[0] stays 0. For {1,2,3} against {2,3,1} the result
    // is 2. An empty side gives 0.
    std::vector<int32_t> row(b.size() + 1), next(b.size() + 1);
    for (size_t i = 0; i < a.size(); ++i) {
        for (size_t j = 0; j < b.size(); ++j) next[j + 1] = a[i] == b[j] ? row[j] + 1 : std::max(row[j + 1], next[j]);
        std::swap(row, next);
    }
    return row[b.size()];
}

std::string count(int32_t n, const char* one) { return std::to_string(n) + " " + one + (n == 1 ? "" : "s"); }

// "2 columns right, 1 row up": where the second map lies against the first.
std::string shiftText(int32_t dx, int32_t dy) {
    std::string out;
    // A positive dx reads "right" and a positive dy reads "down". Both zero give an empty text.
    if (dx) out = count(dx < 0 ? -dx : dx, "column") + (dx < 0 ? " left" : " right");
    if (dy) out += (out.empty() ? "" : ", ") + count(dy < 0 ? -dy : dy, "row") + (dy < 0 ? " up" : " down");
    return out;
}

}  // namespace

LevelLikeness levelLikeness(const Level* a, const Level* b) {
    LevelLikeness best;
    const std::vector<Placed> first = squares(a, TRANSFORMS[0]);
    const std::vector<uint32_t> firstRoute = route(first);
    // The first map's squares are grouped by token, so each square of the second map meets only
    // candidates that play alike.
    std::map<uint32_t, std::vector<const Placed*>> byToken;
    for (const Placed& p : first) byToken[p.token].push_back(&p);
    const int32_t wa = static_cast<int32_t>(a->width), ha = static_cast<int32_t>(a->height);
    const int32_t wb = static_cast<int32_t>(b->width), hb = static_cast<int32_t>(b->height);
    // Votes for each shift (dx, dy) of the second map onto the first.
    const int32_t columns = wa + wb - 1, rows = ha + hb - 1;
    std::vector<int32_t> votes(static_cast<size_t>(columns) * rows), featureVotes(votes.size());
    for (const Transform& t : TRANSFORMS) {
        const std::vector<Placed> second = squares(b, t);
        best.of = static_cast<int32_t>(std::max(first.size(), second.size()));  // alike at every mirroring
        const std::vector<uint32_t> secondRoute = route(second);
        const int32_t inOrder = common(firstRoute, secondRoute);
        const int32_t features = static_cast<int32_t>(firstRoute.size() + secondRoute.size());
        // The share is 2 × common / (both lengths). Routes of 10 and 12 features with 9 in order
        // give 18/22, about 0.82. Empty routes are skipped to avoid dividing by zero.
        if (features && 2.0 * inOrder / features > best.routeShare) {
            best.routeShare = 2.0 * inOrder / features;
            best.routeSame = inOrder;
            best.routeHow = t.name;
        }
        // The votes are cleared for each mirroring, since the best result so far is kept in best.
        std::fill(votes.begin(), votes.end(), 0);
        std::fill(featureVotes.begin(), featureVotes.end(), 0);
        for (const Placed& q : second) {
            auto it = byToken.find(q.token);
            if (it == byToken.end()) continue;
            for (const Placed* p : it->second) {
                // Adding hb - 1 and wb - 1 makes the most negative shift index 0. A square at
                // column 4 matching one at column 1, with wb 3, votes at x = 5.
                const size_t at =
                    static_cast<size_t>(p->row - q.row + hb - 1) * columns + (p->column - q.column + wb - 1);
                ++votes[at];
                // p and q share a token, so p being filler means q is too.
                if (!filler(*p)) ++featureVotes[at];
            }
        }
        for (int32_t y = 0; y < rows; ++y)
            for (int32_t x = 0; x < columns; ++x) {
                const size_t at = static_cast<size_t>(y) * columns + x;
                const int32_t v = votes[at];
                // Most votes wins. On equal votes, more feature votes wins, and otherwise the
                // placing found first stays.
                if (v < best.same || (v == best.same && featureVotes[at] <= best.featuresSame)) continue;
                best.same = v;
                best.featuresSame = featureVotes[at];
                // wb - 1 - x gives q's column minus p's. With x = 5 and wb 3 that is -3, "3
                // columns left".
                const std::string shift = shiftText(wb - 1 - x, hb - 1 - y);
                best.how = std::string(t.name) + (shift.empty() ? "" : ", " + shift);
            }
    }
    // The share is measured against the larger map. Two empty maps give 0.
    best.share = best.of ? static_cast<double>(best.same) / best.of : 0;
    return best;
}

bool levelCopyNear(const LevelLikeness& k) {
    // The small tolerance keeps a share that lands exactly on a threshold from falling just short
    // through rounding. Either measure alone is enough.
    return (k.share + 1e-9 >= LEVEL_COPY_SHARE && k.featuresSame >= LEVEL_COPY_FEATURES) ||
           (k.routeShare + 1e-9 >= LEVEL_COPY_ROUTE_SHARE && k.routeSame >= LEVEL_COPY_FEATURES);
}

// Every pair is compared, each over four mirrorings, so the work grows with the square of the
// entry count.
std::vector<LevelCopyPair> levelCopyPairs(const std::vector<LevelCopyEntry>& entries) {
    std::vector<LevelCopyPair> out;
    for (size_t i = 0; i < entries.size(); ++i)
        for (size_t j = i + 1; j < entries.size(); ++j) {
            LevelCopyPair pair;
            pair.earlier = i;
            pair.later = j;
            pair.likeness = levelLikeness(entries[i].level, entries[j].level);
            pair.sameShape = entries[i].shape == entries[j].shape;
            // A pair is kept when the maps are near copies or the solution shapes match.
            if (!levelCopyNear(pair.likeness) && !pair.sameShape) continue;
            const std::string earlier = entries[i].group + " " + std::to_string(entries[i].number);
            const std::vector<std::string>& marks = entries[j].variationOf;
            // Only the later level's marks are searched, as exact text such as "Nice 17".
            pair.marked = std::find(marks.begin(), marks.end(), earlier) != marks.end();
            out.push_back(pair);
        }
    return out;
}

std::string levelCopyPairText(const std::vector<LevelCopyEntry>& entries, const LevelCopyPair& pair) {
    auto title = [&](const LevelCopyEntry& e) {
        return e.group + " " + std::to_string(e.number) + " \"" + e.name + "\"";
    };
    const LevelLikeness& k = pair.likeness;
    // Percentages are rounded half up, so a share of 0.925 prints as 93%.
    std::string out = title(entries[pair.earlier]) + " and " + title(entries[pair.later]) + ": " +
                      std::to_string(k.same) + " of " + std::to_string(k.of) + " squares the same (" +
                      std::to_string(static_cast<int32_t>(k.share * 100 + 0.5)) + "%), " + k.how + "; " +
                      std::to_string(k.routeSame) + " features in the same order (" +
                      std::to_string(static_cast<int32_t>(k.routeShare * 100 + 0.5)) + "%), " + k.routeHow;
    if (pair.sameShape) out += "; the same solution shape " + entries[pair.earlier].shape;
    return out;
}

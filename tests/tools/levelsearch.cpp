// The search of a level for cheap wins.
#include "tests/tools/levelsearch.h"

#include <random>

#include "level/square.h"

namespace {

// A run that fails to play counts as a loss, the same as an ordinary one.
bool wins(const Level* level, const PlayScript& script, unsigned seed, bool hold = false) {
    PlayOptions o;
    o.seed = seed;
    o.holdRelease = hold;
    GamePlayResult r{};
    return playScriptRun(level, script, o, &r) >= 0 && r.outcome == GAME_OUTCOME_WON;
}

std::string square(const PlaySquare& s) { return "(" + std::to_string(s.column) + "," + std::to_string(s.row) + ")"; }

// Seed 1 is the default and is left out of the text.
std::string seedText(unsigned seed) { return seed == 1 ? "" : " (seed " + std::to_string(seed) + ")"; }

// A strategy is named once, with the first seed it wins on.
void lazy(const Level* level, const LevelSearchOptions& o, LevelSearchReport* rep) {
    const unsigned seeds = static_cast<unsigned>(o.lazySeeds);
    // Seeds are tried from 1 upward, and the first win stops the search, so a strategy appears at
    // most once.
    auto tryOn = [&](const std::string& name, const PlayScript& s, bool hold) {
        for (unsigned seed = 1; seed <= seeds; ++seed)
            if (wins(level, s, seed, hold)) {
                rep->lazyWins.push_back(name + seedText(seed));
                return true;
            }
        return false;
    };
    tryOn("doing nothing", {}, false);
    // Only the first 12 clickable squares are used, giving at most 4095 sets of clicks, each made
    // at step 0.
    const size_t n = rep->clickable.size() < 12 ? rep->clickable.size() : 12;
    // Each set bit picks a clickable square. Set 5 (bits 0 and 2) clicks the first and the third.
    for (uint32_t set = 1; set < (1u << n); ++set) {
        PlayScript s;
        std::string names;
        for (size_t i = 0; i < n; ++i)
            if (set & (1u << i)) {
                s.push_back({0, PLAY_CLICK, rep->clickable[i].column, rep->clickable[i].row});
                names += (names.empty() ? "" : " ") + square(rep->clickable[i]);
            }
        tryOn("clicking " + names + " at step 0", s, false);
    }
    // Holding and single releases are tried only where some delay square exists.
    if (!rep->hasDelay) return;
    tryOn("holding the right button", {}, true);
    if (!o.releaseWindow) return;
    // Single releases are tried every stride steps across the span, stopping at the first one that
    // wins.
    const uint32_t stride = level->speed ? level->speed / 2 : 30;
    for (uint32_t t = 0; t < rep->span; t += stride)
        if (tryOn("one release at step " + std::to_string(t), {{t, PLAY_RELEASE, 0, 0}}, false)) break;
}

void randomScripts(const Level* level, const LevelSearchOptions& o, LevelSearchReport* rep) {
    // The generator's seed comes from the level's name and map, so the same level and randomSeed
    // always sample the same scripts.
    std::mt19937 gen(levelSearchSampleSeed(level, o.randomSeed));
    // The extra choice, when there is a delay, stands for a release.
    const size_t choices = rep->clickable.size() + (rep->hasDelay ? 1 : 0);
    rep->randomScripts = o.randomScripts;
    for (int32_t i = 0; i < o.randomScripts; ++i) {
        PlayScript s;
        // Each script has 1 to 4 actions at random steps within the span. Without any choice it
        // stays empty.
        const int32_t count = 1 + static_cast<int32_t>(gen() % 4);
        for (int32_t k = 0; k < count && choices; ++k) {
            const uint32_t step = gen() % (rep->span ? rep->span : 1);
            const size_t c = gen() % choices;
            if (c < rep->clickable.size())
                s.push_back({step, PLAY_CLICK, rep->clickable[c].column, rep->clickable[c].row});
            else s.push_back({step, PLAY_RELEASE, 0, 0});
        }
        // Random scripts are played on seed 1 only.
        if (!wins(level, s, 1)) continue;
        rep->randomWinners.push_back(s);
        // The first winner is also kept as text, sorted by step.
        if (!rep->randomWins++) {
            playScriptSort(&s);
            for (const PlayAction& a : s)
                rep->firstRandomWin += (rep->firstRandomWin.empty() ? "" : "; ") + playScriptActionText(a);
        }
    }
}

// How far (in steps, at most limit) action i moves by dir and still wins.
uint32_t reach(const Level* level, const PlayScript& solution, size_t i, int32_t dir, uint32_t limit) {
    // Steps before 0 count as losses. Every trial is a full replay on seed 1.
    auto okAt = [&](uint32_t d) {
        const int64_t step = static_cast<int64_t>(solution[i].step) + dir * static_cast<int64_t>(d);
        if (step < 0) return false;
        PlayScript s = solution;
        s[i].step = static_cast<uint32_t>(step);
        return wins(level, s, 1);
    };
    // The distance doubles while it still wins. With a limit of 100, winning at 1 to 64 and then
    // passing 128 tests 100 itself. If that loses, the search bisects between 64 and 100.
    uint32_t good = 0, bad = 1;
    while (bad <= limit && okAt(bad)) {
        good = bad;
        bad *= 2;
    }
    if (bad > limit) {
        if (okAt(limit)) return limit;
        bad = limit;
    }
    // good always wins (0 is the solution itself) and bad always loses, so the gap closes on the
    // last winning distance.
    while (bad - good > 1) {
        const uint32_t mid = good + (bad - good) / 2;
        (okAt(mid) ? good : bad) = mid;
    }
    return good;
}

void timingWindow(const Level* level, const PlayScript& solution, LevelSearchReport* rep) {
    const double speed = level->speed ? level->speed : 60;
    for (size_t i = 0; i < solution.size(); ++i) {
        if (solution[i].kind == PLAY_SPEED || solution[i].kind == PLAY_QUIT) continue;
        // The width counts the steps the action can move earlier and later, plus its own step.
        // Moving 3 earlier and 5 later gives 9 steps, which is 0.15 s at speed 60.
        const uint32_t width = reach(level, solution, i, -1, rep->span) + reach(level, solution, i, 1, rep->span) + 1;
        const double seconds = width / speed;
        // A negative windowSeconds means none has been recorded yet. The narrowest action's window
        // is kept.
        if (rep->windowSeconds < 0 || seconds < rep->windowSeconds) {
            rep->windowSeconds = seconds;
            rep->windowAction = playScriptActionText(solution[i]);
        }
    }
}

// The first delay of 1..limit steps that loses, 0 when none does.
uint32_t firstLoss(const Level* level, const PlayScript& solution, uint32_t limit,
                   PlayScript (*shift)(const PlayScript&, uint32_t)) {
    PlayScript before = solution;
    for (uint32_t d = 1; d <= limit; ++d) {
        PlayScript s = shift(solution, d);
        bool same = true;  // played already (early actions held at step 0)
        // Shifting early stops changing a script once every action sits at step 0. Such a script
        // equals the previous one, and replaying it is skipped.
        for (size_t i = 0; i < s.size() && same; ++i) same = s[i].step == before[i].step;
        if (!same && !wins(level, s, 1)) return d;
        before = s;
    }
    return 0;
}

// The first delay that loses up to checkSeconds into *lost, and the margin
// up to marginLimit into *margin.
void shifted(const Level* level, const PlayScript& solution, double checkSeconds, double marginLimit,
             PlayScript (*shift)(const PlayScript&, uint32_t), uint32_t* lost, double* margin) {
    const double speed = level->speed ? level->speed : 60;
    if (checkSeconds > 0) *lost = firstLoss(level, solution, levelSearchSteps(level, checkSeconds), shift);
    if (marginLimit > 0) {
        const uint32_t limit = levelSearchSteps(level, marginLimit);
        // When the check already found a loss, that loss is reused instead of searching again.
        uint32_t first = *lost;
        if (!first) first = firstLoss(level, solution, limit, shift);
        *margin = (first ? first - 1 : limit) / speed;
    }
}

std::string scriptText(PlayScript s) {
    playScriptSort(&s);
    std::string out;
    for (const PlayAction& a : s) out += (out.empty() ? "" : "; ") + playScriptActionText(a);
    return out;
}

bool isDelay(const Level* level, const PlaySquare& q) {
    return squareFindFamily(&level->rows[q.row][q.column], TILE_FAMILY_DELAY) != SQUARE_NO_LAYER;
}

// A click on the square, or for a delay square a release as well.
bool uses(const PlayAction& a, const PlaySquare& q, bool delay) {
    // For a delay square any release counts as use, since a release names no square.
    return (a.kind == PLAY_CLICK && a.a == q.column && a.b == q.row) || (delay && a.kind == PLAY_RELEASE);
}

// A script that wins without using q: a random winner, the solution
// without its actions on q, or that with one of its other actions moved to
// any stride steps of the span; empty when none does.
std::string winWithout(const Level* level, const PlayScript& solution, const PlaySquare& q, uint32_t stride,
                       const LevelSearchReport& rep) {
    // The cheapest tries come first: stored random winners, then the solution without q, then
    // single moved actions.
    const bool delay = isDelay(level, q);
    for (const PlayScript& w : rep.randomWinners) {
        bool free = true;
        for (const PlayAction& a : w) free = free && !uses(a, q, delay);
        if (free) return scriptText(w);
    }
    PlayScript base;
    for (const PlayAction& a : solution)
        if (!uses(a, q, delay)) base.push_back(a);
    if (wins(level, base, 1)) return scriptText(base);
    for (size_t i = 0; i < base.size(); ++i) {
        if (base[i].kind != PLAY_CLICK && base[i].kind != PLAY_RELEASE) continue;
        for (uint32_t t = 0; t < rep.span; t += stride) {
            // The action's own step is skipped, because base played as it stands was already
            // tried.
            if (t == base[i].step) continue;
            PlayScript s = base;
            s[i].step = t;
            if (wins(level, s, 1)) return scriptText(s);
        }
    }
    return "";
}

void skippable(const Level* level, const PlayScript& solution, LevelSearchReport* rep) {
    std::vector<PlaySquare> used;  // in order of first use
    for (const PlayAction& a : solution) {
        if (a.kind != PLAY_CLICK) continue;
        bool seen = false;
        for (const PlaySquare& q : used) seen = seen || (q.column == a.a && q.row == a.b);
        if (!seen) used.push_back({a.a, a.b});
    }
    // Moved actions are tried every half of the level's speed in steps, or every 30 steps for
    // speeds below 2.
    const uint32_t stride = level->speed >= 2 ? level->speed / 2 : 30;
    for (const PlaySquare& q : used) {
        std::string w = winWithout(level, solution, q, stride, *rep);
        if (!w.empty()) rep->skippable.push_back({q, w});
    }
}

}  // namespace

uint32_t levelSearchSteps(const Level* level, double seconds) {
    const double speed = level->speed ? level->speed : 60;
    // At speed 60, 0.5 s gives 30 steps. Zero or negative seconds give 0.
    return seconds > 0 ? static_cast<uint32_t>(seconds * speed + 0.5) : 0;
}

PlayScript levelSearchLate(const PlayScript& solution, uint32_t steps) {
    PlayScript out = solution;
    for (PlayAction& a : out) a.step += steps;
    return out;
}

PlayScript levelSearchEarly(const PlayScript& solution, uint32_t steps) {
    PlayScript out = solution;
    // Steps are clamped at 0. Shifting 10 early moves an action at step 4 to 0 and one at 25 to
    // 15.
    for (PlayAction& a : out) a.step = a.step > steps ? a.step - steps : 0;
    return out;
}

std::string levelSearchSquares(const std::vector<PlaySquare>& squares) {
    std::string out;
    for (const PlaySquare& s : squares) out += (out.empty() ? "" : " ") + square(s);
    return out;
}

std::string levelSearchMapText(const Level* level) {
    // The text is "WxH", then for each square "kind.tileType+" for each layer, and "/obstacle"
    // when there is one.
    std::string out = std::to_string(level->width) + "x" + std::to_string(level->height);
    for (uint32_t r = 0; r < level->height; ++r)
        for (uint32_t c = 0; c < level->width; ++c) {
            const Square* sq = &level->rows[r][c];
            out += ' ';
            for (int32_t i = 0; i < SQUARE_LAYER_COUNT; ++i)
                if (squareKindAt(sq, i))
                    out += std::to_string(squareKindAt(sq, i)) + "." + std::to_string(sq->layers[i].tileType) + "+";
            if (sq->obstacle) out += "/" + std::to_string(sq->obstacle);
        }
    return out;
}

uint32_t levelSearchSampleSeed(const Level* level, uint32_t randomSeed) {
    const std::string text = std::string(level->name ? level->name : "") + "\n" + levelSearchMapText(level);
    // FNV-1a runs over the name and the map text, so identical levels draw the same sample.
    uint32_t h = 2166136261u;  // FNV-1a
    for (unsigned char ch : text) h = (h ^ ch) * 16777619u;
    // randomSeed is multiplied before the xor, so neighbouring seeds differ in many bits.
    return h ^ (randomSeed * 0x9e3779b9u);
}

std::vector<PlaySquare> levelSearchDecoys(const Level* level, const PlayScript& solution,
                                          const LevelSearchReport& rep) {
    std::vector<PlayScript> winners = rep.randomWinners;
    winners.push_back(solution);
    auto isOn = [](const PlayAction& a, const PlaySquare& q) {
        return a.kind == PLAY_CLICK && a.a == q.column && a.b == q.row;
    };
    std::vector<PlaySquare> out;
    for (const PlaySquare& q : rep.clickable) {
        bool needed = false;
        for (size_t i = 0; i < winners.size() && !needed; ++i) {
            const PlayScript& w = winners[i];
            PlayScript without;
            for (const PlayAction& a : w)
                if (!isOn(a, q)) without.push_back(a);
            // Only winners that clicked q are tested. If dropping those clicks makes one lose, q
            // is needed.
            if (without.size() != w.size() && !wins(level, without, 1)) needed = true;
        }
        if (needed) continue;
        PlayScript base;
        for (const PlayAction& a : solution)
            if (!isOn(a, q)) base.push_back(a);
        const uint32_t stride = level->speed >= 4 ? level->speed / 4 : 15;
        bool loses = false;
        // A square is a decoy when an extra click on it, at any quarter-speed step across the
        // span, still wins.
        for (uint32_t t = 0; t < rep.span && !loses; t += stride) {
            PlayScript s = base;
            s.push_back({t, PLAY_CLICK, q.column, q.row});
            loses = !wins(level, s, 1);
        }
        if (!loses) out.push_back(q);
    }
    return out;
}

xoError levelSearch(const Level* level, const PlayScript& solution, const LevelSearchOptions& o,
                    LevelSearchReport* rep) {
    *rep = LevelSearchReport();
    xoError e = playScriptClickable(level, &rep->clickable);
    if (e < 0) return e;
    for (uint32_t r = 0; r < level->height; ++r)
        for (uint32_t c = 0; c < level->width; ++c)
            if (squareFindFamily(&level->rows[r][c], TILE_FAMILY_DELAY) != SQUARE_NO_LAYER) rep->hasDelay = true;
    GamePlayResult won{};
    e = playScriptRun(level, solution, PlayOptions(), &won);
    if (e < 0) return e;
    const uint32_t speed = level->speed ? level->speed : 60;
    // Without a win the span is the whole time limit in steps. A 90 s limit at speed 60 gives
    // 5400.
    rep->span = won.outcome == GAME_OUTCOME_WON ? won.endingStep : static_cast<uint32_t>(level->timeLimit) * speed;
    // lazy needs the clickable squares, hasDelay and the span set above.
    lazy(level, o, rep);
    rep->solutionSeeds = o.seeds;
    for (unsigned seed = 1; seed <= static_cast<unsigned>(o.seeds); ++seed) {
        // Seed 1 is the replay above.
        if (seed == 1 ? won.outcome == GAME_OUTCOME_WON : wins(level, solution, seed)) ++rep->solutionWins;
        else rep->lostSeeds.push_back(seed);
    }
    // Random winners must exist before skippable runs, since winWithout searches them first.
    randomScripts(level, o, rep);
    if (o.timingWindow && won.outcome == GAME_OUTCOME_WON) timingWindow(level, solution, rep);
    // Timing, shifted replays and skippable squares need a solution that wins on seed 1.
    if (won.outcome == GAME_OUTCOME_WON) {
        shifted(level, solution, o.lateSeconds, o.lateMarginLimit, levelSearchLate, &rep->lateLostStep,
                &rep->lateMarginSeconds);
        shifted(level, solution, o.earlySeconds, o.earlyMarginLimit, levelSearchEarly, &rep->earlyLostStep,
                &rep->earlyMarginSeconds);
        if (o.skippable) skippable(level, solution, rep);
    }
    return XO_OK;
}

// Play scripts: parsing actions, running them on a level and the replay text.
#include "assets/levels/playscript.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "game/game_state.h"
#include "level/square.h"
#include "level/tilekind.h"

namespace {

// What one extra-time pickup adds to the clock.
constexpr uint64_t EXTRA_TIME_SECONDS = 15;

struct ActionName {
    const char* name;
    PlayActionKind kind;
    size_t arguments;
};

// Listed in PlayActionKind order, so playScriptActionName can index this table by kind.
const ActionName ACTIONS[] = {
    {"click", PLAY_CLICK, 2}, {"release", PLAY_RELEASE, 0}, {"speed", PLAY_SPEED, 1}, {"quit", PLAY_QUIT, 0}};

void apply(const PlayAction& a) {
    switch (a.kind) {
        case PLAY_CLICK: gamePlayClick(a.a, a.b); break;
        case PLAY_RELEASE: gamePlayReleaseEggs(); break;
        case PLAY_SPEED: gamePlaySetSpeed(a.a); break;
        case PLAY_QUIT: gamePlayQuit(); break;
    }
}

}  // namespace

// Takes base 10 only and fails on empty text, trailing characters, a strtoll overflow (errno set)
// or a value outside [min, max]; "007" gives 7 but "7 " fails, and *out is written only on
// success.
bool playScriptNumber(const std::string& text, long long min, long long max, long long* out) {
    if (text.empty()) return false;
    char* end = nullptr;
    errno = 0;
    long long v = std::strtoll(text.c_str(), &end, 10);
    if (errno || *end || v < min || v > max) return false;
    *out = v;
    return true;
}

int32_t playScriptParseLine(const std::string& text, PlayAction* action, std::string* error) {
    std::istringstream words(text);
    std::string stepText, name;
    // A line is a comment only when its first word starts with '#'; a trailing "# note" after an
    // action counts as extra arguments and fails the count check.
    if (!(words >> stepText) || stepText[0] == '#') return 0;
    long long step = 0;
    if (!playScriptNumber(stepText, 0, UINT32_MAX, &step) || !(words >> name)) {
        *error = "expected STEP ACTION";
        return -1;
    }
    const ActionName* found = nullptr;
    for (const ActionName& n : ACTIONS)
        if (name == n.name) found = &n;
    if (!found) {
        *error = "unknown action \"" + name + "\"";
        return -1;
    }
    std::vector<std::string> args;
    for (std::string w; words >> w;) args.push_back(w);
    // The count must match exactly: "5 speed" fails with "speed takes 1 argument".
    if (args.size() != found->arguments) {
        *error = name + " takes " + std::to_string(found->arguments) + " argument" + (found->arguments == 1 ? "" : "s");
        return -1;
    }
    // Unused slots stay 0, so release and quit carry a = b = 0; "120 click 3 4" gives step 120,
    // PLAY_CLICK, a = 3, b = 4.
    long long v[2] = {0, 0};
    for (size_t i = 0; i < args.size(); ++i)
        if (!playScriptNumber(args[i], 0, 100000, &v[i])) {
            *error = "bad number \"" + args[i] + "\"";
            return -1;
        }
    *action =
        PlayAction{static_cast<uint32_t>(step), found->kind, static_cast<int32_t>(v[0]), static_cast<int32_t>(v[1])};
    return 1;
}

const char* playScriptActionName(PlayActionKind kind) { return ACTIONS[kind].name; }

// Writes the form playScriptParseLine reads back: {120, PLAY_CLICK, 3, 4} gives "120 click 3 4",
// and release or quit give only the step and word.
std::string playScriptActionText(const PlayAction& a) {
    std::string out = std::to_string(a.step) + " " + playScriptActionName(a.kind);
    if (a.kind == PLAY_CLICK) out += " " + std::to_string(a.a) + " " + std::to_string(a.b);
    if (a.kind == PLAY_SPEED) out += " " + std::to_string(a.a);
    return out;
}

void playScriptSort(PlayScript* script) {
    std::stable_sort(script->begin(), script->end(),
                     [](const PlayAction& l, const PlayAction& r) { return l.step < r.step; });
}

// The time limit and speed come from a clamped copy, while pickups are counted on the level as
// given. With timeLimit 100 and speed 20 left as they are by clamping, and two extra-time squares,
// seconds = 100 + 2 + 30 = 132 and steps = 132 * 20 + 1000 = 3640; the sum is kept in 64 bits and
// capped at UINT32_MAX.
uint32_t playScriptStepBound(const Level* level) {
    Level played = *level;  // the values the game plays: only the fields are clamped
    levelClampGameplay(&played);
    uint64_t seconds = static_cast<uint64_t>(played.timeLimit) + 2;
    for (uint32_t r = 0; r < level->height; ++r)
        for (uint32_t c = 0; c < level->width; ++c)
            if (level->rows[r][c].obstacle == OBSTACLE_EXTRA_TIME) seconds += EXTRA_TIME_SECONDS;
    const uint64_t steps = seconds * played.speed + 1000;
    return steps < UINT32_MAX ? static_cast<uint32_t>(steps) : UINT32_MAX;
}

xoError playScriptRun(const Level* level, const PlayScript& script, const PlayOptions& options,
                      GamePlayResult* result) {
    *result = GamePlayResult{};
    // Sorting a copy leaves the caller's script untouched.
    PlayScript sorted = script;
    playScriptSort(&sorted);
    // Seeding before gamePlayBegin makes a run repeat exactly for one seed, which the recorded
    // expect lines on seed 1 rely on.
    std::srand(options.seed);
    xoError e = gamePlayBegin(level);
    if (e < 0) return e;
    const uint32_t bound = options.maxSteps ? options.maxSteps : playScriptStepBound(level);
    size_t next = 0;
    // Each step first applies every action due at or before it, then the held release, then the
    // game step; actions due after the game stops or past the bound are never applied.
    for (uint32_t step = 0; gamePlayActive() && step < bound; ++step) {
        while (next < sorted.size() && sorted[next].step <= step) apply(sorted[next++]);
        if (options.holdRelease) gamePlayReleaseEggs();
        gamePlayStep();
    }
    gamePlayGetResult(result);
    gamePlayAbandon();
    return XO_OK;
}

// The field order and names here are what a source's "expect:" line must match, so changing this
// text changes every expected replay.
std::string playScriptResultText(const GamePlayResult& r) {
    char line[320];
    std::snprintf(line, sizeof line,
                  "%s step=%u time=%u release=%u needed=%u pocklets=%u eggs=%u incubated=%u ducks=%u duckeggs=%u "
                  "duckincubated=%u",
                  gamePlayOutcomeName(r.outcome), r.endingStep, r.timeLeft, r.toRelease, r.stillNeeded, r.pocklets,
                  r.pockletEggs, r.incubatedPocklets, r.ducks, r.duckEggs, r.incubatedDucks);
    return line;
}

xoError playScriptClickable(const Level* level, std::vector<PlaySquare>* squares) {
    squares->clear();
    // Seed 1 and a begun play make the squares those of the level as the game sets it up, read
    // from gameLevel rather than from the level passed in.
    std::srand(1);
    xoError e = gamePlayBegin(level);
    if (e < 0) return e;
    for (uint32_t r = 0; r < gameLevel->height; ++r)
        for (uint32_t c = 0; c < gameLevel->width; ++c) {
            const Square* s = &gameLevel->rows[r][c];
            const TileKind k = squareLayerKind(&s->layers[2]);
            // A square counts when layers[2] is an interchange kind with tileType 1, or when any
            // layer is of the delay family.
            const bool switched = s->layers[2].tileType == 1 && tileKindIsInterchange(k);
            if (switched || squareFindFamily(s, TILE_FAMILY_DELAY) != SQUARE_NO_LAYER)
                squares->push_back({static_cast<int32_t>(c), static_cast<int32_t>(r)});
        }
    gamePlayAbandon();
    return XO_OK;
}

// The text form of a level group: a header, then levels, each with its
// parameters, a legend of square codes, a map, a recorded solution (a
// play script) and the replay that solution is expected to give.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "assets/levels/playscript.h"
#include "level/levelgroup.h"

// "variation: <group> <n>: <reason>": the level deliberately repeats level
// n of the group named (a group's name: "Nice", "Aaaargh!").
struct LevelSourceVariation {
    std::string group;
    int32_t level;
    std::string reason;
};

// "skippable: (column,row): <reason>": the level may be won without a square
// its recorded solution clicks, and says why that is not a shortcut past
// its lesson.
struct LevelSourceSkip {
    PlaySquare square;
    std::string reason;
};

struct LevelSourceLevel {
    int32_t line;  // where the level starts in its file
    PlayScript solution;
    // The solution's replay on seed 1 as playScriptResultText gives it, from
    // the "expect:" line; empty when the source has none.
    std::string expected;
    bool playsItself = false;  // a tutorial that is won with no actions
    bool lazyWin = false;      // its text says a lazy strategy is the lesson
    // "exacttiming: <reason>": why its text makes exact timing the lesson, so
    // a solution played early may lose; empty when not marked.
    std::string exactTiming;
    std::vector<LevelSourceVariation> variations;
    std::vector<LevelSourceSkip> skippable;
};

// The reason the level gives for winning without the square, empty when it
// gives none.
std::string levelSourceSkipReason(const LevelSourceLevel& level, const PlaySquare& square);

struct LevelSource {
    std::vector<LevelSourceLevel> levels;
};

// Parses a group source into a new group (tiles stage up: pipes are looked
// up by their exits). Squares are laid under the level editor's placement
// rules. Returns false with a message naming file and line, and for a
// broken rule the level, the square (column,row) and the rule.
bool levelSourceParse(const std::string& path, LevelGroup** group, LevelSource* source, std::string* error);

// Names for messages and reports: "pipe L-R (1)", "nest 113 (U-D)",
// "obstacle 7 (arrow up)".
std::string levelSourceKindName(TileKind kind);
std::string levelSourceObstacleName(Obstacle obstacle);

// Checks what a standard group must be: every level complete, passwords
// set after the first, unique regardless of case, at most 38 ASCII
// characters. Returns false with the first fault; a level that is not
// complete is named with the square and the rule it breaks.
bool levelSourceCheck(LevelGroup* group, const std::string& path, std::string* error,
                      const LevelSource* source = nullptr);

// The text form of a level group: a header, then levels, each with its
// parameters, a legend of square codes, a map and a recorded solution.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "level/levelgroup.h"

struct LevelSourceAction {
    int64_t step;
    std::string line;  // "step action args", as the levelplay actions file holds it
};

struct LevelSourceLevel {
    int32_t line;  // where the level starts in its file
    std::vector<LevelSourceAction> solution;
    bool playsItself = false;  // a tutorial that is won with no actions
};

struct LevelSource {
    std::vector<LevelSourceLevel> levels;
};

// Parses a group source into a new group (tiles stage up: pipes are looked
// up by their exits). Returns false with a message naming file and line.
bool levelSourceParse(const std::string& path, LevelGroup** group, LevelSource* source, std::string* error);

// Checks what a standard group must be: every level complete, passwords
// set after the first, unique regardless of case, at most 38 ASCII
// characters. Returns false with the first fault.
bool levelSourceCheck(LevelGroup* group, const std::string& path, std::string* error);

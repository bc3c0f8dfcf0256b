// Feeds arbitrary bytes to the level-group reader. A group that loads, in
// whole or in part, is completed, saved and must load again unchanged in
// level count.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "level/levelgroup_info.h"
#include "level/lvg.h"
#include "tests/fuzz/lvg_fuzz_support.h"

namespace {

std::string gInput, gOutput;

// What the game and the editor do with a loaded level.
void useLevel(const Level* level) {
    levelIsComplete(level);
    LevelDialogText form;
    levelToDialog(&form, level, 1);
    Level* copy = nullptr;
    if (levelDuplicate(&copy, level) < 0) return;
    levelClampGameplay(copy);
    const int32_t w = static_cast<int32_t>(copy->width), h = static_cast<int32_t>(copy->height);
    for (int32_t r = 0; r < h; ++r)
        for (int32_t c = 0; c < w; ++c) gridCornerCrossings(copy->rows, c, r, w, h);
    levelFree(copy);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    lvgFuzzStart();
    const char* base = std::getenv("TMPDIR");
    std::string dir = std::string(base && *base ? base : "/tmp") + "/pk_fuzz_XXXXXX";
    if (!mkdtemp(&dir[0])) std::abort();
    gInput = dir + "/in.lvg";
    gOutput = dir + "/out.lvg";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FILE* f = std::fopen(gInput.c_str(), "wb");
    if (!f) std::abort();
    if (size) std::fwrite(data, 1, size, f);
    std::fclose(f);

    LevelGroup* group = nullptr;
    lvgLoad(&group, gInput.c_str(), nullptr, nullptr);
    if (!group) return 0;
    if (groupFixUp(group) >= 0) {
        GroupDialogText form;
        groupTextsToDialog(&form, group);
        for (Level* l = groupFirstLevel(group); l; l = groupNextLevel(group, l)) useLevel(l);
        if (lvgSave(group, gOutput.c_str()) >= 0) {
            LevelGroup* again = nullptr;
            xoError r = lvgLoad(&again, gOutput.c_str(), nullptr, nullptr);
            // A completed group always reads back.
            if (r < 0 || groupCountLevels(again) != groupCountLevels(group)) __builtin_trap();
            groupFree(again);
        }
    }
    groupFree(group);
    return 0;
}

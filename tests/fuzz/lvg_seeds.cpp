// Writes a seed corpus of valid level-group files of every version.
#include <allegro.h>

#include <cstdio>
#include <string>
#include <vector>

#include "level/lvg.h"
#include "shell/settings.h"
#include "tests/fuzz/lvg_fuzz_support.h"
#include "tests/level/lvg_oldwriter.h"

namespace {

// Builds a level from three fields and six squares taken in order: square 0 gets layer-0 kind 110,
// square 1 gets the caller's kind and obstacle with corners 3, square 2 gets layer-1 kind 1, and
// squares 3 to 5 stay all zero.
lvgtest::OldLevel smallLevel(uint8_t kind, uint8_t obstacle) {
    lvgtest::OldLevel l = {3, 2, {}};
    for (int i = 0; i < 6; ++i) {
        lvgtest::OldSquare q = {{0, 0, 0, 0}, {0, 0, 0, 0}, 0, 0};
        if (i == 0) q.kind[0] = 110;
        if (i == 1) {
            q.kind[0] = kind;
            q.obstacle = obstacle;
            q.corners = 3;
        }
        if (i == 2) q.kind[1] = 1;
        l.squares.push_back(q);
    }
    return l;
}

}  // namespace

int main(int argc, char** argv) {
    // Without a target directory nothing is written and the exit code is 2, apart from the failure
    // code 1 below.
    if (argc < 2) {
        std::fprintf(stderr, "usage: lvg_seeds DIR\n");
        return 2;
    }
    lvgFuzzStart();
    std::string dir = argv[1];
    int written = 0;
    // Versions 0 to 6 each get the same three levels; version 6 alone passes true as the last
    // argument, and a file counts only when the writer returns a non-negative result.
    for (int v = 0; v <= 6; ++v) {
        std::vector<lvgtest::OldLevel> levels = {smallLevel(1, 12), smallLevel(128, 5), smallLevel(116, 0)};
        std::string path = dir + "/v" + std::to_string(v) + ".lvg";
        if (lvgtest::writeOldFile(path.c_str(), v, levels, 9, 1, v == 6) >= 0) ++written;
    }
    // Current-format files, one per compression scheme: the global scheme setting is set before
    // each lvgSave, so each file is written with its own scheme.
    for (uint16_t scheme = 0; scheme <= 1; ++scheme) {
        LevelGroup* g = nullptr;
        groupCreate(&g);
        groupInitNew(g);
        Level* second = nullptr;
        levelCreate(&second);
        levelInitDefaults(second);
        Square* s = &second->rows[2][3];
        squareLayerSetKind(&s->layers[0], TILE_PIPE_LEFT_RIGHT);
        s->obstacle = 35;
        s->flags = 6;
        squareLayerSetKind(&second->rows[0][0].layers[0], TILE_POCKLET_TAP);
        squareLayerSetKind(&second->rows[0][19].layers[0], TILE_EXIT);
        groupAppendLevel(g, second);
        // Three zero bytes of extra group data, so the saved file carries that block as well.
        g->extraLength = 3;
        g->extraData = static_cast<uint8_t*>(calloc(3, 1));
        compressionschemetouseforsaving = scheme;
        std::string path = dir + "/v7_scheme" + std::to_string(scheme) + ".lvg";
        if (lvgSave(g, path.c_str()) >= 0) ++written;
        groupFree(g);
    }
    std::printf("%d seed files\n", written);
    // Seven old versions plus two schemes make 9 files; any failed write gives exit code 1.
    return written == 9 ? 0 : 1;
}

// Turns the level-group sources into LVG files:
//   pklevels GAMEDIR OUTDIR SOURCE...   writes OUTDIR/<source name>.lvg
//   pklevels GAMEDIR --kinds            lists every kind with its exits
// GAMEDIR holds the built datfiles (the tile table gives the exits).
#include <allegro.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "assets/levels/levelsource.h"
#include "level/lvg.h"
#include "level/tiles.h"
#include "shell/settings.h"

namespace {

// Prints one line per placeable kind: its type count, the exits whose bits are set in exitMask,
// then each route as entry>exit wherever exitSide holds a direction, all named through the
// eight-entry direction table.
void listKinds() {
    static const char* const names[8] = {"UL", "UR", "DL", "DR", "L", "R", "U", "D"};
    for (TileKind k = 0; k < TILE_PLACEABLE_COUNT; ++k) {
        std::printf("%3d types %d exits", k, tileKindStateCount(k));
        for (int32_t d = 0; d < 8; ++d)
            if (tileDefs[k].exitMask & (1 << d)) std::printf(" %s", names[d]);
        std::printf("   routes");
        for (int32_t d = 0; d < 8; ++d)
            if (tileDefs[k].exitSide[d] != DIR_NONE) std::printf(" %s>%s", names[d], names[tileDefs[k].exitSide[d]]);
        std::printf("\n");
    }
}

// Keeps the text after the last slash and drops the last extension: "levels/nice.txt" gives
// "nice", "a.b.c" gives "a.b", and a name without a dot is kept whole.
std::string baseName(const std::string& path) {
    size_t slash = path.find_last_of('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    size_t dot = name.find_last_of('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

// Joins a relative path to the current directory; if getcwd fails, the path comes back unchanged.
std::string absolute(const std::string& path) {
    if (!path.empty() && path[0] == '/') return path;
    char cwd[4096];
    if (!getcwd(cwd, sizeof cwd)) return path;
    return std::string(cwd) + "/" + path;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: pklevels GAMEDIR OUTDIR SOURCE... | pklevels GAMEDIR --kinds\n");
        return 2;
    }
    // OUTDIR and the sources are made absolute before the chdir into GAMEDIR below, which would
    // otherwise change what relative paths name.
    std::string outDir = absolute(argv[2]);
    std::vector<std::string> sources;
    for (int i = 3; i < argc; ++i) sources.push_back(absolute(argv[i]));

    set_uformat(U_ASCII);
    if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0) return 1;
    set_color_conversion(COLORCONV_NONE);
    if (chdir(argv[1]) != 0 || tilesInit() < 0) {
        std::fprintf(stderr, "pklevels: the tile table of %s cannot be built\n", argv[1]);
        return 1;
    }
    // The listing is answered only after tilesInit, since it reads the tile table.
    if (std::string(argv[2]) == "--kinds") {
        listKinds();
        return 0;
    }
    compressionschemetouseforsaving = LVG_SCHEME_PACKED;
    int status = 0;
    // A source that fails is reported and skipped, and the others are still written; the exit
    // status is 1 if any failed.
    for (const std::string& path : sources) {
        LevelGroup* group = nullptr;
        LevelSource source;
        std::string error;
        if (!levelSourceParse(path, &group, &source, &error) || !levelSourceCheck(group, path, &error, &source)) {
            std::fprintf(stderr, "pklevels: %s\n", error.c_str());
            // The group is freed whenever parse or check left one set.
            if (group) groupFree(group);
            status = 1;
            continue;
        }
        // Two sources with the same base name in different folders write the same file, and the
        // later one wins.
        std::string out = outDir + "/" + baseName(path) + ".lvg";
        if (lvgSave(group, out.c_str()) < 0) {
            std::fprintf(stderr, "pklevels: %s cannot be written\n", out.c_str());
            status = 1;
        }
        groupFree(group);
    }
    tilesShutdown();
    return status;
}

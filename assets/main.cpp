// Generates the game's content: pictures, fonts, samples and tunes for every
// datafile, each with the list that `pack.sh` hands to Allegro's `dat`.
#include <allegro.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>

#include "assets/asset_writer.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUTDIR [DATNAME...]\n", argv[0]);
        return 2;
    }
    set_uformat(U_ASCII);
    if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0) return 1;
    set_color_conversion(COLORCONV_NONE);
    try {
        for (const AssetEntry& e : assetRegistry()) {
            bool wanted = argc == 2;
            for (int i = 2; i < argc; ++i)
                if (std::strcmp(argv[i], e.datName) == 0) wanted = true;
            if (!wanted) continue;
            AssetWriter out(argv[1], e.datName);
            e.gen(out);
        }
    } catch (const std::exception& ex) {
        std::fprintf(stderr, "pkassets: %s\n", ex.what());
        return 1;
    }
    return 0;
}
END_OF_MAIN()

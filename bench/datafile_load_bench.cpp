// What the start-up reads before the first title frame: every datafile of
// the game folder loaded (read, checked and made into objects) and the MIDI
// patch set checked. A fixed number of iterations, so that whole runs of two
// builds compare (farm-bench --vs) and so do their instruction counts
// (valgrind --tool=callgrind).
#include <allegro.h>
#include <benchmark/benchmark.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "xo/xofile.h"
#include "xo/xopatch_layout.h"

namespace {

const char* const DATAFILES[] = {"pkglobal", "pksfx",   "pkmusic", "pksprite", "pktiles",
                                 "pktanim",  "pkfront", "pkgame",  "pkcset"};

void startAllegro() {
    static bool started = false;
    if (started) return;
    set_uformat(U_ASCII);
    install_allegro(SYSTEM_NONE, &errno, atexit);
    set_color_conversion(COLORCONV_NONE);
    xoInitErrors();
    xoIoRegisterErrors();
    started = true;
}

void BM_StartUpDatafiles(benchmark::State& state) {
    startAllegro();
    const std::string dir = POCKLETS_GAME_DIR;
    int64_t failures = 0;
    for (auto _ : state) {
        for (const char* name : DATAFILES) {
            DATAFILE* d = nullptr;
            if (xoLoadDatafile(&d, (dir + "/datfiles/" + name + ".dat").c_str()) < 0) ++failures;
            xoUnloadDatafile(d);
        }
        char why[512];
        if (xoCheckPatchSet((dir + "/patches.dat").c_str(), why, sizeof why) < 0) ++failures;
    }
    state.counters["failures"] = static_cast<double>(failures);
}
BENCHMARK(BM_StartUpDatafiles)->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace

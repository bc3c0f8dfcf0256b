// A damaged MIDI patch set where the library finds it: random bytes over its
// start, cut short, a pipe in its place. The audio stages start on a real
// sound driver (ALSA's default device pointed at a file) and play every
// tune; a patch set the check refuses leaves the tunes silent and a notice
// for the player, one it passes plays. Never a crash, never a hang.
#include <allegro.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "platform/input_pump.h"
#include "shell/audio.h"
#include "shell/settings.h"
#include "tests/support/allegro_env.h"
#include "tests/support/file_bytes.h"
#include "xo/xofile.h"

namespace {

using filebytes::Bytes;

struct Variant {
    std::string how;
    Bytes bytes;
    bool refused;  // must be refused (else either way, as long as it plays safely)
    bool pipe;
};

}  // namespace

TEST(AudioPatchSet, ADamagedPatchSetSilencesTheTunesWithANotice) {
    const std::string good = pkTestGameDir() + "/patches.dat";
    Bytes whole = filebytes::readAll(good);
    ASSERT_GT(whole.size(), 300000u) << "the build makes patches.dat";
    std::vector<Variant> variants = {
        {"as built", whole, false, false},
        {"cut in half", Bytes(whole.begin(), whole.begin() + whole.size() / 2), true, false},
        {"a pipe", Bytes(), true, true}};
    for (unsigned seed = 1; seed <= 6; ++seed) {
        Bytes b = whole;
        std::mt19937 random(seed);
        for (int i = 0; i < 4096; ++i) b[random() % 200000] = static_cast<unsigned char>(random());
        variants.push_back({"4096 random bytes, seed " + std::to_string(seed), b, false, false});
    }
    const std::string dir = pkTestTempDir("audio_patches");
    {
        std::ofstream rc(dir + "/.asoundrc");
        rc << "pcm.!default {\n  type file\n  slave.pcm \"null\"\n  file \"/dev/null\"\n  format \"raw\"\n}\n";
    }
    std::string script;
    for (size_t i = 0; i < variants.size(); ++i) {
        const std::string v = dir + "/v" + std::to_string(i);
        ASSERT_EQ(pkTestRun("mkdir '" + v + "'"), 0);
        if (variants[i].pipe) ASSERT_EQ(pkTestRun("mkfifo '" + v + "/patches.dat'"), 0);
        else filebytes::writeAll(v + "/patches.dat", variants[i].bytes);
        script += "ALLEGRO='" + v + "' timeout 60 '" + pkTestSelfPath() +
                  "' --gtest_also_run_disabled_tests --gtest_filter=AudioPatchSetChild.DISABLED_Play > '" + v +
                  "/out' 2>&1; echo $? > '" + v + "/rc'\n";
    }
    {
        std::ofstream s(dir + "/all.sh");
        s << script;
    }
    pkTestRun("cd '" + pkTestGameDir() + "' && HOME='" + dir + "' " + pkTestXvfbRun() + "sh '" + dir + "/all.sh'");
    for (size_t i = 0; i < variants.size(); ++i) {
        SCOPED_TRACE(variants[i].how);
        const std::string v = dir + "/v" + std::to_string(i);
        Bytes rc = filebytes::readAll(v + "/rc"), out = filebytes::readAll(v + "/out");
        std::string said(out.begin(), out.end());
        if (std::string(rc.begin(), rc.end()) != "0\n") {
            ADD_FAILURE() << "exit status " << std::string(rc.begin(), rc.end()) << said;
            continue;
        }
        const bool noticed = said.find("NOTICE yes") != std::string::npos;
        const bool player = said.find("PLAYER yes") != std::string::npos;
        EXPECT_NE(player, noticed) << "the tunes play or the player is told\n" << said;
        if (variants[i].refused) {
            EXPECT_TRUE(noticed) << said;
        }
        if (i == 0) {
            EXPECT_TRUE(player) << said;
        }
        std::printf("%-32s %s\n", variants[i].how.c_str(), noticed ? "refused, tunes silent" : "played");
        if (noticed) {
            EXPECT_NE(said.find("\"patches.dat\""), std::string::npos) << said;
        }
    }
    pkTestRun("rm -rf '" + dir + "'");
}

// The child run: the audio stages and every tune on a real system driver.
TEST(AudioPatchSetChild, DISABLED_Play) {
    enablesoundeffects = -1;
    enablemusic = -1;
    set_uformat(U_ASCII);
    ASSERT_EQ(install_allegro(SYSTEM_AUTODETECT, &errno, atexit), 0);
    ASSERT_EQ(install_timer(), 0);
    xoInitErrors();
    xoIoRegisterErrors();
    ASSERT_GE(audioInit(), 0) << allegro_error;
    ASSERT_NE(digi_driver->id, DIGI_NONE) << "no digital sound driver";
    std::printf("PLAYER %s\n", midi_driver->id == MIDI_DIGMID ? "yes" : "no");
    const char* notice = audioNotice();
    std::printf("NOTICE %s\n%s\n", notice ? "yes" : "no", notice ? notice : "");
    std::fflush(stdout);
    platformInputPumpStart();
    ASSERT_GE(soundInit(), 0);
    ASSERT_GE(musicInit(), 0);
    for (int32_t t = 0; t < MUSIC_TUNE_COUNT; ++t) {
        musicPlayTune(t);
        rest(200);
    }
    musicStop();
    platformInputPumpStop();
    musicShutdown();
    soundShutdown();
    audioShutdown();
    xoShutdownErrors();
}

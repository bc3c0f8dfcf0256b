// Plays real sound: ALSA's default device is pointed at a file (an .asoundrc
// in a home directory of the test's own), the audio stages start under Xvfb
// in a child run of this program, and the recording must not be silence.
// The game's hold on the library's input thread leaves the thread that mixes
// the sound running.
#include <allegro.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/input_pump.h"
#include "shell/audio.h"
#include "shell/settings.h"
#include "tests/support/allegro_env.h"
#include "tests/support/file_bytes.h"
#include "tests/support/sound_recording.h"

struct RealRun {
    std::string what;  // "effect" or "tune"
};

class AudioRealSound : public ::testing::TestWithParam<RealRun> {};

TEST_P(AudioRealSound, RecordingIsNotSilence) {
    if (pkTestRun("command -v Xvfb") != 0) GTEST_SKIP() << "Xvfb is not installed";
    if (GetParam().what != "effect" && access((pkTestGameDir() + "/patches.dat").c_str(), R_OK) != 0)
        GTEST_SKIP() << "no patch set was built (pat2dat or freepats missing)";
    std::string home = pkTestTempDir("audiohome");
    std::string out = home + "/out.raw";
    soundrecording::pointAlsaAt(home, out);
    // ALLEGRO points Allegro at the game folder for its patch set.
    std::string cmd = "cd '" + pkTestGameDir() + "' && HOME='" + home + "' ALLEGRO='" + pkTestGameDir() +
                      "' POCKLETS_AUDIO_PLAY=" + GetParam().what + " " + pkTestXvfbRun() + "'" + pkTestSelfPath() +
                      "' --gtest_also_run_disabled_tests --gtest_filter=AudioRealChild.DISABLED_Play";
    std::string log;
    int rc = pkTestRun(cmd, &log);
    ASSERT_EQ(rc, 0) << log;
    const filebytes::Bytes raw = filebytes::readAll(out);
    ASSERT_FALSE(raw.empty()) << "nothing was recorded\n" << log;
    EXPECT_GT(raw.size(), 10000u) << log;
    EXPECT_GT(soundrecording::soundingWords(raw), raw.size() / 200) << "the recording is silent\n" << log;
    pkTestRun("rm -rf '" + home + "'");
}

INSTANTIATE_TEST_SUITE_P(Audio, AudioRealSound, ::testing::Values(RealRun{"effect"}, RealRun{"tune"}, RealRun{"both"}),
                         [](const ::testing::TestParamInfo<RealRun>& i) { return i.param.what; });

// The child run: the audio stages on a real system driver.
TEST(AudioRealChild, DISABLED_Play) {
    const char* what = std::getenv("POCKLETS_AUDIO_PLAY");
    ASSERT_NE(what, nullptr);
    std::string run = what;
    bool tune = run != "effect", effect = run != "tune";
    enablesoundeffects = effect ? -1 : 0;
    enablemusic = tune ? -1 : 0;
    set_uformat(U_ASCII);
    ASSERT_EQ(install_allegro(SYSTEM_AUTODETECT, &errno, atexit), 0);
    ASSERT_EQ(install_timer(), 0);
    ASSERT_GE(audioInit(), 0) << allegro_error;
    char digi[5], midi[5];
    std::printf("digital driver %s (%d voices), MIDI driver %s (%d voices)\n", audioGetDigiDriverName(digi),
                digi_driver->voices, musicGetMidiDriverName(midi), midi_driver->voices);
    ASSERT_NE(digi_driver->id, DIGI_NONE) << "no digital sound driver";
    // The sound mixes in the library's background thread, so that stays running.
    platformInputPumpStart();
    ASSERT_GE(soundInit(), 0);
    ASSERT_GE(musicInit(), 0);
    if (tune) {
        ASSERT_EQ(midi_driver->id, MIDI_DIGMID) << "the software MIDI player did not start (patch set missing?)";
        ASSERT_EQ(musicPlayTune(0), -1);
        musicSetTempoForSpeed(60);
        rest(1000);
    }
    if (effect) {
        // Over a playing tune the effects still find a voice.
        ASSERT_EQ(soundPlayAt(SOUND_DELAY_CAPTURES, 320, 240), -1);
        ASSERT_EQ(soundPlayAt(SOUND_SUPER_POCKLET_NESTS, -320, 240), -1);
    }
    rest(1500);
    musicStop();
    platformInputPumpStop();
    musicShutdown();
    soundShutdown();
    audioShutdown();
}

// Plays real sound: ALSA's default device is pointed at a file (an .asoundrc
// in a home directory of the test's own), the audio stages start under Xvfb
// in a child run of this program, and the recording must not be silence.
// The sound mixes in a thread of the game's own, woken at the mixer's rate,
// while the library's thread is held whole: the tune has no gap. The driver
// takes the audio stage's short periods, or the buffer a player's settings
// file sets, and the file is left as it was.
#include <allegro.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "platform/input_pump.h"
#include "platform/sound_mixing.h"
#include "shell/audio.h"
#include "shell/settings.h"
#include "tests/support/allegro_env.h"
#include "tests/support/file_bytes.h"
#include "tests/support/sound_recording.h"

// The period the audio stage asks of ALSA.
constexpr int AUDIO_TEST_PERIOD = 512;

struct RealRun {
    std::string name;
    std::string what;   // "effect", "tune" or "both"
    std::string sound;  // a [sound] section for the settings file
    int period;         // the driver's period in frames
};

void PrintTo(const RealRun& r, std::ostream* os) { *os << r.name; }

class AudioRealSound : public ::testing::TestWithParam<RealRun> {};

TEST_P(AudioRealSound, RecordingIsNotSilence) {
    if (pkTestRun("command -v Xvfb") != 0) GTEST_SKIP() << "Xvfb is not installed";
    if (GetParam().what != "effect" && access((pkTestGameDir() + "/patches.dat").c_str(), R_OK) != 0)
        GTEST_SKIP() << "no patch set was built (pat2dat or freepats missing)";
    std::string home = pkTestTempDir("audiohome");
    std::string out = home + "/out.raw";
    soundrecording::pointAlsaAt(home, out);
    const std::string ini = home + "/pocklets.ini";
    const std::string iniText = "[GAMEPLAY]\ntimefight = 90\n" + GetParam().sound;
    {
        std::ofstream f(ini);
        f << iniText;
    }
    // ALLEGRO points Allegro at the game folder for its patch set.
    std::string cmd = "cd '" + pkTestGameDir() + "' && HOME='" + home + "' ALLEGRO='" + pkTestGameDir() +
                      "' POCKLETS_AUDIO_PLAY=" + GetParam().what + " POCKLETS_AUDIO_INI='" + ini + "' " +
                      pkTestXvfbRun() + "'" + pkTestSelfPath() +
                      "' --gtest_also_run_disabled_tests --gtest_filter=AudioRealChild.DISABLED_Play";
    std::string log;
    int rc = pkTestRun(cmd, &log);
    ASSERT_EQ(rc, 0) << log;
    const filebytes::Bytes raw = filebytes::readAll(out);
    ASSERT_FALSE(raw.empty()) << "nothing was recorded\n" << log;
    EXPECT_GT(raw.size(), 10000u) << log;
    EXPECT_GT(soundrecording::soundingWords(raw), raw.size() / 200) << "the recording is silent\n" << log;
    EXPECT_NE(log.find("mixing apart 1"), std::string::npos) << log;
    int rate = 0, bits = 0, stereo = 0;
    const size_t at = log.find("mixer ");
    ASSERT_NE(at, std::string::npos) << log;
    ASSERT_EQ(std::sscanf(log.c_str() + at, "mixer %d Hz %d bits %d stereo", &rate, &bits, &stereo), 3) << log;
    int period = 0;
    const size_t periodAt = log.find("period ");
    ASSERT_NE(periodAt, std::string::npos) << log;
    ASSERT_EQ(std::sscanf(log.c_str() + periodAt, "period %d frames", &period), 1) << log;
    EXPECT_EQ(period, GetParam().period) << log;
    const filebytes::Bytes after = filebytes::readAll(ini);
    EXPECT_EQ(std::string(after.begin(), after.end()), iniText);
    const size_t second = static_cast<size_t>(rate) * (bits / 8) * (stereo ? 2 : 1);
    ASSERT_GT(second, 0u) << log;
    // The child plays for 1.5 s at least: the thread kept up (a file takes
    // sound as fast as it comes, so a thread that fell behind leaves it short).
    EXPECT_GT(raw.size(), second) << log;
    if (GetParam().what != "effect") {
        // From the tune's first sound on, no half second without it.
        const size_t piece = second / 2;
        size_t first = 0;
        while (first + piece <= raw.size() &&
               soundrecording::soundingWords(filebytes::Bytes(raw.begin() + first, raw.begin() + first + piece)) == 0)
            first += piece;
        for (size_t p = first; p + piece <= raw.size(); p += piece) {
            const filebytes::Bytes part(raw.begin() + p, raw.begin() + p + piece);
            EXPECT_GT(soundrecording::soundingWords(part), piece / 2 / 100)
                << "silent from " << static_cast<double>(p) / second << " s\n"
                << log;
        }
    }
    pkTestRun("rm -rf '" + home + "'");
}

// A player's alsa_numfrags alone leaves the period to the driver: the
// power of two at or above its 100 ms over the count. alsa_fragsize sets it.
INSTANTIATE_TEST_SUITE_P(Audio, AudioRealSound,
                         ::testing::Values(RealRun{"effect", "effect", "", AUDIO_TEST_PERIOD},
                                           RealRun{"tune", "tune", "", AUDIO_TEST_PERIOD},
                                           RealRun{"both", "both", "", AUDIO_TEST_PERIOD},
                                           RealRun{"playerCount", "effect", "[sound]\nalsa_numfrags = 8\n", 1024},
                                           RealRun{"playerPeriod", "effect", "[sound]\nalsa_fragsize = 256\n", 256}),
                         [](const ::testing::TestParamInfo<RealRun>& i) { return i.param.name; });

// The child run: the audio stages on a real system driver.
TEST(AudioRealChild, DISABLED_Play) {
    const char* what = std::getenv("POCKLETS_AUDIO_PLAY");
    ASSERT_NE(what, nullptr);
    std::string run = what;
    bool tune = run != "effect", effect = run != "tune";
    set_uformat(U_ASCII);
    ASSERT_EQ(install_allegro(SYSTEM_AUTODETECT, &errno, atexit), 0);
    ASSERT_EQ(install_timer(), 0);
    const char* ini = std::getenv("POCKLETS_AUDIO_INI");
    ASSERT_NE(ini, nullptr);
    // The player's settings file, as the game loads it at start.
    ASSERT_GE(settingsLoadFile(ini), 0);
    enablesoundeffects = effect ? -1 : 0;
    enablemusic = tune ? -1 : 0;
    ASSERT_GE(audioInit(), 0) << allegro_error;
    std::printf("period %d frames\n", digi_driver->buffer_size ? digi_driver->buffer_size() : 0);
    char digi[5], midi[5];
    std::printf("digital driver %s (%d voices), MIDI driver %s (%d voices)\n", audioGetDigiDriverName(digi),
                digi_driver->voices, musicGetMidiDriverName(midi), midi_driver->voices);
    ASSERT_NE(digi_driver->id, DIGI_NONE) << "no digital sound driver";
    std::printf("mixing apart %d\n", platformSoundMixesApart() ? 1 : 0);
    std::printf("mixer %d Hz %d bits %d stereo\n", get_mixer_frequency(), get_mixer_bits(),
                get_mixer_channels() == 2 ? 1 : 0);
    std::fflush(stdout);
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

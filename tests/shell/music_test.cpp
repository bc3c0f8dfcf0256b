// The tunes' tempos, bends and loop points.
#include <allegro.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "shell/audio.h"
#include "shell/settings.h"
#include "tests/support/allegro_env.h"

// Each captured MIDI message is kept as its own byte vector, so a test can compare whole messages
// and count them.
typedef std::vector<uint8_t> Bytes;
// Filled by captureOut in the order the player sends messages; SetUp empties it before each test.
static std::vector<Bytes> sent;
// Copies the bytes at once, because the buffer behind data is only read during this call.
static void captureOut(unsigned char* data, int length) { sent.push_back(Bytes(data, data + length)); }

class MusicTest : public ::testing::Test {
protected:
    // The MIDI output is sent to captureOut after the settings are reset, so no sound device
    // receives anything and every test starts with default settings and an empty capture.
    void SetUp() override {
        pkTestStartAllegro();
        settingsRestoreDefaults();
        sent.clear();
        xoMidiSetOutput(captureOut);
    }
    void TearDown() override {
        // Nothing plays here: put the current tune back by hand before the shutdown.
        musicCurrentTune = -1;
        // Shutdown runs only after the current tune is set back to -1, which is why the line above
        // must come first.
        musicShutdown();
        // Clears the capture hook, so later tests in other suites do not write into sent.
        xoMidiSetOutput(nullptr);
        settingsRestoreDefaults();
    }
};

// Tempo data holds microseconds per beat as three big-endian bytes. The result is rounded to the
// nearest whole bpm, not truncated: 60000000 / 245 stores 244897, and (60000000 + 122448) / 244897
// gives 245. A zero tempo would divide by zero.
static uint32_t storedBpm(const xoMidiControl& c) {
    uint32_t us = (c.tempoData[0] << 16) | (c.tempoData[1] << 8) | c.tempoData[2];
    return (60000000u + us / 2) / us;
}

// Tune 0 stays at 120 at every speed. In the other cases the speed 95 lies halfway between 10 and
// 180, and tune 1 gives 245, halfway between its ends of 70 and 420.
TEST_F(MusicTest, TempoFollowsTheSpeedWithinEachTunesRange) {
    const struct {
        int32_t tune, speed, want;
    } cases[] = {
        {0, 10, 120}, {0, 180, 120}, {1, 10, 70},   {1, 180, 420}, {1, 95, 245}, {2, 10, 36},   {2, 180, 175},
        {2, 60, 76},  {3, 60, 109},  {4, 180, 180}, {5, 10, 110},  {6, 60, 153}, {6, 180, 210},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "tune " << c.tune << " speed " << c.speed);
        EXPECT_EQ(musicTempoForSpeed(c.tune, c.speed), c.want);
    }
    // The range may fall as the speed rises: with 200 at one end and 100 at the other, the midway
    // speed 95 gives the midway tempo 150.
    musicSetTempoRange(4, 200, 100);  // a falling range from the settings
    EXPECT_EQ(musicTempoForSpeed(4, 95), 150);
}

// Ticks up to the end-of-track event of a prepared track (every status explicit).
static uint32_t trackTicks(const unsigned char* d, int len) {
    // Delta times are added up until the end-of-track meta event. Running status is not handled,
    // so this works only on the prepared tracks, where every event has its status byte.
    uint32_t ticks = 0;
    int p = 0;
    // The result of xoMidiReadVarLen is not checked; v starts at 0, so a read that leaves it unset
    // adds nothing.
    auto varLen = [&]() {
        int32_t v = 0;
        xoMidiReadVarLen(d, len, &p, &v);
        return static_cast<uint32_t>(v);
    };
    while (p < len) {
        ticks += varLen();
        unsigned char s = d[p++];
        // A meta event has a type byte, then a variable-length size and the data, which is
        // skipped. Type 0x2F ends the track.
        if (s == 0xFF) {
            unsigned char type = d[p++];
            p += static_cast<int>(varLen());
            if (type == 0x2F) return ticks;
        } else if (s == 0xF0 || s == 0xF7) {
            p += static_cast<int>(varLen());
        } else {
            // Channel messages from 0xC0 to 0xDF have one data byte, and all other channel
            // messages have two.
            p += (s >= 0xC0 && s < 0xE0) ? 1 : 2;
        }
    }
    // All ones means no end-of-track event was found, so it can never equal a real track length in
    // the comparisons below.
    return 0xFFFFFFFFu;  // no end-of-track event
}

TEST_F(MusicTest, EveryTrackOfATuneEndsOnTheSameTick) {
    // Each tune's length is its first track's end tick. It must be positive and a whole number of
    // beats, measured in the file's divisions.
    ASSERT_EQ(musicInit(), XO_OK);
    for (int t = 0; t < MUSIC_TUNE_COUNT; ++t) {
        SCOPED_TRACE(t);
        const xoMidiControl& c = musicTunes[t].control;
        uint32_t end = trackTicks(c.midi->track[0].data, c.midi->track[0].len);
        EXPECT_GT(end, 0u);
        EXPECT_EQ(end % static_cast<uint32_t>(c.midi->divisions), 0u);  // whole beats
        // The other tracks are checked up to the first slot with no saved data, so the tracks in
        // use are taken to be contiguous.
        for (int k = 1; k < XO_MIDI_TRACKS && c.savedTrackData[k]; ++k)
            EXPECT_EQ(trackTicks(c.midi->track[k].data, c.midi->track[k].len), end) << "track " << k;
    }
}

TEST_F(MusicTest, EveryTuneHasOneTempoEventWithinItsRange) {
    ASSERT_EQ(musicInit(), XO_OK);
    ASSERT_NE(musicDataFile, nullptr);
    for (int t = 0; t < MUSIC_TUNE_COUNT; ++t) {
        SCOPED_TRACE(t);
        const xoMidiControl& c = musicTunes[t].control;
        ASSERT_NE(c.midi, nullptr);
        // One tempo event per tune, so musicSetTempoForSpeed has exactly one place to patch.
        ASSERT_EQ(c.tempoCount, 1);
        int32_t lo, hi;
        musicGetTempoRange(t, &lo, &hi);
        EXPECT_GE(storedBpm(c), static_cast<uint32_t>(lo));
        EXPECT_LE(storedBpm(c), static_cast<uint32_t>(hi));
        // Prepared: the tracks were copied and a defaults track was added.
        EXPECT_NE(c.savedTrackData[0], nullptr);
        bool defaults = false;
        // At least one track of each tune must have the length XO_MIDI_DEFAULTS_TRACK.
        for (int k = 0; k < XO_MIDI_TRACKS; ++k) defaults = defaults || c.savedTrackLength[k] == XO_MIDI_DEFAULTS_TRACK;
        EXPECT_TRUE(defaults);
    }
}

TEST_F(MusicTest, SettingTheTempoPatchesTheCurrentTuneWithoutAPlayingPiece) {
    ASSERT_EQ(musicInit(), XO_OK);
    // The current tune is set by hand and never played, so a tempo change may only rewrite the
    // stored tempo event.
    musicCurrentTune = 1;
    EXPECT_EQ(musicSetTempoForSpeed(95), 0);
    EXPECT_EQ(musicTempo, 245);
    const xoMidiControl& c = musicTunes[1].control;
    uint32_t us = (c.tempoData[0] << 16) | (c.tempoData[1] << 8) | c.tempoData[2];
    // The stored value is truncated: 60000000 / 245 = 244897. storedBpm rounds it back to 245.
    EXPECT_EQ(us, 60000000u / 245);
    EXPECT_TRUE(sent.empty());  // nothing plays: nothing goes to the player
}

TEST_F(MusicTest, PitchBendUsesTheRatesOfTheCurrentTune) {
    ASSERT_EQ(musicInit(), XO_OK);
    // Tune 2, channel 9, gets a bend rate of 2.
    musicSetPitchBendRate(2, 9, 2);
    musicCurrentTune = 2;
    xoMidiResetChannelState();
    musicPitchBend(100);
    ASSERT_EQ(sent.size(), 1u);
    // The bend of 100 is scaled by the rate 2 and added to the centre 8192, giving 8392. Status
    // 0xE9 is pitch bend on channel 9. The low 7 bits (72) are sent before the high bits (65).
    EXPECT_EQ(sent[0], (Bytes{0xE9, (8192 + 200) & 0x7F, (8192 + 200) >> 7}));
    sent.clear();
    // Tune 3 has no bend rate set for any channel, so the same bend sends nothing.
    musicCurrentTune = 3;  // no rates: nothing is bent
    musicPitchBend(100);
    EXPECT_TRUE(sent.empty());
    int32_t rate = 0;
    musicGetPitchBendRate(2, 9, &rate);
    EXPECT_EQ(rate, 2);
}

TEST_F(MusicTest, LoopPointsAreTheSettings) {
    int32_t a, b;
    // Tune 3's defaults are start 0 and end -1.
    musicGetLoopPoints(3, &a, &b);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, -1);
    // Setting loop points writes straight into the settings table, which is what
    // musicGetLoopPoints reads.
    musicSetLoopPoints(3, 5, 9);
    EXPECT_EQ(tunesettings[3].loopStart, 5);
    EXPECT_EQ(tunesettings[3].loopEnd, 9);
}

TEST_F(MusicTest, WithoutMusicNothingIsLoadedAndPlayReportsStarted) {
    // With music disabled, init succeeds but loads no data. Playing returns -1 and leaves no
    // current tune.
    enablemusic = 0;
    EXPECT_EQ(musicInit(), XO_OK);
    EXPECT_EQ(musicDataFile, nullptr);
    EXPECT_EQ(musicPlayTune(1), -1);
    EXPECT_EQ(musicGetCurrentTune(), -1);
    musicStop();
}

TEST_F(MusicTest, TuneOutsideTheTableIsRefused) {
    ASSERT_EQ(musicInit(), XO_OK);
    // 7 is one past the last of the seven tunes, and -1 is below the first. Both are refused with
    // 0, and the current tune stays -1.
    EXPECT_EQ(musicPlayTune(7), 0);
    EXPECT_EQ(musicPlayTune(-1), 0);
    EXPECT_EQ(musicGetCurrentTune(), -1);
}

TEST_F(MusicTest, MusicDataOfTheWrongShapeFailsTheStage) {
    std::string dir = pkTestTempDir("music");
    // The data file is looked for relative to the working directory, hence the datfiles folder
    // inside the temporary directory and the chdir below.
    pkTestRun("mkdir -p '" + dir + "/datfiles'");
    // Three tunes where seven are needed.
    std::string mid = dir + "/a.mid";
    FILE* f = std::fopen(mid.c_str(), "wb");
    // One minimal MIDI file with a single track, added three times below.
    const unsigned char smf[] = {'M', 'T', 'h', 'd', 0,   0, 0, 6, 0, 0, 0,    1,    0,
                                 96,  'M', 'T', 'r', 'k', 0, 0, 0, 4, 0, 0xFF, 0x2F, 0};
    std::fwrite(smf, 1, sizeof smf, f);
    std::fclose(f);
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(pkTestRun("dat -a -t MIDI '" + dir + "/datfiles/pkmusic.dat' '" + mid + "'"), 0);
    char buf[4096];
    // The old directory is saved so it can be restored even though musicInit fails.
    std::string before = getcwd(buf, sizeof buf) ? buf : ".";
    ASSERT_EQ(chdir(dir.c_str()), 0);
    EXPECT_EQ(musicInit(), AUDIO_ERR_MUSICDATA);
    musicShutdown();
    // A failed init must leave no data file open once shutdown has run.
    EXPECT_EQ(musicDataFile, nullptr);
    EXPECT_EQ(chdir(before.c_str()), 0);
    pkTestRun("rm -rf '" + dir + "'");
}

// Loop points from the settings file: Allegro's player spins for ever on a
// loop that holds no event: an empty one, 0 1 (it counts beats from 1), one
// past the tune's end.
TEST_F(MusicTest, LoopPointsThePlayerCannotLoopTakeTheWholeTune) {
    ASSERT_EQ(musicInit(), XO_OK);
    const xoMidiControl& c = musicTunes[3].control;
    // Tune 3's length in beats decides where the 'end' cases fall. It must exceed 16 so that 4 12
    // and the other fixed cases lie inside the tune.
    const int32_t beats =
        static_cast<int32_t>(trackTicks(c.midi->track[0].data, c.midi->track[0].len)) / c.midi->divisions;
    ASSERT_GT(beats, 16);
    const struct {
        const char* text;
        int32_t start, end;
        bool kept;
    } cases[] = {
        {"0 -1", 0, -1, true},
        {"4 12", 4, 12, true},
        {"5 6", 5, 6, true},
        {"0 2", 0, 2, true},
        {"0 <end+1>", 0, beats + 1, true},
        {"<end> -1", beats, -1, true},
        {"7 7", 7, 7, false},
        {"1 1", 1, 1, false},
        {"0 1", 0, 1, false},
        {"0 0", 0, 0, false},
        {"12 4", 12, 4, false},
        {"-5 -1", -5, -1, false},
        {"-1 4", -1, 4, false},
        {"0 -7", 0, -7, false},
        {"0 <end+2>", 0, beats + 2, false},
        {"<end+1> -1", beats + 1, -1, false},
        {"<end+10> <end+20>", beats + 10, beats + 20, false},
        {"2147483647 -1", 2147483647, -1, false},
        {"0 2147483647", 0, 2147483647, false},
    };
    std::string dir = pkTestTempDir("music_loops");
    std::string ini = dir + "/pocklets.ini";
    for (const auto& k : cases) {
        SCOPED_TRACE(k.text);
        FILE* f = std::fopen(ini.c_str(), "w");
        ASSERT_NE(f, nullptr);
        // Only the loop start and end change between cases. The two numbers after the tab are the
        // same every time.
        std::fprintf(f, "[AUDIO]\ntune003settings = %d %d\t65 215\n", k.start, k.end);
        std::fclose(f);
        // Defaults are restored before each load, so a refused case cannot keep the previous
        // case's loop.
        settingsRestoreDefaults();
        ASSERT_EQ(settingsLoadFile(ini.c_str()), XO_OK);
        settingsValidate();
        // 99 is preset so a pair that was not written shows up as a failure.
        int32_t start = 99, end = 99;
        musicLoopToPlay(3, &start, &end);
        EXPECT_EQ(start, k.kept ? k.start : 0);
        EXPECT_EQ(end, k.kept ? k.end : -1);
    }
    // Clears Allegro's override config file before the directory holding the ini is removed.
    override_config_file(nullptr);
    pkTestRun("rm -rf '" + dir + "'");
}

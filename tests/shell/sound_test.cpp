// The sound stage, its slots and where a sound is heard from.
#include <allegro.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <type_traits>

#include "game/sprite.h"
#include "level/square.h"
#include "shell/audio.h"
#include "shell/settings.h"
#include "tests/support/allegro_env.h"

// A number does not pass for a slot: what plays or sets a sound effect
// takes a slot name (or a slot made on purpose).
static_assert(!std::is_convertible<int32_t, SoundSlot>::value, "a number converts to a slot");
// Each check passes a plain int32_t where the slot goes and must fail to compile, so none of these
// four calls accepts a number in place of a SoundSlot.
static_assert(!std::is_invocable<decltype(&soundPlayAt), int32_t, int32_t, int32_t>::value, "soundPlayAt(11, ...)");
static_assert(!std::is_invocable<decltype(&squarePlaySound), int32_t, int32_t, int32_t>::value,
              "squarePlaySound(column, row, 11)");
static_assert(!std::is_invocable<decltype(&spritePlaySound), const Sprite*, int32_t>::value, "spritePlaySound(s, 11)");
static_assert(!std::is_invocable<decltype(&soundSetSlotValues), int32_t, int32_t, int32_t, int32_t>::value,
              "soundSetSlotValues(11, ...)");
// The same signature does accept a slot name, so the checks above fail because of the slot
// argument and not because of the number of arguments.
static_assert(std::is_invocable<decltype(&squarePlaySound), int32_t, int32_t, SoundSlot>::value, "a slot name plays");

// Runs the test body with the working directory elsewhere, then goes back.
struct InDirectory {
    // The directory to return to, or "." when getcwd fails.
    std::string before;
    explicit InDirectory(const std::string& dir) {
        char buf[4096];
        before = getcwd(buf, sizeof buf) ? buf : ".";
        EXPECT_EQ(chdir(dir.c_str()), 0);
    }
    // Returning in the destructor restores the directory even when the test body stops early on a
    // failed ASSERT.
    ~InDirectory() { EXPECT_EQ(chdir(before.c_str()), 0); }
};

class SoundTest : public ::testing::Test {
protected:
    // Allegro starts only once, and defaults are restored so that every test begins from the same
    // settings.
    void SetUp() override {
        pkTestStartAllegro();
        settingsRestoreDefaults();
    }
    // Shutting down and resetting after each test frees the sound datafile and undoes changed
    // settings such as enablesoundeffects, even when a test stops early.
    void TearDown() override {
        soundShutdown();
        settingsRestoreDefaults();
    }
};

TEST_F(SoundTest, VolumeFallsOffOutsideTheScreenAndPanFollowsX) {
    const struct {
        int32_t volume, x, y, wantVolume, wantPan;
    } cases[] = {
        {255, 320, 240, 255, 127},       {255, 0, 240, 255, 0},      {255, 639, 240, 255, 255},
        {255, 639, 479, 255, 255},       {255, -320, 240, 128, 0},    // ten squares to the left: half
        {255, 639 + 320, 240, 128, 255}, {255, 320, -320, 128, 127},  // above the screen
        {255, 320, 479 + 320, 128, 127}, {255, -10, 240, 255, 0},     // less than a square off: no fall-off
        {119, -320, 240, 60, 0},                                      // 59.5 rounds up
        {255, -192, -256, 128, 0},                                    // 3-4-5 triangle: ten squares
        {255, -1000000, 5000000, 13, 0},                              // far away: the distance saturates
    };
    // Inside the 640x480 screen the volume stays whole. At 320 pixels (ten squares) outside, it
    // halves: 255 becomes 128 and 119 becomes 60. A point 192 to the left and 256 above is 320
    // away, so it halves too. Pan goes from 0 to 255 across x, stays at 0 or 255 past the edges,
    // and ignores y (127).
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        // Both outputs start at -1, so a path that leaves one of them unwritten fails the check.
        int32_t v = -1, p = -1;
        soundVolumeAndPan(c.volume, c.x, c.y, &v, &p);
        EXPECT_EQ(v, c.wantVolume);
        EXPECT_EQ(p, c.wantPan);
    }
}

TEST_F(SoundTest, DisabledEffectsLoadNothingAndReportPlayed) {
    // With this setting off, soundInit still succeeds but loads no datafile, and soundPlayAt
    // returns -1 instead of 0.
    enablesoundeffects = 0;
    EXPECT_EQ(soundInit(), XO_OK);
    EXPECT_EQ(soundDataFile, nullptr);
    EXPECT_EQ(soundPlayAt(SOUND_SUPER_POCKLET_NESTS, 10, 10), -1);
    soundStopAll();
}

TEST_F(SoundTest, SlotsTakeTheirSampleObjects) {
    ASSERT_EQ(soundInit(), XO_OK);
    ASSERT_NE(soundDataFile, nullptr);
    const struct {
        int slot, object;
    } map[] = {{0, 0},   {1, 1},   {2, 13},  {3, 2},   {4, 14},  {9, 7},   {10, 7},  {13, 8},  {20, 16},
               {21, 12}, {24, 15}, {27, 18}, {34, 24}, {35, 25}, {45, 35}, {46, 35}, {49, 38}, {51, 40}};
    for (const auto& m : map) {
        SCOPED_TRACE(m.slot);
        // Each slot points at the same sample data as its datafile object. Several slots share one
        // object: 9 and 10 share object 7, and 45 and 46 share object 35.
        EXPECT_EQ(soundEffectSlots[m.slot].sample, soundDataFile[m.object].dat);
    }
    // After a successful init, no slot is left without a sample.
    for (const SoundEffectSlot& s : soundEffectSlots) EXPECT_NE(s.sample, nullptr);
    // A slot one past the end, or below zero, must be built on purpose; such a slot plays nothing
    // and returns 0.
    EXPECT_EQ(soundPlayAt(SoundSlot{SOUND_SLOT_COUNT}, 0, 0), 0);
    EXPECT_EQ(soundPlayAt(SoundSlot{-1}, 0, 0), 0);
    // Shutdown clears the datafile pointer and the sample of every slot, so a later init starts
    // from nothing.
    soundShutdown();
    EXPECT_EQ(soundDataFile, nullptr);
    for (const SoundEffectSlot& s : soundEffectSlots) EXPECT_EQ(s.sample, nullptr);
}

// There is no soundInit here: slot values come straight from the settings table, so they can be
// read and written without loaded sound data.
TEST_F(SoundTest, SlotValuesAreTheSettings) {
    int32_t v, f, t;
    soundGetSlotValues(SOUND_CONTROL_PIPE_SWITCHES, &v, &f, &t);
    EXPECT_EQ(v, 59);
    EXPECT_EQ(f, 1300);
    EXPECT_EQ(t, 5);
    // The write lands in soundeffectsettings entry 13, the entry this slot reads from.
    soundSetSlotValues(SOUND_CONTROL_PIPE_SWITCHES, 10, 20, 30);
    EXPECT_EQ(soundeffectsettings[13].volume, 10);
    EXPECT_EQ(soundeffectsettings[13].frequency, 20);
    EXPECT_EQ(soundeffectsettings[13].third, 30);
}

// Writes a small sample file: the fixed header bytes, then eight bytes of sample data.
static void writeWav(const std::string& path) {
    FILE* f = std::fopen(path.c_str(), "wb");
    const unsigned char header[] = {'R', 'I', 'F', 'F', 44, 0, 0,   0,   'W', 'A',  'V',  'E', 'f', 'm',  't',
                                    ' ', 16,  0,   0,   0,  1, 0,   1,   0,   0x22, 0x56, 0,   0,   0x22, 0x56,
                                    0,   0,   1,   0,   8,  0, 'd', 'a', 't', 'a',  8,    0,   0,   0};
    std::fwrite(header, 1, sizeof header, f);
    const unsigned char data[8] = {128, 160, 200, 160, 128, 96, 60, 96};
    std::fwrite(data, 1, sizeof data, f);
    std::fclose(f);
}

// A datafile of the given object types ('S' sample, 'D' data) as datfiles/pksfx.dat.
static std::string soundDir(const std::string& kinds) {
    // Each character of kinds becomes one file oNNN.wav. All samples go into the datafile with one
    // dat call of type SAMP, and all data objects with a second call of type DATA.
    std::string dir = pkTestTempDir("sfx");
    pkTestRun("mkdir -p '" + dir + "/datfiles'");
    std::string samples, data;
    for (size_t i = 0; i < kinds.size(); ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "o%03u.wav", static_cast<unsigned>(i));
        writeWav(dir + "/" + name);
        (kinds[i] == 'S' ? samples : data) += " '" + dir + "/" + name + "'";
    }
    // Objects are kept in name order, so o000... stay in index order.
    std::string dat = " '" + dir + "/datfiles/pksfx.dat'";
    if (!samples.empty()) {
        EXPECT_EQ(pkTestRun("dat -a -t SAMP" + dat + samples), 0);
    }
    if (!data.empty()) {
        EXPECT_EQ(pkTestRun("dat -a -t DATA" + dat + data), 0);
    }
    return dir;
}

TEST_F(SoundTest, SoundDataOfTheWrongShapeFailsTheStage) {
    // One 'S' per expected sample gives the complete shape. wrongType keeps that count but turns
    // object 7, which backs slots 9 and 10, into a DATA object.
    std::string all(SOUND_SAMPLE_COUNT, 'S');
    std::string wrongType = all;
    wrongType[7] = 'D';
    const struct {
        const char* name;
        std::string kinds;
        xoError want;
    } cases[] = {
        {"too few samples", std::string(5, 'S'), AUDIO_ERR_SOUNDDATA},
        {"a data object among them", wrongType, AUDIO_ERR_SOUNDDATA},
        {"complete", all, XO_OK},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string dir = soundDir(c.kinds);
        {
            // soundInit finds datfiles/pksfx.dat from the working directory, so each case runs
            // inside its own directory. The inner braces return from it before the directory is
            // removed.
            InDirectory in(dir);
            EXPECT_EQ(soundInit(), c.want);
            soundShutdown();
            EXPECT_EQ(soundDataFile, nullptr);
        }
        pkTestRun("rm -rf '" + dir + "'");
    }
    // AUDIO_ERR_SOUNDDATA has a message of its own, different from the one given for an unknown
    // code.
    EXPECT_STRNE(xoGetErrorString(AUDIO_ERR_SOUNDDATA), xoGetErrorString(0x7FFFFFFF));
}

TEST_F(SoundTest, MissingSoundDataFailsWithTheLoadersCode) {
    std::string dir = pkTestTempDir("nosfx");
    {
        InDirectory in(dir);
        // The directory holds no datafile, so soundInit passes on the loader's negative code,
        // which need not be AUDIO_ERR_SOUNDDATA, and leaves no datafile loaded.
        EXPECT_LT(soundInit(), 0);
        EXPECT_EQ(soundDataFile, nullptr);
        soundShutdown();
    }
    pkTestRun("rm -rf '" + dir + "'");
}

// The settings file: order of keys, text-to-value rules, round trip, guards
// and files full of garbage.
#include <gtest/gtest.h>

#include <allegro.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <climits>

#include <sys/stat.h>
#include <unistd.h>

#include "shell/settings.h"
#include "tests/support/allegro_env.h"
#include "tests/support/file_bytes.h"

namespace {

// The raw bytes of every settings global, in table order.
std::string snapshot() {
    // Strings add only their text and a terminating NUL rather than their whole buffer, so bytes
    // left past the terminator never make two snapshots differ.
    std::string s;
    auto add = [&s](const void* p, size_t n) { s.append((const char*)p, n); };
// clang-format off
#define PK_SETTING_INT(sec, name, def, guard) add(&name, sizeof name);
// settings.def expands one of these macros per table row in table order, so the snapshot's layout
// follows the table exactly.
#define PK_SETTING_UNSIGNED(sec, name, def, guard) add(&name, sizeof name);
#define PK_SETTING_BYTE(sec, name, def, guard) add(&name, sizeof name);
#define PK_SETTING_WORD(sec, name, def, guard) add(&name, sizeof name);
#define PK_SETTING_BOOL(sec, name, def) add(&name, sizeof name);
#define PK_SETTING_HEX(sec, name, def, guard) add(&name, sizeof name);
// A string row appends its characters up to the terminator and then the NUL itself.
#define PK_SETTING_STRING(sec, name, room, def, guard) s += name; s += '\0';
#define PK_SETTING_COORD(sec, name, x, y, guard) add(&name, sizeof name);
#define PK_SETTING_ANIMPAIR(sec, name, count, delay, guard) add(&name, sizeof name);
#define PK_SETTING_UNSIGNEDLIST(sec, name, n, defs, guard) add(name, sizeof name);
// The sound-effect and tune rows have no per-row name; each covers its whole array in one block.
#define PK_SETTING_SOUNDEFFECTS(sec, guard) add(soundeffectsettings, sizeof soundeffectsettings);
#define PK_SETTING_TUNES(sec) add(tunesettings, sizeof tunesettings);
// clang-format on
#include "shell/settings.def"
#include "shell/settings_undef.inc"
    // settings_undef.inc comes after each expansion so that scramble can define the same macro
    // names again.
    return s;
}

// Puts every global to a value unlike its default.
void scramble() {
// clang-format off
#define PK_SETTING_INT(sec, name, def, guard) name = 12345;
// Each kind gets a value no default uses, so any key a load fails to restore shows up in the
// snapshot comparison.
#define PK_SETTING_UNSIGNED(sec, name, def, guard) name = 54321;
#define PK_SETTING_BYTE(sec, name, def, guard) name = 201;
#define PK_SETTING_WORD(sec, name, def, guard) name = 60001;
// 7 is deliberately not a value a bool key is written back as, so a reload must overwrite it.
#define PK_SETTING_BOOL(sec, name, def) name = 7;
#define PK_SETTING_HEX(sec, name, def, guard) name = 0x7777;
#define PK_SETTING_STRING(sec, name, room, def, guard) snprintf(name, sizeof name, "scrambled");
// Both halves are changed so a load that restores only one of them is caught.
#define PK_SETTING_COORD(sec, name, px, py, guard) name.x = 999; name.y = -999;
#define PK_SETTING_ANIMPAIR(sec, name, c, d, guard) name.count = 77; name.delay = 88;
#define PK_SETTING_UNSIGNEDLIST(sec, name, n, defs, guard) for (auto& v : name) v = 42;
// 0x5A fills every byte of every slot, padding included.
#define PK_SETTING_SOUNDEFFECTS(sec, guard) memset(soundeffectsettings, 0x5A, sizeof soundeffectsettings);
#define PK_SETTING_TUNES(sec) memset(tunesettings, 0x5A, sizeof tunesettings);
// clang-format on
#include "shell/settings.def"
#include "shell/settings_undef.inc"
}

void writeFile(const std::string& path, const std::string& text) {
    // Opened with trunc so a shorter text never keeps the tail of an earlier, longer one.
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f << text;
}

// One `key = value` line from a written file, together with the section it sits under.
struct KeyLine {
    std::string section, key, value;
};

// The keys of a written file in file order, with their sections.
std::vector<KeyLine> parseIni(const std::string& text) {
    // Only lines in the written form `key = value`, with a single space on each side of the equals
    // sign, are kept. Blank lines, '#' comments and lines without " = " are skipped.
    std::vector<KeyLine> keys;
    std::istringstream in(text);
    std::string line, section;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        if (line[0] == '[') {
            // A header without ']' makes find return npos, so the section becomes the rest of the
            // line.
            section = line.substr(1, line.find(']') - 1);
            continue;
        }
        size_t eq = line.find(" = ");
        if (eq == std::string::npos) continue;
        keys.push_back({section, line.substr(0, eq), line.substr(eq + 3)});
    }
    return keys;
}

class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        pkTestStartAllegro();
        dir = pkTestTempDir("settings");
        // Each test starts from the built-in values, because the settings are globals shared by
        // every test.
        settingsRestoreDefaults();
    }
    void TearDown() override {
        // Clears Allegro's override configuration so no file from this test stays attached for the
        // next one.
        override_config_file(nullptr);
        settingsRestoreDefaults();
    }
    // Loads an ini text over the defaults.
    void load(const std::string& text) {
        settingsRestoreDefaults();
        std::string path = dir + "/pocklets.ini";
        writeFile(path, text);
        ASSERT_GE(settingsLoadFile(path.c_str()), 0);
    }
    std::string dir;
};

// The counts below add up to 413. The 91 keys before AUDIO put AUDIO's first key at index 91, so
// the 52 sound-effect slots 000 to 051 take indices 92 to 143.
TEST_F(SettingsTest, DefaultsWrittenHold413KeysInSectionOrderAndReadBackIdentically) {
    const std::string defaults = snapshot();
    std::string path = dir + "/pocklets.ini";
    ASSERT_EQ(settingsSaveFile(path.c_str()), 0);
    std::string text = filebytes::readText(path);
    std::vector<KeyLine> keys = parseIni(text);
    ASSERT_EQ(keys.size(), 413u);
    EXPECT_EQ(keys[0].section, "");
    EXPECT_EQ(keys[0].key, "settingsname");

    // Sections appear once each, in this order, with these key counts.
    struct {
        const char* name;
        size_t count;
    } order[] = {
        {"", 1},
        {"GAMEPLAY", 9},
        {"PROGRAM", 5},
        {"CONSTRUCTIONSET", 12},
        {"FRONTEND", 46},
        {"DISPLAY", 18},
        {"AUDIO", 63},
        {"IO", 2},
        {"PLATFORM", 1},
        {"DEBUG", 2},
        {"GUI", 2},
        {"SPRITES", 87},
        {"COLOURINDICES", 94},
        {"COLOURRANGES", 44},
        {"SQUARES", 27},
    };
    // `at` walks every key in file order, so a section appearing twice or out of place fails at
    // the first misplaced key.
    size_t at = 0;
    for (const auto& s : order) {
        for (size_t i = 0; i < s.count; i++, at++) {
            ASSERT_LT(at, keys.size());
            EXPECT_EQ(keys[at].section, s.name) << "key " << keys[at].key;
        }
    }
    // The walk has to end exactly at the last key, so no key falls outside the listed sections.
    EXPECT_EQ(at, keys.size());

    // Per-slot keys are numbered in three digits.
    EXPECT_EQ(keys[92].key, "soundeffect000settings");
    EXPECT_EQ(keys[143].key, "soundeffect051settings");
    EXPECT_EQ(keys[144].key, "enablemusic");
    EXPECT_EQ(keys[147].key, "tune000settings");
    EXPECT_EQ(keys[153].key, "tune006settings");

    // Every byte is scrambled before reloading, so the equality below needs every key in the file
    // to be read back.
    scramble();
    ASSERT_NE(snapshot(), defaults);
    ASSERT_EQ(settingsLoadFile(path.c_str()), 0);
    EXPECT_EQ(snapshot(), defaults);

    // A second save of the reloaded values must match the first save byte for byte, which shows
    // the writer's output depends only on the values.
    std::string again = dir + "/again.ini";
    ASSERT_EQ(settingsSaveFile(again.c_str()), 0);
    EXPECT_EQ(filebytes::readText(again), text);
}

TEST_F(SettingsTest, WrittenFormsOfEachKind) {
    std::string path = dir + "/pocklets.ini";
    ASSERT_EQ(settingsSaveFile(path.c_str()), 0);
    std::vector<KeyLine> keys = parseIni(filebytes::readText(path));
    auto value = [&](const char* key) {
        for (const auto& k : keys)
            if (k.key == key) return k.value;
        return std::string("<missing>");
    };
    EXPECT_EQ(value("settingsname"), "Pocklets hardcoded default settings");
    // A true bool is held as -1 but written as 1.
    EXPECT_EQ(value("enablemusic"), "1");  // -1 in memory
    EXPECT_EQ(value("fastexit"), "0");
    // Pairs and lists put a space before every number, including the first.
    EXPECT_EQ(value("shadowoffset"), " 50 20");
    EXPECT_EQ(value("frontendboardmainpos"), " -153 10");
    // Hex keys are written in upper-case digits without a 0x prefix; 16D00 is the 16.16 form.
    EXPECT_EQ(value("gravity"), "3400");  // hexadecimal, no prefix
    EXPECT_EQ(value("curveinterplinelenghdivisor_quater"), "16D00");
    EXPECT_EQ(value("apdpockletwalk"), " 12 4");  // count, then delay
    EXPECT_EQ(value("apdcsetanimtestunready"), " 8 4");
    EXPECT_EQ(value("countersquare5numbersnumberys"), " 1 7 13 19 25");
    EXPECT_EQ(value("soundeffect012settings"), " 63 1200 5");
    // Tab-separated groups hold the loop start and end, the tempo minimum and maximum, and then 16
    // pitch-bend rates, in the field order the three-groups case reads back.
    EXPECT_EQ(value("tune002settings"), " 0 -1\t 36 175\t 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0");
    EXPECT_EQ(value("range_splitter_arrow_illuminated"), "160");
    EXPECT_EQ(value("guierrorfrontendcolourtitlebar"), "6");
    EXPECT_EQ(value("backupfileextension"), "bak");
}

TEST_F(SettingsTest, NegativeValuesSurviveTheRoundTrip) {
    gravity = -0x3400;
    // The most negative int32 checks that the hex writer and reader keep the sign bit through the
    // round trip.
    curveinterplinelenghdivisor_quater = (int32_t)0x80000000u;
    shadowoffset = {-7, -8};
    tunesettings[5].loopEnd = -1;
    leveltuneoverride = -1;
    // Taken before the save, so the reload has to reproduce the edited values rather than the
    // defaults.
    const std::string written = snapshot();
    std::string path = dir + "/pocklets.ini";
    ASSERT_EQ(settingsSaveFile(path.c_str()), 0);
    settingsRestoreDefaults();
    ASSERT_EQ(settingsLoadFile(path.c_str()), 0);
    EXPECT_EQ(gravity, -0x3400);
    EXPECT_EQ(curveinterplinelenghdivisor_quater, (int32_t)0x80000000u);
    EXPECT_EQ(snapshot(), written);
}

TEST_F(SettingsTest, MissingAndEmptyFilesGiveTheDefaults) {
    const std::string defaults = snapshot();
    // The missing file is read over scrambled values without load()'s restore, so settingsLoadFile
    // itself must bring the defaults back when there is no file.
    scramble();
    std::string missing = dir + "/nothing-here.ini";
    ASSERT_EQ(settingsLoadFile(missing.c_str()), 0);
    EXPECT_EQ(snapshot(), defaults);
    load("");
    EXPECT_EQ(snapshot(), defaults);
}

// One ini text and what it must give.
struct TextCase {
    const char* name;
    const char* ini;
    std::function<void()> check;
};

TEST_F(SettingsTest, IniTextToValue) {
    const std::string longText(400, 'q');
    // Note the contrast between these cases: an empty bool value keeps the default, while a
    // non-number int reads as 0. A word keeps the low 16 bits, so 65537 becomes 1, and a byte
    // keeps the low 8, so 300 becomes 44.
    const std::vector<TextCase> cases = {
        {"bool non-zero", "[AUDIO]\nenablemusic = 5\n", [] { EXPECT_EQ(enablemusic, -1); }},
        {"bool negative", "[AUDIO]\nenablemusic = -3\n", [] { EXPECT_EQ(enablemusic, -1); }},
        {"bool zero", "[AUDIO]\nenablemusic = 0\n", [] { EXPECT_EQ(enablemusic, 0); }},
        {"bool empty keeps default", "[AUDIO]\nenablemusic =\n", [] { EXPECT_EQ(enablemusic, -1); }},
        {"int not a number reads 0", "[DISPLAY]\niswindowed = abc\n", [] { EXPECT_EQ(iswindowed, 0); }},
        {"int hexadecimal prefix", "[DISPLAY]\niswindowed = 0x11\n", [] { EXPECT_EQ(iswindowed, 17); }},
        {"int unbounded here", "[DISPLAY]\nrenderingtype = 7\n", [] { EXPECT_EQ(renderingtype, 7); }},
        {"unsigned", "[GUI]\ntooltiptimetodisplay = 30\n", [] { EXPECT_EQ(tooltiptimetodisplay, 30u); }},
        {"word keeps low 16 bits", "[IO]\ncompressionschemetouseforsaving = 65537\n",
         [] { EXPECT_EQ(compressionschemetouseforsaving, 1); }},
        {"byte keeps low 8 bits", "[COLOURRANGES]\nrange_pipe_pci = 300\n", [] { EXPECT_EQ(range_pipe_pci, 44); }},
        {"hex without prefix", "[GAMEPLAY]\ngravity = 1A00\n", [] { EXPECT_EQ(gravity, 0x1A00); }},
        {"hex 16.16", "[SQUARES]\ncurveinterplinelenghdivisor_quater = 18000\n",
         [] { EXPECT_EQ(curveinterplinelenghdivisor_quater, 0x18000); }},
        {"coordinate pair", "[DISPLAY]\nshadowoffset = 3 -4\n",
         [] {
             EXPECT_EQ(shadowoffset.x, 3);
             EXPECT_EQ(shadowoffset.y, -4);
         }},
        {"coordinate single number", "[DISPLAY]\nshadowoffset = 12\n",
         [] {
             EXPECT_EQ(shadowoffset.x, 12);
             // A single number sets only x; y keeps its default of 20.
             EXPECT_EQ(shadowoffset.y, 20);
         }},
        {"coordinate hexadecimal", "[DISPLAY]\nshadowoffset = 0x10 0x20\n",
         [] {
             EXPECT_EQ(shadowoffset.x, 16);
             EXPECT_EQ(shadowoffset.y, 32);
         }},
        {"coordinate with tabs", "[DISPLAY]\nshadowoffset = \t7\t8\n",
         [] {
             EXPECT_EQ(shadowoffset.x, 7);
             EXPECT_EQ(shadowoffset.y, 8);
         }},
        {"coordinate garbage first", "[DISPLAY]\nshadowoffset = x 5\n",
         [] {
             // Parsing stops at the first bad token, so both halves keep their defaults of 50 and
             // 20, even though a good 5 follows.
             EXPECT_EQ(shadowoffset.x, 50);
             EXPECT_EQ(shadowoffset.y, 20);
         }},
        {"animation pair stored in reverse", "[SPRITES]\napdpockletwalk = 6 3\n",
         [] {
             EXPECT_EQ(apdpockletwalk.count, 6u);
             EXPECT_EQ(apdpockletwalk.delay, 3u);
         }},
        {"animation pair first only", "[SPRITES]\napdpockletwalk = 9\n",
         [] {
             EXPECT_EQ(apdpockletwalk.count, 9u);
             // The missing second number leaves the delay at its default of 4.
             EXPECT_EQ(apdpockletwalk.delay, 4u);
         }},
        {"list failure leaves rest at defaults", "[SQUARES]\ncountersquare4numbersnumberys = 2 x 9 9\n",
         [] {
             // Only the 2 before the bad token is taken; the later slots keep their defaults of
             // 13, 19 and 25, and the 9s after the `x` are ignored.
             const uint32_t want[4] = {2, 13, 19, 25};
             EXPECT_EQ(0, memcmp(countersquare4numbersnumberys, want, sizeof want));
         }},
        {"list in full", "[SQUARES]\ncountersquare3numbersnumberys = 3 4 5\n",
         [] {
             const uint32_t want[3] = {3, 4, 5};
             EXPECT_EQ(0, memcmp(countersquare3numbersnumberys, want, sizeof want));
         }},
        {"string cut to its room", nullptr, [] { EXPECT_EQ(strlen(settingsname), 255u); }},
        {"short string cut to its room", nullptr, [] { EXPECT_EQ(strlen(backupfileextension), 79u); }},
        {"empty string becomes empty", "settingsname =\n", [] { EXPECT_STREQ(settingsname, ""); }},
        {"sound-effect slot partly given", "[AUDIO]\nsoundeffect012settings = 10 20\n",
         [] {
             EXPECT_EQ(soundeffectsettings[12].volume, 10);
             EXPECT_EQ(soundeffectsettings[12].frequency, 20);
             // An omitted third field keeps the slot's default of 5.
             EXPECT_EQ(soundeffectsettings[12].third, 5);
         }},
        {"tune loop points only", "[AUDIO]\ntune003settings = 5 -1\n",
         [] {
             EXPECT_EQ(tunesettings[3].loopStart, 5);
             EXPECT_EQ(tunesettings[3].loopEnd, -1);
             // Tempo limits and pitch-bend rates that are not given keep the slot's defaults of
             // 65, 215 and zeros.
             EXPECT_EQ(tunesettings[3].tempoMin, 65u);
             EXPECT_EQ(tunesettings[3].tempoMax, 215u);
             for (int32_t r : tunesettings[3].pitchBendRates) EXPECT_EQ(r, 0);
         }},
        {"tune three groups", "[AUDIO]\ntune001settings = 1 2\t 3 4\t 5 6\n",
         [] {
             EXPECT_EQ(tunesettings[1].loopStart, 1);
             EXPECT_EQ(tunesettings[1].loopEnd, 2);
             EXPECT_EQ(tunesettings[1].tempoMin, 3u);
             EXPECT_EQ(tunesettings[1].tempoMax, 4u);
             EXPECT_EQ(tunesettings[1].pitchBendRates[0], 5);
             EXPECT_EQ(tunesettings[1].pitchBendRates[1], 6);
             EXPECT_EQ(tunesettings[1].pitchBendRates[2], 0);
             // Slot 0 is unchanged at 120, so the key writes only into its own slot.
             EXPECT_EQ(tunesettings[0].tempoMax, 120u);
         }},
        {"nameless key after a section is not it", "[GUI]\nsettingsname = other\n",
         [] { EXPECT_STREQ(settingsname, "Pocklets hardcoded default settings"); }},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::string ini;
        // The two null-ini cases differ only by name: the first targets settingsname, with room
        // for 255 characters, and the second targets backupfileextension, with room for 79.
        if (c.ini) ini = c.ini;
        else if (strcmp(c.name, "string cut to its room") == 0) ini = "settingsname = " + longText + "\n";
        else ini = "[IO]\nbackupfileextension = " + longText + "\n";
        load(ini);
        c.check();
    }
}

TEST_F(SettingsTest, ValidateRangesTheValuesOthersDivideByOrIndexWith) {
    load(
        "[IO]\ncompressionschemetouseforsaving = 2\nbackupfileextension = ../../etc/x\n"
        "[DISPLAY]\nwindowedmodesizemultiplier = 0\nrenderingtype = 7\n"
        "translucentshadowtranslucency = 300\n"
        "[AUDIO]\npitchbendrange = 0\nleveltuneoverride = 9\n"
        "[CONSTRUCTIONSET]\nnumundolevels = 0\ncarriedobjecttranslucency = 4000\n"
        "apdcsetanimtestready = 0 0\n"
        "[FRONTEND]\nfrontendboardnumbertouseboardplay = 5\n"
        "frontendboardnumbertouseboardhelpquit = 0\n"
        "[GAMEPLAY]\ntimedelaycapture = 0\n"
        "[SPRITES]\napdfightcloud = 0 7\n"
        "[COLOURINDICES]\nwhite = 256\nblack = -1\n");
    // Out-of-range values go three ways here: clamped to an end (300 becomes 255), raised to the
    // least allowed value (0 becomes 1), or replaced by a fixed value (board 5 becomes 1, board 0
    // becomes 4, black -1 becomes 4).
    settingsValidate();
    EXPECT_EQ(compressionschemetouseforsaving, 0);
    EXPECT_STREQ(backupfileextension, "bak");
    EXPECT_EQ(windowedmodesizemultiplier, 1);
    EXPECT_EQ(renderingtype, 7);  // not bounded here; the display settles it
    EXPECT_EQ(translucentshadowtranslucency, 255u);
    EXPECT_EQ(pitchbendrange, 1);
    EXPECT_EQ(leveltuneoverride, -1);
    EXPECT_EQ(numundolevels, 1u);
    EXPECT_EQ(carriedobjecttranslucency, 255u);
    // A 0 0 pair has both halves raised to 1, while in 0 7 only the count moves and the 7 stays.
    EXPECT_EQ(apdcsetanimtestready.count, 1u);
    EXPECT_EQ(apdcsetanimtestready.delay, 1u);
    EXPECT_EQ(apdfightcloud.count, 1u);
    EXPECT_EQ(apdfightcloud.delay, 7u);
    EXPECT_EQ(frontendboardnumbertouseboardplay, 1);
    EXPECT_EQ(frontendboardnumbertouseboardhelpquit, 4);
    EXPECT_EQ(timedelaycapture, 1);
    EXPECT_EQ(white, 1);
    EXPECT_EQ(black, 4);
}

TEST_F(SettingsTest, ValidateGuardsShiftCountsShadesCountdownsAndDivisors) {
    // Each case loads one key, validates, and reads the key back widened to int64_t so that signed
    // and unsigned kinds compare alike. For example, diagonalanimationthreshhold keeps 0 and 31
    // but turns 32 into 12, and a curve divisor below 0x10000 (1.0 in 16.16) returns to its
    // built-in value.
    struct Case {
        const char* ini;
        // Reads the value after validation; one callable per case, because the keys have different
        // types.
        std::function<int64_t()> value;
        int64_t want;
    } cases[] = {
        {"[SPRITES]\ndiagonalanimationthreshhold = 32\n", [] { return int64_t(diagonalanimationthreshhold); }, 12},
        {"[SPRITES]\ndiagonalanimationthreshhold = 31\n", [] { return int64_t(diagonalanimationthreshhold); }, 31},
        {"[SPRITES]\ndiagonalanimationthreshhold = 0\n", [] { return int64_t(diagonalanimationthreshhold); }, 0},
        {"[SQUARES]\nincubatorpixeldarknessfull = 8\n", [] { return int64_t(incubatorpixeldarknessfull); }, 1},
        {"[SQUARES]\nincubatorpixeldarknessfull = -1\n", [] { return int64_t(incubatorpixeldarknessfull); }, 1},
        {"[SQUARES]\nincubatorpixeldarknessempty = 300\n", [] { return int64_t(incubatorpixeldarknessempty); }, 7},
        {"[SQUARES]\nincubatorpixeldarknessempty = 0\n", [] { return int64_t(incubatorpixeldarknessempty); }, 0},
        {"[SQUARES]\nilluminationcountdownsplitter = 65536\n", [] { return int64_t(illuminationcountdownsplitter); },
         12},
        {"[SQUARES]\nilluminationcountdowndeadend = 65535\n", [] { return int64_t(illuminationcountdowndeadend); },
         65535},
        {"[SQUARES]\nilluminationcountdowninterchange = 4294967295\n",
         [] { return int64_t(illuminationcountdowninterchange); }, 8},
        {"[SQUARES]\nilluminationcountdownexittilesnumbers = 70000\n",
         [] { return int64_t(illuminationcountdownexittilesnumbers); }, 5},
        {"[GAMEPLAY]\nilluminationcountdownstatusdisplayvalue = 99999\n",
         [] { return int64_t(illuminationcountdownstatusdisplayvalue); }, 10},
        // A tooltip countdown of 0 is "not counting": 0 would show no tooltip at all.
        {"[GUI]\ntooltiptimetodisplay = 0\n", [] { return int64_t(tooltiptimetodisplay); }, 1},
        {"[GUI]\ntooltiptimetodisplay = 1\n", [] { return int64_t(tooltiptimetodisplay); }, 1},
        {"[GUI]\ntooltiptimetodisplay = 4294967295\n", [] { return int64_t(tooltiptimetodisplay); }, 4294967295},
        {"[SQUARES]\ncurveinterplinelenghdivisor_quater = 0\n",
         [] { return int64_t(curveinterplinelenghdivisor_quater); }, 0x16D00},
        {"[SQUARES]\ncurveinterplinelenghdivisor_orthgonalhalf = -5\n",
         [] { return int64_t(curveinterplinelenghdivisor_orthgonalhalf); }, 0x28000},
        {"[SQUARES]\ncurveinterplinelenghdivisor_diagonalhalf = FFFF\n",
         [] { return int64_t(curveinterplinelenghdivisor_diagonalhalf); }, 0x1C000},
        {"[SQUARES]\ncurveinterplinelenghdivisor_diagonalhalf = 10000\n",
         [] { return int64_t(curveinterplinelenghdivisor_diagonalhalf); }, 0x10000},
        // A sound slot's volume is Allegro's 0-255; a frequency that would
        // hold its voice for ever or play out of the sample is the slot's own.
        {"[AUDIO]\nsoundeffect012settings = 300 0 5\n", [] { return int64_t(soundeffectsettings[12].volume); }, 255},
        {"[AUDIO]\nsoundeffect012settings = -4 0 5\n", [] { return int64_t(soundeffectsettings[12].volume); }, 0},
        {"[AUDIO]\nsoundeffect012settings = 63 0 5\n", [] { return int64_t(soundeffectsettings[12].frequency); }, 1200},
        {"[AUDIO]\nsoundeffect012settings = 63 -1000 5\n", [] { return int64_t(soundeffectsettings[12].frequency); },
         1200},
        {"[AUDIO]\nsoundeffect012settings = 63 90000 5\n", [] { return int64_t(soundeffectsettings[12].frequency); },
         1200},
        {"[AUDIO]\nsoundeffect012settings = 63 1 5\n", [] { return int64_t(soundeffectsettings[12].frequency); }, 1},
        {"[AUDIO]\nsoundeffect051settings = 0 40000 5\n", [] { return int64_t(soundeffectsettings[51].frequency); },
         40000},
    };
    // Each load starts from the defaults, so one case's key never leaks into the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ini);
        load(c.ini);
        settingsValidate();
        // Countdowns keep their top value (65535) but take a fixed value past it. A sound volume
        // is clamped to 0 to 255, and a frequency of 0 or one that is too large or negative
        // returns to the slot's own 1200, while 1 and 40000 are kept.
        EXPECT_EQ(c.value(), c.want);
    }
}

TEST_F(SettingsTest, ValidateKeepsValuesInRange) {
    load(
        "[IO]\ncompressionschemetouseforsaving = 1\nbackupfileextension = old.bak\n"
        "[DISPLAY]\nwindowedmodesizemultiplier = 3\nrenderingtype = 2\n"
        "[AUDIO]\nleveltuneoverride = 6\npitchbendrange = 12\n"
        "[FRONTEND]\nfrontendboardnumbertouseboardplay = 4\n");
    // Every value loaded here is already in range, so validation must leave all bytes alone.
    const std::string before = snapshot();
    settingsValidate();
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(compressionschemetouseforsaving, 1);
    EXPECT_STREQ(backupfileextension, "old.bak");
    EXPECT_EQ(windowedmodesizemultiplier, 3);
    EXPECT_EQ(renderingtype, 2);
    EXPECT_EQ(leveltuneoverride, 6);
    EXPECT_EQ(pitchbendrange, 12);

    // Out of the folder, or a name that saves make their temporaries under.
    const char* unsafe[] = {"a/b", "..", "x..y", "/abs", "pksave", "lvg.pksave", "Lvg.PKSave"};
    for (const char* ext : unsafe) {
        SCOPED_TRACE(ext);
        load(std::string("[IO]\nbackupfileextension = ") + ext + "\n");
        settingsValidate();
        EXPECT_STREQ(backupfileextension, "bak");
    }
    // "pksave" in the middle or at the start is allowed; only the ending counts.
    for (const char* ext : {"pksave.bak", "oldpksave", "pkcopy"}) {
        SCOPED_TRACE(ext);
        load(std::string("[IO]\nbackupfileextension = ") + ext + "\n");
        settingsValidate();
        EXPECT_STREQ(backupfileextension, ext);
    }
}

TEST_F(SettingsTest, GarbageInEverySectionNeverBreaksLoading) {
    // Non-numbers, huge and negative numbers, over-long values, binary bytes.
    std::string path = dir + "/pocklets.ini";
    ASSERT_EQ(settingsSaveFile(path.c_str()), 0);
    std::vector<KeyLine> keys = parseIni(filebytes::readText(path));
    // The junk list is indexed by (n + round*3), so each round gives every key a different kind of
    // junk.
    const char* junk[] = {"zzz",         "99999999999999999999999",
                          "-2147483649", "-1",
                          "0x",          "- -",
                          "\t\t",        "1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22"};
    unsigned seed = 12345;
    for (int round = 0; round < 4; round++) {
        // "-" cannot be a real section, so the first key always starts a new section, and an
        // unsectioned key writes no header.
        std::string text, section = "-";
        size_t n = 0;
        for (const KeyLine& k : keys) {
            if (k.section != section) {
                section = k.section;
                if (!section.empty()) text += "[" + section + "]\n";
            }
            std::string v;
            if (round == 3)  // longer than every buffer, the file still under the size limit
                v = std::string(2000, "9x -"[n % 4]);
            else v = junk[(n + (size_t)round * 3) % (sizeof junk / sizeof junk[0])];
            text += k.key + " = " + v + "\n";
            n++;
        }
        // Noise the library's parser must live with.
        for (int i = 0; i < 200; i++) {
            // A fixed-seed congruential step, so the noise bytes are the same on every run and a
            // failure repeats.
            seed = seed * 1103515245u + 12345u;
            text += (char)((seed >> 16) & 0xFF);
            // At i = 0, 37, ..., 185, so six times in all, broken headers and bare equals signs
            // are inserted among the noise bytes.
            if (i % 37 == 0) text += "\n[\n=\n==\n[]]\n";
        }
        SCOPED_TRACE(round);
        load(text);
        // Checked before validation: the load alone must already keep strings within their
        // buffers.
        EXPECT_LT(strlen(settingsname), 256u);
        EXPECT_LT(strlen(backupfileextension), 80u);
        // After validation the keys that other code divides by or builds paths from must hold safe
        // values, whatever the file said.
        settingsValidate();
        EXPECT_GE(windowedmodesizemultiplier, 1);
        EXPECT_GE(apdpockletwalk.count, 1u);
        EXPECT_GE(apdpockletwalk.delay, 1u);
        EXPECT_EQ(strchr(backupfileextension, '/'), nullptr);
    }
}

// The guard in each key's row is what the validator does: the ends of the
// range stay, a value past either end takes what the row says.
TEST_F(SettingsTest, EveryGuardedKeyKeepsItsRangeAndTakesItsRowsFallback) {
    int32_t count = 0;
    // The table gives each key's kind, its storage pointer, its first default and its guard.
    const SettingEntry* entries = settingsEntries(&count);
    int guarded = 0;
    for (int32_t i = 0; i < count; ++i) {
        const SettingEntry& e = entries[i];
        const SettingGuard& g = e.guard;
        // Only the three modes with a numeric range are tested; other rows are skipped.
        if (g.mode != SETTING_GUARD_RANGE && g.mode != SETTING_GUARD_RANGE_ELSE && g.mode != SETTING_GUARD_CLAMP)
            continue;
        ++guarded;
        // The first number of the key: where it lives, what it holds, its default.
        int64_t least = INT32_MIN, most = INT32_MAX, def = e.def0;
        std::function<void(int64_t)> set;
        std::function<int64_t()> get;
        switch (e.kind) {
            case SETTING_INT:
            case SETTING_HEX:
            case SETTING_COORD:
                set = [&e](int64_t v) { *(int32_t*)e.var = (int32_t)v; };
                get = [&e] { return int64_t(*(int32_t*)e.var); };
                break;
            case SETTING_UNSIGNED:
                // A default stored in a smaller or unsigned type is cast first so it compares
                // equal to what get() returns.
                least = 0, most = UINT32_MAX, def = (uint32_t)e.def0;
                set = [&e](int64_t v) { *(uint32_t*)e.var = (uint32_t)v; };
                get = [&e] { return int64_t(*(uint32_t*)e.var); };
                break;
            case SETTING_BYTE:
                least = 0, most = 0xFF, def = (uint8_t)e.def0;
                set = [&e](int64_t v) { *(uint8_t*)e.var = (uint8_t)v; };
                get = [&e] { return int64_t(*(uint8_t*)e.var); };
                break;
            case SETTING_WORD:
                least = 0, most = 0xFFFF, def = (uint16_t)e.def0;
                set = [&e](int64_t v) { *(uint16_t*)e.var = (uint16_t)v; };
                get = [&e] { return int64_t(*(uint16_t*)e.var); };
                break;
            case SETTING_ANIMPAIR:
                // For a pair, only the count is tested; `def` stays as e.def0.
                least = 0, most = UINT32_MAX;
                set = [&e](int64_t v) { ((SettingAnimPair*)e.var)->count = (uint32_t)v; };
                get = [&e] { return int64_t(((SettingAnimPair*)e.var)->count); };
                break;
            case SETTING_UNSIGNEDLIST:
                // A list's guard is checked on its first element, against that element's default.
                least = 0, most = UINT32_MAX, def = e.defList[0];
                set = [&e](int64_t v) { *(uint32_t*)e.var = (uint32_t)v; };
                get = [&e] { return int64_t(*(uint32_t*)e.var); };
                break;
            case SETTING_SOUNDEFFECTS:  // the guard is the frequency's; slot 0's stands for all
                // Restoring first makes slot 0's frequency the built-in value before it is read as
                // the default.
                settingsRestoreDefaults();
                def = soundeffectsettings[0].frequency;
                set = [](int64_t v) { soundeffectsettings[0].frequency = (int32_t)v; };
                get = [] { return int64_t(soundeffectsettings[0].frequency); };
                break;
            // A guarded row of any other kind is a table error, so it fails at once instead of
            // being skipped.
            default: ADD_FAILURE() << e.key << ": a guard on a kind without numbers"; continue;
        }
        // One step past each end, next to the end itself.
        const int64_t outside[2] = {g.lo - 1, g.hi + 1};
        const int64_t nearest[2] = {g.lo, g.hi};
        for (int side = 0; side < 2; ++side) {
            SCOPED_TRACE(std::string(e.key) + (side ? " above" : " below"));
            // Defaults are restored before each write so the other side's value cannot carry over.
            settingsRestoreDefaults();
            set(nearest[side]);
            settingsValidate();
            // Both ends of a range must survive validation unchanged.
            EXPECT_EQ(get(), nearest[side]) << "the end of the range is the player's own";
            // A value one past the end that the storage type cannot hold is skipped. For example,
            // a byte guarded from 0 has no -1 to try.
            if (outside[side] < least || outside[side] > most) continue;
            settingsRestoreDefaults();
            set(outside[side]);
            settingsValidate();
            // RANGE returns to the default, RANGE_ELSE takes the row's own fallback, and CLAMP
            // moves to the nearer end.
            const int64_t want = g.mode == SETTING_GUARD_RANGE        ? def
                                 : g.mode == SETTING_GUARD_RANGE_ELSE ? g.fallback
                                                                      : nearest[side];
            EXPECT_EQ(get(), want);
        }
    }
    // Expects more than 250 guarded rows, so a table that drops most of its guards fails.
    EXPECT_GT(guarded, 250) << "positions, colours, counts, countdowns and the rest";
    settingsRestoreDefaults();
}

// A refused frame count names the setting when the file changed it, and the
// datafile's picture when every count cut from the picture is built in.
TEST_F(SettingsTest, FrameCountRefusalsBlameTheChangedSettingOrThePicture) {
    xoInitErrors();
    // The four phases are checked together; the datafile name and picture text are only used in
    // the messages.
    const SettingAnimPair* phases[4] = {&apdpockletexplodedbeingblownup, &apdpockletexplodedcovering,
                                        &apdpockletexplodedwaitingtodisintegrate, &apdpockletexplodeddisintegrating};
    struct Case {
        std::function<void()> change;
        xoError result;
        const char* named;
    } cases[] = {
        {[] {}, SETTINGS_ERR_FRAME_PICTURE, "\"data/x.dat\" is damaged: its picture object 51 (a blast)"},
        {[] {}, SETTINGS_ERR_FRAME_PICTURE, "\"apdpockletexplodeddisintegrating\" in section [SPRITES]"},
        // A smaller count that the file changed is the one at fault, not the larger built-in one.
        {[] { apdpockletexplodedcovering.count = 3; }, SETTINGS_ERR_FRAME_COUNT,
         "The setting \"apdpockletexplodedcovering\" in section [SPRITES] of \"pocklets.ini\" asks for 3 "},
        {[] { apdpockletexplodedcovering.delay = 9; }, SETTINGS_ERR_FRAME_PICTURE, "is damaged"},
    };
    // Every case restarts from the defaults, so only its own change differs. With everything at
    // built-in values the refusal blames the picture; a changed count of 3 is blamed on the
    // setting by name, while a changed delay alone still blames the picture.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.named);
        settingsRestoreDefaults();
        c.change();
        // The return code selects the category, and the registered message is checked for the
        // expected wording.
        const xoError r = settingsRefuseFrameCounts(phases, 4, "data/x.dat", "object 51 (a blast)");
        EXPECT_EQ(r, c.result);
        EXPECT_NE(std::string(xoGetErrorString(r)).find(c.named), std::string::npos) << xoGetErrorString(r);
    }
    xoShutdownErrors();
}

// A size the memory cannot hold names its setting, its value and its
// built-in value.
TEST_F(SettingsTest, AnAllocationRefusalNamesTheSetting) {
    xoInitErrors();
    numundolevels = 4000000000u;
    // The message must carry the key with its section, the refused value 4000000000, and the
    // built-in value (128) in parentheses.
    const xoError r = settingsRefuseMemory(&numundolevels);
    EXPECT_EQ(r, SETTINGS_ERR_MEMORY);
    const std::string text = xoGetErrorString(r);
    for (const char* part : {"\"numundolevels\" in section [CONSTRUCTIONSET]", "4000000000", "(128)"})
        EXPECT_NE(text.find(part), std::string::npos) << text;
    xoShutdownErrors();
}

// The settings file beside the executable keeps the whole folder path, as
// long as the system allows; a path that does not fit is refused.
TEST(SettingsPath, TheFileBesideTheExecutableKeepsTheWholePath) {
    // Folders longer than 260 and 1024 characters must still be kept whole.
    const std::string deep = "/" + std::string(300, 'd') + "/" + std::string(900, 'e') + "/";
    // 1 + (PATH_MAX - 15) + 1 + 12 adds up to PATH_MAX - 1 characters, which fills the buffer
    // exactly with its NUL. Adding "x/" makes it PATH_MAX + 1, which is refused.
    const std::string longest =
        "/" + std::string(PATH_MAX - 1 - 1 - 12 - 1, 'f') + "/";  // + "pocklets.ini" = PATH_MAX - 1
    struct Case {
        std::string exe;
        xoError result;
        std::string path;
    } cases[] = {
        {"/games/pocklets/pocklets", XO_OK, "/games/pocklets/pocklets.ini"},
        {deep + "pocklets", XO_OK, deep + "pocklets.ini"},  // past 260 and past the library's 1024
        {longest + "p", XO_OK, longest + "pocklets.ini"},
        {longest + "x/p", SETTINGS_ERR_PATH_TOO_LONG, ""},
        {"pocklets", XO_OK, "pocklets.ini"},
    };
    for (const Case& c : cases) {
        // A refused path must leave the output string untouched.
        std::string path = "unchanged";
        // The executable's own file name is replaced by pocklets.ini in the same folder; a bare
        // name gives a bare pocklets.ini.
        EXPECT_EQ(settingsFilePathFor(c.exe, &path), c.result) << c.exe.size();
        EXPECT_EQ(path, c.result == XO_OK ? c.path : "unchanged") << c.exe.size();
    }
}

// A file far larger than any real settings file, or something that is not a
// file at all, is refused at once with a message, and the defaults stand.
TEST_F(SettingsTest, OversizedOrNonFileSettingsAreRefused) {
    xoInitErrors();
    std::string path = dir + "/pocklets.ini";
    {
        std::ofstream f(path, std::ios::binary);
        f << "[DISPLAY]\nwindowedmodesizemultiplier = 3\n";
        std::string filler(4096, ';');
        filler.back() = '\n';
        // The filler is written (MAX/4096 + 1) times at 4096 bytes each after the key line, so the
        // file is always larger than SETTINGS_FILE_MAX_BYTES.
        for (long n = 0; n <= SETTINGS_FILE_MAX_BYTES / 4096; ++n) f << filler;
    }
    // The cases run in order and each builds on the last: the truncate shrinks the big file, the
    // folder replaces the file, and the link replaces the folder.
    struct Case {
        const char* what;
        std::function<void()> make;
        xoError result;
    } cases[] = {
        {"over 1 MB", [] {}, SETTINGS_ERR_FILE_TOO_LARGE},
        {"just under 1 MB", [&] { ASSERT_EQ(truncate(path.c_str(), SETTINGS_FILE_MAX_BYTES), 0); }, XO_OK},
        {"a folder",
         [&] {
             std::remove(path.c_str());
             ASSERT_EQ(mkdir(path.c_str(), 0700), 0);
         },
         SETTINGS_ERR_NOT_A_FILE},
        {"an endless device",
         [&] {
             rmdir(path.c_str());
             // The link leads to an endless device, which is refused as not a file rather than
             // read.
             ASSERT_EQ(symlink("/dev/zero", path.c_str()), 0);
         },
         SETTINGS_ERR_NOT_A_FILE},
        {"missing", [&] { std::remove(path.c_str()); }, XO_OK},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.make();
        settingsRestoreDefaults();
        EXPECT_EQ(settingsLoadFile(path.c_str()), c.result);
        // Only the case that loads must see 3; every refused or missing file leaves the default of
        // 1.
        EXPECT_EQ(windowedmodesizemultiplier, std::string(c.what) == "just under 1 MB" ? 3 : 1);
        if (c.result < 0) {
            // A refusal needs its own registered message, not the error table's fallback text.
            EXPECT_EQ(std::string(xoGetErrorString(c.result)).find("Unknown error"), std::string::npos)
                << xoGetErrorString(c.result);
        }
        // Cleared inside the loop because each case loads again.
        override_config_file(nullptr);
    }
    xoShutdownErrors();
}

// Positions, speeds and waits far off the screen would overflow the drawing
// sums (and crash the library's clipping): they take their built-in values.
TEST_F(SettingsTest, PositionsSpeedsAndWaitsStayNearTheScreen) {
    // Both int32 limits, a value that does not fit in int32, and one step past ±4096.
    const char* values[] = {"2147483647", "-2147483648", "99999999999", "4097", "-4097"};
    for (const char* v : values) {
        SCOPED_TRACE(v);
        std::string V = v;
        load("[FRONTEND]\nfrontendpolecentrex = " + V + "\nfrontendboardspeed = " + V +
             "\nfrontendboardtimetowaitfornextboardtomoveup = " + V + "\nfrontendboardplaypos = " + V + " " + V +
             "\nfrontendsuperfowlchargesequencechargespeed = " + V + "\n[SPRITES]\noffsetpockletmovel = " + V +
             " 3\n[SQUARES]\ncountersquare3numbersnumberys = 1 " + V + " 25\ncountersquarenumberx = " + V + "\n");
        settingsValidate();
        // Every value past ±4096 takes its key's built-in value: pole centre 337, speeds 16, the
        // wait 9, and the pair (-96, 115).
        EXPECT_EQ(frontendpolecentrex, 337);
        EXPECT_EQ(frontendboardspeed, 16);
        EXPECT_EQ(frontendboardtimetowaitfornextboardtomoveup, 9);
        EXPECT_EQ(frontendboardplaypos.x, -96);
        EXPECT_EQ(frontendboardplaypos.y, 115);
        EXPECT_EQ(frontendsuperfowlchargesequencechargespeed, 16);
        EXPECT_EQ(offsetpockletmovel.x, 7);
        // The guard acts on each half of a pair separately, so the valid 3 stays.
        EXPECT_EQ(offsetpockletmovel.y, 3) << "the other half of the pair stays as read";
        EXPECT_EQ(countersquare3numbersnumberys[0], 1u);
        // In a list only the bad element is replaced by its built-in value (13); its neighbours
        // are kept.
        EXPECT_EQ(countersquare3numbersnumberys[1], 13u);
        EXPECT_EQ(countersquare3numbersnumberys[2], 25u);
        EXPECT_EQ(countersquarenumberx, 4);
    }
    // Values at the limit are the player's own.
    load("[FRONTEND]\nfrontendboardplaypos = -4096 4096\nfrontendboardspeed = 4096\n");
    settingsValidate();
    EXPECT_EQ(frontendboardplaypos.x, -4096);
    EXPECT_EQ(frontendboardplaypos.y, 4096);
    EXPECT_EQ(frontendboardspeed, 4096);
    // A speed of 0 would leave the menu boards standing for ever.
    load("[FRONTEND]\nfrontendboardspeed = 0\n");
    settingsValidate();
    EXPECT_EQ(frontendboardspeed, 16);
}

}  // namespace

// The game folder's pocklets.ini holds every key of the table at its
// built-in value: without its comment lines it is what the table writes,
// and read back it changes nothing.
TEST(ShippedSettingsFile, HoldsEveryKeyAtItsBuiltInValue) {
    pkTestStartAllegro();
    const std::string shipped = pkTestGameDir() + "/pocklets.ini";
    // Read from the game folder, so this test needs the shipped file present; an empty text counts
    // as missing.
    std::string text = filebytes::readText(shipped);
    ASSERT_FALSE(text.empty()) << shipped << " is missing";
    std::string dir = pkTestTempDir("shipped_ini");
    std::string plain = dir + "/plain.ini", again = dir + "/again.ini";
    settingsRestoreDefaults();
    ASSERT_EQ(settingsSaveFile(plain.c_str()), XO_OK);
    std::istringstream lines(text);
    std::string keys;
    int comments = 0;
    for (std::string line; std::getline(lines, line);) {
        // Only lines starting with '#' are dropped; every other line must match the fresh save
        // line for line.
        if (!line.empty() && line[0] == '#') {
            ++comments;
            continue;
        }
        keys += line + "\n";
    }
    EXPECT_GT(comments, 0);
    EXPECT_EQ(keys, filebytes::readText(plain));
    EXPECT_NE(keys.find("tune006settings = "), std::string::npos);
    // Each guard is told in words from its row, after the comment's first part.
    const char* told[] = {
        "# edits; 1 or more, 0 is 1; how many edits can be undone\nnumundolevels = ",
        "# pixels; -4096 to 4096, else 337; x of the title boards' pole centre\nfrontendpolecentrex = ",
        "# picture; 1-4, else 2; board picture of the editor and settings board\n",
        "# game steps; 1 or more, else 1; how long an egg takes to enter a delay square\n",
        "# semitones; 1-255, 0 is 1; pitch-bend range",
        "# hex, 16.16; 1.0 or more, else built-in; how far the tangents",
        "# text, up to 79 chars; no \"/\" or \"..\", not ending in \"pksave\", else \"bak\"; extension of "
        "backup files\n",
        "# pixels; 0-4096 each, else built-in; rows of a counter square's 3 numbers\n",
        "# game steps; any; how long two fowl fight\n",
    };
    for (const char* t : told) EXPECT_NE(text.find(t), std::string::npos) << t;
    EXPECT_NE(keys.find("soundeffect051settings = "), std::string::npos);
    // Loading the shipped file and saving again must give the defaults' file, so no shipped value
    // differs from the built-in one.
    ASSERT_EQ(settingsLoadFile(shipped.c_str()), XO_OK);
    ASSERT_EQ(settingsSaveFile(again.c_str()), XO_OK);
    EXPECT_EQ(filebytes::readText(again), filebytes::readText(plain));
    override_config_file(nullptr);
    settingsRestoreDefaults();
    pkTestRun("rm -rf '" + dir + "'");
}

// The settings globals with their defaults, and the table that reads and
// writes them in file order.
#include "shell/settings.h"

#include <allegro.h>
#include <cstdio>
#include <climits>
#include <cstring>
#include <string>

#include <sys/stat.h>

#include "platform/executable_path.h"
#include "shell/settings_access.h"

#define PK_UNPAREN(...) __VA_ARGS__

// clang-format off
#define PK_SETTING_INT(sec, name, def) int32_t name = (def);
#define PK_SETTING_UNSIGNED(sec, name, def) uint32_t name = (def);
#define PK_SETTING_BYTE(sec, name, def) uint8_t name = (def);
#define PK_SETTING_WORD(sec, name, def) uint16_t name = (def);
#define PK_SETTING_BOOL(sec, name, def) int32_t name = (def);
#define PK_SETTING_HEX(sec, name, def) int32_t name = (def);
#define PK_SETTING_STRING(sec, name, room, def) char name[room] = def;
#define PK_SETTING_COORD(sec, name, x, y) xoVec name = {x, y};
#define PK_SETTING_ANIMPAIR(sec, name, count, delay) SettingAnimPair name = {delay, count};
#define PK_SETTING_UNSIGNEDLIST(sec, name, n, defs) uint32_t name[n] = {PK_UNPAREN defs};
#define PK_SETTING_SOUNDEFFECTS(sec)
#define PK_SETTING_TUNES(sec)
// clang-format on
#include "shell/settings.def"
#include "shell/settings_undef.inc"

// Built-in values of the sound-effect slots: volume, frequency, third.
static constexpr SettingSoundEffect soundEffectDefaults[SETTINGS_SOUNDEFFECT_COUNT] = {
    {255, 1000, 1}, {255, 1000, 1}, {255, 1000, 1}, {255, 1000, 1},  // 0-3
    {255, 1000, 1}, {255, 1000, 1}, {255, 1000, 1}, {255, 1000, 1},  // 4-7
    {255, 1000, 1}, {255, 1000, 1}, {255, 900, 1},  {119, 1000, 1},  // 8-11
    {63, 1200, 5},  {59, 1300, 5},  {255, 1000, 1}, {255, 1000, 5},  // 12-15
    {111, 1000, 5}, {111, 900, 5},  {111, 900, 5},  {255, 1000, 2},  // 16-19
    {255, 1000, 2}, {255, 1500, 2}, {255, 1000, 1}, {255, 1100, 1},  // 20-23
    {255, 900, 1},  {191, 1000, 1}, {127, 1075, 1}, {127, 925, 1},   // 24-27
    {127, 1000, 1}, {191, 1000, 1}, {191, 1000, 1}, {255, 1000, 1},  // 28-31
    {127, 1000, 1}, {255, 1050, 1}, {191, 950, 1},  {191, 1000, 1},  // 32-35
    {191, 1000, 1}, {191, 1000, 1}, {191, 1000, 1}, {255, 1000, 1},  // 36-39
    {255, 1000, 1}, {255, 1000, 1}, {255, 1000, 1}, {255, 1000, 1},  // 40-43
    {255, 1000, 1}, {255, 1000, 1}, {255, 950, 1},  {255, 1000, 1},  // 44-47
    {255, 1000, 1}, {191, 1000, 1}, {255, 1000, 1}, {255, 1000, 1},  // 48-51
};

// Built-in values of the tunes: loop 0 to the end, no channel bent.
static constexpr SettingTune tuneDefaults[SETTINGS_TUNE_COUNT] = {
    {0, -1, 120, 120, {0}}, {0, -1, 70, 420, {0}},  {0, -1, 36, 175, {0}},  {0, -1, 65, 215, {0}},
    {0, -1, 70, 180, {0}},  {0, -1, 110, 250, {0}}, {0, -1, 130, 210, {0}},
};

SettingSoundEffect soundeffectsettings[SETTINGS_SOUNDEFFECT_COUNT] = {
#define PK_SFX4(a, b, c, d) \
    soundEffectDefaults[a], soundEffectDefaults[b], soundEffectDefaults[c], soundEffectDefaults[d]
    PK_SFX4(0, 1, 2, 3),     PK_SFX4(4, 5, 6, 7),     PK_SFX4(8, 9, 10, 11),   PK_SFX4(12, 13, 14, 15),
    PK_SFX4(16, 17, 18, 19), PK_SFX4(20, 21, 22, 23), PK_SFX4(24, 25, 26, 27), PK_SFX4(28, 29, 30, 31),
    PK_SFX4(32, 33, 34, 35), PK_SFX4(36, 37, 38, 39), PK_SFX4(40, 41, 42, 43), PK_SFX4(44, 45, 46, 47),
    PK_SFX4(48, 49, 50, 51),
#undef PK_SFX4
};

SettingTune tunesettings[SETTINGS_TUNE_COUNT] = {
    tuneDefaults[0], tuneDefaults[1], tuneDefaults[2], tuneDefaults[3],
    tuneDefaults[4], tuneDefaults[5], tuneDefaults[6],
};

// Table kinds beyond SettingKind: the two families of per-slot keys.
enum { SETTING_SOUNDEFFECTS = 100, SETTING_TUNES };

// One line of the table: where a key lives and its defaults.
struct SettingEntry {
    const char* section;
    const char* key;
    int32_t kind;
    void* var;
    int32_t size;        // string room or list length
    int32_t def0, def1;  // single default; pairs in file order
    const char* defText;
    const uint32_t* defList;
};

// The defaults of the list keys, kept apart from their live copies.
#define PK_NONE(...)
// clang-format off
#define PK_SETTING_INT PK_NONE
#define PK_SETTING_UNSIGNED PK_NONE
#define PK_SETTING_BYTE PK_NONE
#define PK_SETTING_WORD PK_NONE
#define PK_SETTING_BOOL PK_NONE
#define PK_SETTING_HEX PK_NONE
#define PK_SETTING_STRING PK_NONE
#define PK_SETTING_COORD PK_NONE
#define PK_SETTING_ANIMPAIR PK_NONE
#define PK_SETTING_SOUNDEFFECTS PK_NONE
#define PK_SETTING_TUNES PK_NONE
#define PK_SETTING_UNSIGNEDLIST(sec, name, n, defs) static const uint32_t name##Defaults[n] = {PK_UNPAREN defs};
// clang-format on
#include "shell/settings.def"
#include "shell/settings_undef.inc"

// clang-format off
#define PK_SETTING_INT(sec, name, def) {sec, #name, SETTING_INT, &name, 0, (int32_t)(def), 0, nullptr, nullptr},
#define PK_SETTING_UNSIGNED(sec, name, def) \
    {sec, #name, SETTING_UNSIGNED, &name, 0, (int32_t)(def), 0, nullptr, nullptr},
#define PK_SETTING_BYTE(sec, name, def) {sec, #name, SETTING_BYTE, &name, 0, (def), 0, nullptr, nullptr},
#define PK_SETTING_WORD(sec, name, def) {sec, #name, SETTING_WORD, &name, 0, (def), 0, nullptr, nullptr},
#define PK_SETTING_BOOL(sec, name, def) {sec, #name, SETTING_BOOL, &name, 0, (def), 0, nullptr, nullptr},
#define PK_SETTING_HEX(sec, name, def) {sec, #name, SETTING_HEX, &name, 0, (int32_t)(def), 0, nullptr, nullptr},
#define PK_SETTING_STRING(sec, name, room, def) {sec, #name, SETTING_STRING, name, room, 0, 0, def, nullptr},
#define PK_SETTING_COORD(sec, name, x, y) {sec, #name, SETTING_COORD, &name, 2, x, y, nullptr, nullptr},
#define PK_SETTING_ANIMPAIR(sec, name, count, delay) \
    {sec, #name, SETTING_ANIMPAIR, &name, 2, count, delay, nullptr, nullptr},
#define PK_SETTING_UNSIGNEDLIST(sec, name, n, defs) \
    {sec, #name, SETTING_UNSIGNEDLIST, name, n, 0, 0, nullptr, name##Defaults},
#define PK_SETTING_SOUNDEFFECTS(sec) \
    {sec,                            \
     "soundeffect%03usettings",      \
     SETTING_SOUNDEFFECTS,           \
     soundeffectsettings,            \
     SETTINGS_SOUNDEFFECT_COUNT,     \
     0,                              \
     0,                              \
     nullptr,                        \
     nullptr},
#define PK_SETTING_TUNES(sec) \
    {sec, "tune%03usettings", SETTING_TUNES, tunesettings, SETTINGS_TUNE_COUNT, 0, 0, nullptr, nullptr},
// clang-format on

static const SettingEntry settingsTable[] = {
#include "shell/settings.def"
};

#include "shell/settings_undef.inc"

static const int settingsTableSize = (int)(sizeof settingsTable / sizeof settingsTable[0]);

static void settingsTransferSoundEffects(const SettingEntry* e, int32_t dir) {
    char key[40];
    for (int i = 0; i < SETTINGS_SOUNDEFFECT_COUNT; i++) {
        const SettingSoundEffect& d = soundEffectDefaults[i];
        SettingSoundEffect& s = soundeffectsettings[i];
        int32_t v[3] = {s.volume, s.frequency, s.third};
        const int32_t defs[3] = {d.volume, d.frequency, d.third};
        snprintf(key, sizeof key, "soundeffect%03usettings", (unsigned)i);
        cfgEntryIntList(v, 3, e->section, key, defs, dir);
        s.volume = v[0];
        s.frequency = v[1];
        s.third = v[2];
    }
}

static void settingsTransferTunes(const SettingEntry* e, int32_t dir) {
    char key[40];
    char text[SETTINGS_LIST_TEXT];
    for (int t = 0; t < SETTINGS_TUNE_COUNT; t++) {
        const SettingTune& d = tuneDefaults[t];
        SettingTune& s = tunesettings[t];
        int32_t loop[2] = {s.loopStart, s.loopEnd};
        const int32_t loopDefs[2] = {d.loopStart, d.loopEnd};
        uint32_t tempo[2] = {s.tempoMin, s.tempoMax};
        const uint32_t tempoDefs[2] = {d.tempoMin, d.tempoMax};
        snprintf(key, sizeof key, "tune%03usettings", (unsigned)t);
        if (dir == SETTINGS_READ) cfgReadRaw(text, sizeof text, e->section, key);
        else text[0] = 0;
        CfgCursor c = {text, (int32_t)sizeof text};
        cfgListInt(&c, loop, 2, loopDefs, dir);
        if (dir != SETTINGS_READ) cfgAppendTab(&c);
        cfgListUnsigned(&c, tempo, 2, tempoDefs, dir);
        if (dir != SETTINGS_READ) cfgAppendTab(&c);
        cfgListInt(&c, s.pitchBendRates, SETTINGS_TUNE_CHANNELS, d.pitchBendRates, dir);
        if (dir != SETTINGS_READ) set_config_string(e->section, key, text);
        s.loopStart = loop[0];
        s.loopEnd = loop[1];
        s.tempoMin = tempo[0];
        s.tempoMax = tempo[1];
    }
}

static void settingsTransferEntry(const SettingEntry* e, int32_t dir) {
    switch (e->kind) {
        case SETTING_INT: cfgEntryInt((int32_t*)e->var, e->section, e->key, e->def0, dir); break;
        case SETTING_UNSIGNED: cfgEntryUnsigned((uint32_t*)e->var, e->section, e->key, (uint32_t)e->def0, dir); break;
        case SETTING_BYTE: cfgEntryByte((uint8_t*)e->var, e->section, e->key, (uint8_t)e->def0, dir); break;
        case SETTING_WORD: cfgEntryWord((uint16_t*)e->var, e->section, e->key, (uint16_t)e->def0, dir); break;
        case SETTING_BOOL: cfgEntryBool((int32_t*)e->var, e->section, e->key, e->def0, dir); break;
        case SETTING_HEX: cfgEntryHex((int32_t*)e->var, e->section, e->key, e->def0, dir); break;
        case SETTING_STRING: cfgEntryString((char*)e->var, e->size, e->section, e->key, e->defText, dir); break;
        case SETTING_COORD: cfgEntryCoord((xoVec*)e->var, e->section, e->key, e->def0, e->def1, dir); break;
        case SETTING_ANIMPAIR:
            cfgEntryAnimPair((SettingAnimPair*)e->var, e->section, e->key, (uint32_t)e->def0, (uint32_t)e->def1, dir);
            break;
        case SETTING_UNSIGNEDLIST:
            cfgEntryUnsignedList((uint32_t*)e->var, e->size, e->section, e->key, e->defList, dir);
            break;
        case SETTING_SOUNDEFFECTS: settingsTransferSoundEffects(e, dir); break;
        case SETTING_TUNES: settingsTransferTunes(e, dir); break;
    }
}

static bool settingsSectionIs(const SettingEntry* e, const char* name) {
    return e->section && strcmp(e->section, name) == 0;
}

// Every entry of the given sections, in table order.
static void settingsTransferSections(int32_t dir, const char* const* sections, int count) {
    for (int s = 0; s < count; s++)
        for (int i = 0; i < settingsTableSize; i++)
            if (settingsSectionIs(&settingsTable[i], sections[s])) settingsTransferEntry(&settingsTable[i], dir);
}

xoError settingsTransferSprites(int32_t direction) {
    static const char* const sections[] = {"SPRITES"};
    settingsTransferSections(direction, sections, 1);
    return XO_OK;
}

xoError settingsTransferColours(int32_t direction) {
    static const char* const sections[] = {"COLOURINDICES", "COLOURRANGES"};
    settingsTransferSections(direction, sections, 2);
    return XO_OK;
}

xoError settingsTransfer(int32_t direction) {
    bool spritesDone = false;
    for (int i = 0; i < settingsTableSize; i++) {
        const SettingEntry* e = &settingsTable[i];
        if (settingsSectionIs(e, "SPRITES") || settingsSectionIs(e, "COLOURINDICES") ||
            settingsSectionIs(e, "COLOURRANGES")) {
            if (!spritesDone) {
                spritesDone = true;
                if (settingsTransferSprites(direction) < 0) return XO_ERR_GENERIC;
                if (settingsTransferColours(direction) < 0) return XO_ERR_GENERIC;
            }
            continue;
        }
        settingsTransferEntry(e, direction);
    }
    return XO_OK;
}

static const xoErrorText settingsErrorTexts[] = {
    {SETTINGS_ERR_PATH_TOO_LONG,
     "The path of the folder holding Pocklets is too long for this system, so the settings file "
     "\"pocklets.ini\" beside the program cannot be read. Move the game to a folder with a shorter path."},
    {SETTINGS_ERR_FILE_TOO_LARGE,
     "The settings file \"pocklets.ini\" is larger than 1 MB, far larger than any real settings file, "
     "and was not read. Replace it with a proper settings file, or remove it to use the built-in settings."},
    {SETTINGS_ERR_NOT_A_FILE,
     "The settings file \"pocklets.ini\" is not a plain file and was not read. Replace it with a proper "
     "settings file, or remove it to use the built-in settings."},
};

static void settingsRegisterErrors() {
    // A second load finds them registered already.
    xoRegisterErrorTable(settingsErrorTexts, (int32_t)(sizeof settingsErrorTexts / sizeof settingsErrorTexts[0]));
}

xoError settingsFilePathFor(const std::string& executable, std::string* path) {
    if (!path) return XO_ERR_SANITY;
    size_t slash = executable.rfind('/');
    std::string folder = slash == std::string::npos ? std::string() : executable.substr(0, slash + 1);
    std::string file = folder + "pocklets.ini";
    if (file.size() >= PATH_MAX) return SETTINGS_ERR_PATH_TOO_LONG;
    *path = file;
    return XO_OK;
}

static xoError settingsFileName(std::string* path) {
    std::string exe;
    if (platformExecutablePath(&exe) != 0) return SETTINGS_ERR_PATH_TOO_LONG;
    return settingsFilePathFor(exe, path);
}

xoError settingsLoadFile(const char* path) {
    settingsRegisterErrors();
    // Allegro reads the whole file line by line before the first key: a
    // huge file, or a device in its place, would stall the start.
    struct stat st;
    if (stat(path, &st) == 0) {
        if (!S_ISREG(st.st_mode)) return SETTINGS_ERR_NOT_A_FILE;
        if (st.st_size > SETTINGS_FILE_MAX_BYTES) return SETTINGS_ERR_FILE_TOO_LARGE;
    }
    override_config_file(path);
    return settingsTransfer(SETTINGS_READ);
}

xoError settingsSaveFile(const char* path) {
    override_config_file(path);
    xoError r = settingsTransfer(SETTINGS_WRITE);
    flush_config_file();
    // flush_config_file writes only the main configuration; installing the
    // override again writes it out and keeps it in place.
    override_config_file(path);
    return r;
}

xoError settingsLoad() {
    settingsRegisterErrors();
    std::string path;
    xoError r = settingsFileName(&path);
    if (r < 0) return r;
    return settingsLoadFile(path.c_str());
}

xoError settingsSave() {
    std::string path;
    xoError r = settingsFileName(&path);
    if (r < 0) return r;
    return settingsSaveFile(path.c_str());
}

static char settingsFrameCountText[400];

xoError settingsRefuseFrameCount(const SettingAnimPair* pair) {
    const SettingEntry* e = nullptr;
    for (int i = 0; i < settingsTableSize && !e; i++)
        if (settingsTable[i].var == pair) e = &settingsTable[i];
    if (!e || !pair)
        snprintf(settingsFrameCountText, sizeof settingsFrameCountText,
                 "An animation's frame count in \"pocklets.ini\" is more than its picture can be cut into.");
    else
        snprintf(settingsFrameCountText, sizeof settingsFrameCountText,
                 "The setting \"%s\" in section [%s] of \"pocklets.ini\" asks for %u animation frames, more than "
                 "its picture can be cut into. Lower it, or remove the line to use the built-in value (%d).",
                 e->key, e->section ? e->section : "", (unsigned)pair->count, (int)e->def0);
    xoRegisterError(SETTINGS_ERR_FRAME_COUNT, settingsFrameCountText);  // once; later calls find it there
    return SETTINGS_ERR_FRAME_COUNT;
}

void settingsRestoreDefaults() {
    for (int i = 0; i < settingsTableSize; i++) {
        const SettingEntry* e = &settingsTable[i];
        switch (e->kind) {
            case SETTING_INT:
            case SETTING_BOOL:
            case SETTING_HEX: *(int32_t*)e->var = e->def0; break;
            case SETTING_UNSIGNED: *(uint32_t*)e->var = (uint32_t)e->def0; break;
            case SETTING_BYTE: *(uint8_t*)e->var = (uint8_t)e->def0; break;
            case SETTING_WORD: *(uint16_t*)e->var = (uint16_t)e->def0; break;
            case SETTING_STRING: snprintf((char*)e->var, (size_t)e->size, "%s", e->defText); break;
            case SETTING_COORD:
                ((xoVec*)e->var)->x = e->def0;
                ((xoVec*)e->var)->y = e->def1;
                break;
            case SETTING_ANIMPAIR:
                ((SettingAnimPair*)e->var)->count = (uint32_t)e->def0;
                ((SettingAnimPair*)e->var)->delay = (uint32_t)e->def1;
                break;
            case SETTING_UNSIGNEDLIST: memcpy(e->var, e->defList, sizeof(uint32_t) * (size_t)e->size); break;
            case SETTING_SOUNDEFFECTS:
                memcpy(soundeffectsettings, soundEffectDefaults, sizeof soundeffectsettings);
                break;
            case SETTING_TUNES: memcpy(tunesettings, tuneDefaults, sizeof tunesettings); break;
        }
    }
}

// Values other modules divide by, shift with or use as indices.
// renderingtype is left as read: the display stage settles unknown modes.
struct SettingGuard {
    int32_t* var;
    int32_t lo, hi;
    int32_t fallback;  // taken when the value is outside lo..hi
};

static const SettingGuard settingGuards[] = {
    {&windowedmodesizemultiplier, 1, 0x7FFFFFFF, 1},
    {&timedelaycapture, 1, 0x7FFFFFFF, 1},
    {&frontendboardnumbertouseboardplay, 1, 4, 1},
    {&frontendboardnumbertouseboardcsetsettings, 1, 4, 2},
    {&frontendboardnumbertouseboardcreditsabout, 1, 4, 3},
    {&frontendboardnumbertouseboardhelpquit, 1, 4, 4},
    {&frontendboardnumbertouseboardlevelgroupsboard1, 1, 4, 2},
    {&frontendboardnumbertouseboardlevelgroupsboard2, 1, 4, 1},
    {&frontendboardnumbertouseboardlevelgroupsboard3, 1, 4, 3},
    {&frontendboardnumbertouseboardlevelgroupsboard4, 1, 4, 4},
    // Shades 0-7 of an eight-colour range.
    {&incubatorpixeldarknessfull, 0, 7, 1},
    {&incubatorpixeldarknessempty, 0, 7, 7},
    // Title-screen positions, speeds and waits: far beyond the screen they
    // only overflow the drawing sums.
    {&frontendpolecentrex, -SETTINGS_POSITION_LIMIT, SETTINGS_POSITION_LIMIT, 337},
    {&frontendboardyposstart, -SETTINGS_POSITION_LIMIT, SETTINGS_POSITION_LIMIT, 425},
    {&frontendsuperfowlxdisttotravel, -SETTINGS_POSITION_LIMIT, SETTINGS_POSITION_LIMIT, 337},
    {&frontendboardspeed, 1, SETTINGS_POSITION_LIMIT, 16},
    {&frontendsuperfowlchargesequencechargespeed, 1, SETTINGS_POSITION_LIMIT, 16},
    {&frontendboardtimetowaitfornextboardtomoveup, 0, SETTINGS_POSITION_LIMIT, 9},
    {&frontendboardtimetowaitfornextboardtomovedown, 0, SETTINGS_POSITION_LIMIT, 6},
    // Places and sizes inside a square.
    {&shakeintensityincubator, -SETTINGS_POSITION_LIMIT, SETTINGS_POSITION_LIMIT, 2},
    {&incubatorsquarefullnessbarcoord1, -SETTINGS_POSITION_LIMIT, SETTINGS_POSITION_LIMIT, 27},
    {&incubatorsquarefullnessbarcoord2start, -SETTINGS_POSITION_LIMIT, SETTINGS_POSITION_LIMIT, 8},
    {&countersquarenumberx, -SETTINGS_POSITION_LIMIT, SETTINGS_POSITION_LIMIT, 4},
    // The paths divide by these (fixed point, at least 1.0).
    {&curveinterplinelenghdivisor_orthgonalhalf, 0x10000, 0x7FFFFFFF, 0x28000},
    {&curveinterplinelenghdivisor_diagonalhalf, 0x10000, 0x7FFFFFFF, 0x1C000},
    {&curveinterplinelenghdivisor_quater, 0x10000, 0x7FFFFFFF, 0x16D00},
    {&curveinterplinelenghdivisor_threequaters, 0x10000, 0x7FFFFFFF, 0x22000},
};

struct SettingUnsignedGuard {
    uint32_t* var;
    uint32_t hi;
    uint32_t fallback;  // taken above hi
};

static const SettingUnsignedGuard settingUnsignedGuards[] = {
    {&diagonalanimationthreshhold, 31, 12},  // a shift count
    // Countdowns held in the low 16 bits of a square's state, below the lit bits.
    {&illuminationcountdownstatusdisplayvalue, 0xFFFF, 10},
    {&illuminationcountdowninterchange, 0xFFFF, 8},
    {&illuminationcountdownsplitter, 0xFFFF, 12},
    {&illuminationcountdowndeadend, 0xFFFF, 15},
    {&illuminationcountdownexittilesnumbers, 0xFFFF, 5},
};

static void settingsGuardTable() {
    for (const SettingGuard& g : settingGuards)
        if (*g.var < g.lo || *g.var > g.hi) *g.var = g.fallback;
    for (const SettingUnsignedGuard& g : settingUnsignedGuards)
        if (*g.var > g.hi) *g.var = g.fallback;
}

// A file extension may not lead out of the directory it is appended in.
static bool settingsExtensionIsSafe(const char* ext) {
    return strchr(ext, '/') == nullptr && strstr(ext, "..") == nullptr;
}

void settingsValidate() {
    if (compressionschemetouseforsaving > 1) compressionschemetouseforsaving = 0;

    settingsGuardTable();
    if (pitchbendrange < 1) pitchbendrange = 1;
    if (numundolevels < 1) numundolevels = 1;
    // A countdown of 0 means none is running: it would never open a tooltip.
    if (tooltiptimetodisplay < 1) tooltiptimetodisplay = 1;
    if (translucentshadowtranslucency > 255) translucentshadowtranslucency = 255;
    if (carriedobjecttranslucency > 255) carriedobjecttranslucency = 255;
    if (leveltuneoverride < -1 || leveltuneoverride > 6) leveltuneoverride = -1;
    if (!settingsExtensionIsSafe(backupfileextension))
        snprintf(backupfileextension, sizeof backupfileextension, "%s", "bak");

    for (int i = 0; i < settingsTableSize; i++) {
        const SettingEntry* e = &settingsTable[i];
        if (e->kind == SETTING_ANIMPAIR) {
            SettingAnimPair* p = (SettingAnimPair*)e->var;
            if (p->count < 1) p->count = 1;
            if (p->delay < 1) p->delay = 1;
        } else if (e->kind == SETTING_COORD) {
            // Positions and offsets, added to screen and bitmap sizes.
            xoVec* v = (xoVec*)e->var;
            if (v->x < -SETTINGS_POSITION_LIMIT || v->x > SETTINGS_POSITION_LIMIT) v->x = e->def0;
            if (v->y < -SETTINGS_POSITION_LIMIT || v->y > SETTINGS_POSITION_LIMIT) v->y = e->def1;
        } else if (e->kind == SETTING_UNSIGNEDLIST) {
            // The rows of the counter squares' numbers.
            uint32_t* list = (uint32_t*)e->var;
            for (int32_t k = 0; k < e->size; k++)
                if (list[k] > (uint32_t)SETTINGS_POSITION_LIMIT) list[k] = e->defList[k];
        } else if (settingsSectionIs(e, "COLOURINDICES")) {
            int32_t* c = (int32_t*)e->var;
            if (*c < 0 || *c > 255) *c = e->def0;
        }
    }
}

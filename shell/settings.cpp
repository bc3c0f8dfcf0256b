// The settings globals with their defaults, and the table that reads and
// writes them in file order.
#include "shell/settings.h"

#include <algorithm>
#include <allegro.h>
#include <cerrno>
#include <cstdio>
#include <climits>
#include <cstring>
#include <string>

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/executable_path.h"
#include "shell/settings_access.h"
#include "xo/xofile.h"
#include "xo/xofile_read.h"
#include "xo/xofile_safe.h"

// PK_UNPAREN strips the parentheses of a list default, so (1, 2, 3) becomes 1, 2, 3 inside braces.
#define PK_UNPAREN(...) __VA_ARGS__

// clang-format off
#define PK_SETTING_INT(sec, name, def, guard) int32_t name = (def);
// In this first expansion of settings.def, each macro defines one key's live global at its
// built-in value. The sound-effect and tune entries define nothing here; their arrays are defined
// below.
#define PK_SETTING_UNSIGNED(sec, name, def, guard) uint32_t name = (def);
#define PK_SETTING_BYTE(sec, name, def, guard) uint8_t name = (def);
#define PK_SETTING_WORD(sec, name, def, guard) uint16_t name = (def);
#define PK_SETTING_BOOL(sec, name, def) int32_t name = (def);
#define PK_SETTING_HEX(sec, name, def, guard) int32_t name = (def);
#define PK_SETTING_STRING(sec, name, room, def, guard) char name[room] = def;
#define PK_SETTING_COORD(sec, name, x, y, guard) xoVec name = {x, y};
// The braces fill SettingAnimPair's members in declared order, so its first member gets delay and
// its second gets count.
#define PK_SETTING_ANIMPAIR(sec, name, count, delay, guard) SettingAnimPair name = {delay, count};
#define PK_SETTING_UNSIGNEDLIST(sec, name, n, defs, guard) uint32_t name[n] = {PK_UNPAREN defs};
#define PK_SETTING_SOUNDEFFECTS(sec, guard)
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

// Each slot is copied from soundEffectDefaults one by one, as a C array cannot be initialised from
// another array. The defaults stay separate for restores and per-slot fallbacks. If
// SETTINGS_SOUNDEFFECT_COUNT grew past the listed 52, the extra slots would be zero-filled.
SettingSoundEffect soundeffectsettings[SETTINGS_SOUNDEFFECT_COUNT] = {
#define PK_SFX4(a, b, c, d) \
    soundEffectDefaults[a], soundEffectDefaults[b], soundEffectDefaults[c], soundEffectDefaults[d]
    PK_SFX4(0, 1, 2, 3),     PK_SFX4(4, 5, 6, 7),     PK_SFX4(8, 9, 10, 11),   PK_SFX4(12, 13, 14, 15),
    PK_SFX4(16, 17, 18, 19), PK_SFX4(20, 21, 22, 23), PK_SFX4(24, 25, 26, 27), PK_SFX4(28, 29, 30, 31),
    PK_SFX4(32, 33, 34, 35), PK_SFX4(36, 37, 38, 39), PK_SFX4(40, 41, 42, 43), PK_SFX4(44, 45, 46, 47),
    PK_SFX4(48, 49, 50, 51),
#undef PK_SFX4
};

// The seven copies must match SETTINGS_TUNE_COUNT. Any extra tune would be zero-filled instead of
// taking a default.
SettingTune tunesettings[SETTINGS_TUNE_COUNT] = {
    tuneDefaults[0], tuneDefaults[1], tuneDefaults[2], tuneDefaults[3],
    tuneDefaults[4], tuneDefaults[5], tuneDefaults[6],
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
// In this second expansion every other macro expands to nothing, so only list defaults are
// emitted. For example, a list key named foo gets fooDefaults.
#define PK_SETTING_UNSIGNEDLIST(sec, name, n, defs, guard) \
    static const uint32_t name##Defaults[n] = {PK_UNPAREN defs};
// clang-format on
#include "shell/settings.def"
#include "shell/settings_undef.inc"

// clang-format off
#define PK_SETTING_INT(sec, name, def, guard) \
    {sec, #name, SETTING_INT, &name, 0, (int32_t)(def), 0, nullptr, nullptr, guard},
// The third expansion builds one SettingEntry per key, in settings.def order. Each row holds
// section, key text, kind, address, size, def0, def1, default text, default list and guard, so
// reads, writes, restores and guards all work from this one table.
#define PK_SETTING_UNSIGNED(sec, name, def, guard) \
    {sec, #name, SETTING_UNSIGNED, &name, 0, (int32_t)(def), 0, nullptr, nullptr, guard},
#define PK_SETTING_BYTE(sec, name, def, guard) {sec, #name, SETTING_BYTE, &name, 0, (def), 0, nullptr, nullptr, guard},
#define PK_SETTING_WORD(sec, name, def, guard) {sec, #name, SETTING_WORD, &name, 0, (def), 0, nullptr, nullptr, guard},
// Booleans take no guard argument and always get PK_ANY.
#define PK_SETTING_BOOL(sec, name, def) {sec, #name, SETTING_BOOL, &name, 0, (def), 0, nullptr, nullptr, PK_ANY},
#define PK_SETTING_HEX(sec, name, def, guard) \
    {sec, #name, SETTING_HEX, &name, 0, (int32_t)(def), 0, nullptr, nullptr, guard},
// A string row stores the array itself as var, its room as size, and its default as text instead
// of def0.
#define PK_SETTING_STRING(sec, name, room, def, guard) \
    {sec, #name, SETTING_STRING, name, room, 0, 0, def, nullptr, guard},
#define PK_SETTING_COORD(sec, name, x, y, guard) {sec, #name, SETTING_COORD, &name, 2, x, y, nullptr, nullptr, guard},
// count goes in def0 and delay in def1, the order in which settingsRestoreDefaults and
// settingsValidate read them.
#define PK_SETTING_ANIMPAIR(sec, name, count, delay, guard) \
    {sec, #name, SETTING_ANIMPAIR, &name, 2, count, delay, nullptr, nullptr, guard},
#define PK_SETTING_UNSIGNEDLIST(sec, name, n, defs, guard) \
    {sec, #name, SETTING_UNSIGNEDLIST, name, n, 0, 0, nullptr, name##Defaults, guard},
// One row stands for every slot. Its key is only a pattern, since settingsTransferSoundEffects
// builds each slot's key itself; slot 7 gives soundeffect007settings.
#define PK_SETTING_SOUNDEFFECTS(sec, guard)                                                                   \
    {sec, "soundeffect%03usettings", SETTING_SOUNDEFFECTS, soundeffectsettings, SETTINGS_SOUNDEFFECT_COUNT, 0, \
     0, nullptr, nullptr, guard},
// Tunes likewise get one row with a pattern key, and they always carry PK_ANY.
#define PK_SETTING_TUNES(sec) \
    {sec, "tune%03usettings", SETTING_TUNES, tunesettings, SETTINGS_TUNE_COUNT, 0, 0, nullptr, nullptr, PK_ANY},
// clang-format on

static const SettingEntry settingsTable[] = {
#include "shell/settings.def"
};

#include "shell/settings_undef.inc"

static const int settingsTableSize = (int)(sizeof settingsTable / sizeof settingsTable[0]);

// count may be null when only the table is wanted.
const SettingEntry* settingsEntries(int32_t* count) {
    if (count) *count = settingsTableSize;
    return settingsTable;
}

// Each slot is read or written as a list of three numbers under its own key. The live values go
// into v first so a write can emit them, and v is copied back after, so a read keeps what it
// parsed or the per-number defaults.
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

// One value per tune holds the loop pair, a tab, the tempo pair, a tab, then the pitch-bend rates.
// A read parses them from the raw text in that same order through one cursor.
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
        // A read fetches the raw value once. A write starts from an empty buffer that the cursor
        // fills.
        if (dir == SETTINGS_READ) cfgReadRaw(text, sizeof text, e->section, key);
        else text[0] = 0;
        CfgCursor c = {text, (int32_t)sizeof text};
        cfgListInt(&c, loop, 2, loopDefs, dir);
        // Tabs are appended only when writing, between the three groups.
        if (dir != SETTINGS_READ) cfgAppendTab(&c);
        cfgListUnsigned(&c, tempo, 2, tempoDefs, dir);
        if (dir != SETTINGS_READ) cfgAppendTab(&c);
        // pitchBendRates is already an array, so it is read into and written from the tune
        // directly, with no copy.
        cfgListInt(&c, s.pitchBendRates, SETTINGS_TUNE_CHANNELS, d.pitchBendRates, dir);
        if (dir != SETTINGS_READ) set_config_string(e->section, key, text);
        s.loopStart = loop[0];
        s.loopEnd = loop[1];
        s.tempoMin = tempo[0];
        s.tempoMax = tempo[1];
    }
}

// Casts var to the type the row's macro declared, and narrows def0 to that type. A kind not listed
// is ignored.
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

// A row with a null section never matches.
static bool settingsSectionIs(const SettingEntry* e, const char* name) {
    return e->section && strcmp(e->section, name) == 0;
}

// Every entry of the given sections, in table order.
static void settingsTransferSections(int32_t dir, const char* const* sections, int count) {
    // Sections are handled in the order given. All COLOURINDICES rows are transferred before any
    // COLOURRANGES row, however the table interleaves them.
    for (int s = 0; s < count; s++)
        for (int i = 0; i < settingsTableSize; i++)
            if (settingsSectionIs(&settingsTable[i], sections[s])) settingsTransferEntry(&settingsTable[i], dir);
}

void settingsTransferSprites(int32_t direction) {
    static const char* const sections[] = {"SPRITES"};
    settingsTransferSections(direction, sections, 1);
}

void settingsTransferColours(int32_t direction) {
    static const char* const sections[] = {"COLOURINDICES", "COLOURRANGES"};
    settingsTransferSections(direction, sections, 2);
}

// Rows go in table order, but the first row from any of the three sprite and colour sections
// transfers all three at once: sprites, then indices, then ranges. Later rows of those sections
// are skipped. The result is always XO_OK.
xoError settingsTransfer(int32_t direction) {
    bool spritesDone = false;
    for (int i = 0; i < settingsTableSize; i++) {
        const SettingEntry* e = &settingsTable[i];
        if (settingsSectionIs(e, "SPRITES") || settingsSectionIs(e, "COLOURINDICES") ||
            settingsSectionIs(e, "COLOURRANGES")) {
            if (!spritesDone) {
                spritesDone = true;
                settingsTransferSprites(direction);
                settingsTransferColours(direction);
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

// Both settingsLoad and settingsLoadFile call this first, so the texts are in place before any of
// these codes can be returned.
static void settingsRegisterErrors() {
    // A second load finds them registered already.
    xoRegisterErrorTable(settingsErrorTexts, (int32_t)(sizeof settingsErrorTexts / sizeof settingsErrorTexts[0]));
}

// The folder is everything up to and including the last slash, so "/opt/game/run" gives
// "/opt/game/pocklets.ini". With no slash, the bare file name is used, relative to the current
// directory.
xoError settingsFilePathFor(const std::string& executable, std::string* path) {
    if (!path) return XO_ERR_SANITY;
    size_t slash = executable.rfind('/');
    std::string folder = slash == std::string::npos ? std::string() : executable.substr(0, slash + 1);
    std::string file = folder + "pocklets.ini";
    // Sizes of PATH_MAX or more are refused, leaving room for the terminator. path is untouched on
    // this failure.
    if (file.size() >= PATH_MAX) return SETTINGS_ERR_PATH_TOO_LONG;
    *path = file;
    return XO_OK;
}

static xoError settingsFileName(std::string* path) {
    std::string exe;
    // Any failure to find the executable is reported as a path that is too long.
    if (platformExecutablePath(&exe) != 0) return SETTINGS_ERR_PATH_TOO_LONG;
    return settingsFilePathFor(exe, path);
}

xoError settingsLoadFile(const char* path) {
    settingsRegisterErrors();
    // Allegro reads the whole file line by line before the first key: a
    // huge file, or a device in its place, would stall the start.
    struct stat st;
    // If stat fails, as for an absent file, both checks are skipped and the path still goes to
    // Allegro.
    if (stat(path, &st) == 0) {
        if (!S_ISREG(st.st_mode)) return SETTINGS_ERR_NOT_A_FILE;
        if (st.st_size > SETTINGS_FILE_MAX_BYTES) return SETTINGS_ERR_FILE_TOO_LARGE;
    }
    // Makes this path Allegro's configuration, then fills every global from it.
    override_config_file(path);
    return settingsTransfer(SETTINGS_READ);
}

// Allegro writes its configuration only to a file name, and says nothing
// when the writes fail. It is given a file in memory, by the name of its
// descriptor, and its errno is read after.
xoError settingsFileText(const char* path, std::string* text) {
    // Builds the full text a save would write, starting from the present file so that Allegro
    // begins from its present lines.
    if (!text) return XO_ERR_SANITY;
    text->clear();
    xoBytes old = {nullptr, 0};
    // A null path, or a file that does not exist, starts from empty content.
    xoError r = path ? xoReadPlainFile(path, &old, XO_ERR_IO_NOTREGULAR) : XO_OK;
    if (r == XO_ERR_IO_NOENT) r = XO_OK;
    if (r < 0) return r;
    xoClearErrno();
    int mem = memfd_create("pocklets.ini", MFD_CLOEXEC);
    if (mem < 0) r = xoErrnoToFailure(XO_ERR_IO);
    // Copies the old bytes to the memory file at offset at, retrying on EINTR and resuming after
    // short writes. A write of zero bytes counts as failure, so the loop cannot spin.
    for (int64_t at = 0; r >= 0 && at < old.size;) {
        ssize_t n = pwrite(mem, old.data + at, (size_t)(old.size - at), at);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) r = xoErrnoToFailure(XO_ERR_IO);
        else at += n;
    }
    xoFreeBytes(&old);
    // old is freed on every path. The descriptor is closed only if memfd_create opened it.
    if (r < 0) {
        if (mem >= 0) close(mem);
        return r;
    }
    // Allegro opens the memory file by its /proc name; descriptor 5 gives "/proc/self/fd/5".
    const std::string name = "/proc/self/fd/" + std::to_string(mem);
    override_config_file(name.c_str());
    // The transfer changes Allegro's copy in memory; the memory file receives it only when the
    // override is removed below.
    r = settingsTransfer(SETTINGS_WRITE);
    // Emptied, so that a write the library could not even start leaves nothing.
    xoClearErrno();
    if (ftruncate(mem, 0) != 0) r = xoErrnoToFailure(XO_ERR_IO);
    // Removing the override writes it out.
    override_config_file(nullptr);
    // A nonzero Allegro errno after the write-out becomes a failure, reported through
    // xoWriteFailure for this descriptor.
    if (r >= 0 && allegro_errno && *allegro_errno != 0) r = xoWriteFailure(mem, xoErrnoToFailure(XO_ERR_IO));
    if (r >= 0) {
        char buffer[16384];
        // Reads the result back from offset 0 in 16 KB pieces until pread returns 0, retrying on
        // EINTR and stopping on an error.
        for (off_t at = 0;;) {
            ssize_t n = pread(mem, buffer, sizeof buffer, at);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) r = xoErrnoToFailure(XO_ERR_IO);
            if (n <= 0) break;
            text->append(buffer, (size_t)n);
            at += n;
        }
    }
    close(mem);
    // Every line the library writes ends in a line break.
    if (r >= 0 && (text->empty() || text->back() != '\n')) r = XO_ERR_IO_EOF;
    if (r < 0) text->clear();
    return r;
}

// Builds the text from the existing file, then writes it with xoWriteBytesSafely. If building
// fails, nothing is written.
xoError settingsSaveFile(const char* path) {
    if (!path) return XO_ERR_SANITY;
    std::string text;
    xoError r = settingsFileText(path, &text);
    if (r >= 0) r = xoWriteBytesSafely(path, text.data(), text.size());
    // The file written stays the library's configuration, as a load leaves it.
    if (r >= 0) override_config_file(path);
    return r;
}

// Null means no hook. It runs only after a successful settingsLoad, never from settingsLoadFile
// alone.
static void (*settingsLoadedHook)() = nullptr;

void settingsSetLoadedHook(void (*hook)()) { settingsLoadedHook = hook; }

// The hook is skipped when finding or reading the file fails.
xoError settingsLoad() {
    settingsRegisterErrors();
    std::string path;
    xoError r = settingsFileName(&path);
    if (r < 0) return r;
    r = settingsLoadFile(path.c_str());
    if (r >= 0 && settingsLoadedHook) settingsLoadedHook();
    return r;
}

xoError settingsSave() {
    std::string path;
    xoError r = settingsFileName(&path);
    if (r < 0) return r;
    return settingsSaveFile(path.c_str());
}

// A linear search by address. It returns null for any address that no row holds.
static const SettingEntry* settingsEntryOf(const void* var) {
    for (int i = 0; i < settingsTableSize; i++)
        if (settingsTable[i].var == var) return &settingsTable[i];
    return nullptr;
}

// These buffers are rewritten on each call and hold the texts given to xoRegisterError.
static char settingsFrameCountText[400];
static char settingsFramePictureText[600];

// Blames the largest count that differs from its default, or that has no row. Example: A is 8 at
// default 8 and B is 12 at default 6, so B is named with 12 and 6. If every count is at its
// default, the picture is blamed instead.
xoError settingsRefuseFrameCounts(const SettingAnimPair* const* pairs, int32_t n, const char* datafile,
                                  const char* picture) {
    // Of the counts cut from the picture, the largest one the file changed.
    const SettingAnimPair* changed = nullptr;
    const SettingAnimPair* largest = nullptr;
    for (int32_t i = 0; i < n; i++) {
        const SettingEntry* e = settingsEntryOf(pairs[i]);
        if (!largest || pairs[i]->count > largest->count) largest = pairs[i];
        // A pair with no row counts as changed, since it has no default to compare against.
        if ((!e || pairs[i]->count != (uint32_t)e->def0) && (!changed || pairs[i]->count > changed->count))
            changed = pairs[i];
    }
    const SettingEntry* e = settingsEntryOf(largest);
    // The picture message also needs the largest pair's row and both names. Without them it falls
    // through to the count message.
    if (!changed && e && datafile && picture) {
        // Built-in counts fit the shipped pictures: the picture is wrong.
        snprintf(settingsFramePictureText, sizeof settingsFramePictureText,
                 "The datafile \"%s\" is damaged: its picture %s is too small to be cut into the %u animation "
                 "frames that the setting \"%s\" in section [%s] of \"pocklets.ini\" asks for at its built-in "
                 "value. Install the game's datafiles again.",
                 datafile, picture, (unsigned)largest->count, e->key, e->section ? e->section : "");
        xoRegisterError(SETTINGS_ERR_FRAME_PICTURE, settingsFramePictureText);  // once; later calls find it there
        return SETTINGS_ERR_FRAME_PICTURE;
    }
    // When nothing changed, the largest pair's row is named instead, if it has one.
    e = changed ? settingsEntryOf(changed) : e;
    // With no row to name, only a general message is given.
    if (!e)
        snprintf(settingsFrameCountText, sizeof settingsFrameCountText,
                 "An animation's frame count in \"pocklets.ini\" is more than its picture can be cut into.");
    else
        snprintf(settingsFrameCountText, sizeof settingsFrameCountText,
                 "The setting \"%s\" in section [%s] of \"pocklets.ini\" asks for %u animation frames, more than "
                 "its picture can be cut into. Lower it, or remove the line to use the built-in value (%d).",
                 e->key, e->section ? e->section : "", (unsigned)((const SettingAnimPair*)e->var)->count, (int)e->def0);
    xoRegisterError(SETTINGS_ERR_FRAME_COUNT, settingsFrameCountText);  // once; later calls find it there
    return SETTINGS_ERR_FRAME_COUNT;
}

xoError settingsRefuseFrameCount(const SettingAnimPair* pair, const char* datafile, const char* picture) {
    return settingsRefuseFrameCounts(&pair, 1, datafile, picture);
}

static char settingsMemoryText[400];

// Only INT and UNSIGNED rows are named, each printed with its own signedness. Any other row, or an
// unknown address, gets the general text.
xoError settingsRefuseMemory(const void* setting) {
    const SettingEntry* e = settingsEntryOf(setting);
    if (!e || (e->kind != SETTING_INT && e->kind != SETTING_UNSIGNED))
        snprintf(settingsMemoryText, sizeof settingsMemoryText,
                 "A setting in \"pocklets.ini\" asks for more memory than this machine has.");
    else if (e->kind == SETTING_UNSIGNED)
        snprintf(settingsMemoryText, sizeof settingsMemoryText,
                 "The setting \"%s\" in section [%s] of \"pocklets.ini\" is %u, more than this machine's memory "
                 "can hold. Lower it, or remove the line to use the built-in value (%u).",
                 e->key, e->section ? e->section : "", (unsigned)*(const uint32_t*)e->var, (unsigned)e->def0);
    else
        snprintf(settingsMemoryText, sizeof settingsMemoryText,
                 "The setting \"%s\" in section [%s] of \"pocklets.ini\" is %d, more than this machine's memory "
                 "can hold. Lower it, or remove the line to use the built-in value (%d).",
                 e->key, e->section ? e->section : "", (int)*(const int32_t*)e->var, (int)e->def0);
    xoRegisterError(SETTINGS_ERR_MEMORY, settingsMemoryText);  // once; later calls find it there
    return SETTINGS_ERR_MEMORY;
}

// Writes each row's built-in value straight into its global. The file is not touched and the
// guards are not applied.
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
            // snprintf cuts the default to the array's room and always terminates it.
            case SETTING_STRING: snprintf((char*)e->var, (size_t)e->size, "%s", e->defText); break;
            case SETTING_COORD:
                ((xoVec*)e->var)->x = e->def0;
                ((xoVec*)e->var)->y = e->def1;
                break;
            case SETTING_ANIMPAIR:
                ((SettingAnimPair*)e->var)->count = (uint32_t)e->def0;
                ((SettingAnimPair*)e->var)->delay = (uint32_t)e->def1;
                break;
            // Copies size numbers from the key's own Defaults array.
            case SETTING_UNSIGNEDLIST: memcpy(e->var, e->defList, sizeof(uint32_t) * (size_t)e->size); break;
            case SETTING_SOUNDEFFECTS:
                memcpy(soundeffectsettings, soundEffectDefaults, sizeof soundeffectsettings);
                break;
            case SETTING_TUNES: memcpy(tunesettings, tuneDefaults, sizeof tunesettings); break;
        }
    }
}

// A number of a guarded key brought into its range; def is its built-in value.
static int64_t settingsGuarded(const SettingGuard& g, int64_t v, int64_t def) {
    // The range is inclusive. Example with lo 1, hi 10 and v 15: RANGE gives def, RANGE_ELSE gives
    // fallback, and CLAMP gives 10. Any other mode leaves v as it is.
    if (v >= g.lo && v <= g.hi) return v;
    switch (g.mode) {
        case SETTING_GUARD_RANGE: return def;
        case SETTING_GUARD_RANGE_ELSE: return g.fallback;
        case SETTING_GUARD_CLAMP: return v < g.lo ? g.lo : g.hi;
    }
    return v;
}

// A file extension may not lead out of the directory it is appended in, nor
// make a name that saves take for one of their temporaries.
static bool settingsExtensionIsSafe(const char* ext) {
    // Rejects any slash and any "..", even inside a name such as "a..b".
    return strchr(ext, '/') == nullptr && strstr(ext, "..") == nullptr && !xoNamesTemporary(ext);
}

// Every key's guard from the table. renderingtype is left as read: the
// display stage settles unknown modes.
void settingsValidate() {
    // Rows whose guard is SETTING_GUARD_NONE are skipped, each kind included.
    for (int i = 0; i < settingsTableSize; i++) {
        const SettingEntry* e = &settingsTable[i];
        const SettingGuard& g = e->guard;
        if (g.mode == SETTING_GUARD_NONE) continue;
        switch (e->kind) {
            case SETTING_INT:
            case SETTING_HEX: {
                int32_t* v = (int32_t*)e->var;
                *v = (int32_t)settingsGuarded(g, *v, e->def0);
                break;
            }
            case SETTING_UNSIGNED: {
                // Widening to int64_t keeps large unsigned values, such as 4000000000, above zero
                // when compared with the bounds.
                uint32_t* v = (uint32_t*)e->var;
                *v = (uint32_t)settingsGuarded(g, *v, (uint32_t)e->def0);
                break;
            }
            case SETTING_BYTE: {
                uint8_t* v = (uint8_t*)e->var;
                *v = (uint8_t)settingsGuarded(g, *v, (uint8_t)e->def0);
                break;
            }
            case SETTING_WORD: {
                uint16_t* v = (uint16_t*)e->var;
                *v = (uint16_t)settingsGuarded(g, *v, (uint16_t)e->def0);
                break;
            }
            // A string is checked only under the file-extension guard, and an unsafe one is
            // replaced by its default.
            case SETTING_STRING:
                if (g.mode == SETTING_GUARD_FILE_EXTENSION && !settingsExtensionIsSafe((char*)e->var))
                    snprintf((char*)e->var, (size_t)e->size, "%s", e->defText);
                break;
            case SETTING_COORD: {
                xoVec* v = (xoVec*)e->var;
                // Both coordinates share one range, but each falls back to its own default. Pair
                // count and delay, below, work the same way.
                v->x = (int32_t)settingsGuarded(g, v->x, e->def0);
                v->y = (int32_t)settingsGuarded(g, v->y, e->def1);
                break;
            }
            case SETTING_ANIMPAIR: {
                SettingAnimPair* p = (SettingAnimPair*)e->var;
                p->count = (uint32_t)settingsGuarded(g, p->count, (uint32_t)e->def0);
                p->delay = (uint32_t)settingsGuarded(g, p->delay, (uint32_t)e->def1);
                break;
            }
            case SETTING_UNSIGNEDLIST: {
                uint32_t* list = (uint32_t*)e->var;
                // Each list element falls back to its own default from the Defaults array.
                for (int32_t k = 0; k < e->size; k++) list[k] = (uint32_t)settingsGuarded(g, list[k], e->defList[k]);
                break;
            }
            case SETTING_SOUNDEFFECTS:
                // Allegro's volumes run 0-255; a frequency of 0 never ends
                // the sample, and one below 0 or past what its rate times
                // it can hold plays backwards out of the sample.
                for (int32_t k = 0; k < SETTINGS_SOUNDEFFECT_COUNT; k++) {
                    SettingSoundEffect& s = soundeffectsettings[k];
                    // Volume is always clamped, but only for a guarded row. Frequency follows the
                    // row's guard with the slot's own default, and the third value is left as
                    // read.
                    s.volume = std::clamp(s.volume, 0, 255);
                    s.frequency = (int32_t)settingsGuarded(g, s.frequency, soundEffectDefaults[k].frequency);
                }
                break;
        }
    }
}

// The settings file "pocklets.ini": every key is a global named after it.
//
// Kinds and their globals (the table of keys is shell/settings.def):
//   int                  int32_t
//   unsigned             uint32_t
//   byte                 uint8_t   (low 8 bits of the file's number)
//   word                 uint16_t  (low 16 bits)
//   bool                 int32_t, -1 true, 0 false; written as 1 or 0
//   hex                  int32_t, 16.16 fixed point, written in hexadecimal
//   string[n]            char[n], zero-terminated, cut to n - 1 characters
//   coordinate pair      xoVec {x, y}; written " x y"
//   animation pair       SettingAnimPair {delay, count}: the file holds
//                        "count delay", stored the other way round
//   unsigned list[n]     uint32_t[n]; written " %u" per element
//   sound-effect slot    soundeffectsettings[52]: volume, frequency, third
//   tune                 tunesettings[7]: loop points, tempo range, bend rates
//
// The globals hold their defaults from program start. settingsLoad reads the
// file; settingsValidate then fixes the values other modules divide by or
// index with. After that they are read-only, except where a module adjusts
// its own (the display lowers renderingtype on a fall-back).
#pragma once
#include <cstdint>
#include "xo/xoerror.h"
#include "xo/xogeom.h"

#include <string>

// The path of the settings file, or of the folder beside it, does not fit
// the system's path length.
constexpr xoError SETTINGS_ERR_PATH_TOO_LONG = static_cast<xoError>(0x80000310u);
// The settings file is far larger than any real one.
constexpr xoError SETTINGS_ERR_FILE_TOO_LARGE = static_cast<xoError>(0x80000311u);
// The settings file is a folder, a device or another non-file.
constexpr xoError SETTINGS_ERR_NOT_A_FILE = static_cast<xoError>(0x80000312u);
// An animation's frame count that its picture cannot be cut into; the
// text names the setting.
constexpr xoError SETTINGS_ERR_FRAME_COUNT = static_cast<xoError>(0x80000313u);
// A setting that sizes an allocation asks for more than the memory holds;
// the text names the setting.
constexpr xoError SETTINGS_ERR_MEMORY = static_cast<xoError>(0x80000314u);
// A datafile picture too small for the built-in frame count cut from it;
// the text names the datafile and the picture.
constexpr xoError SETTINGS_ERR_FRAME_PICTURE = static_cast<xoError>(0x80000315u);
constexpr long SETTINGS_FILE_MAX_BYTES = 1L << 20;
// Positions, offsets, speeds and waits beyond this (either way) take their
// built-in value: far past the 640x480 screen they only overflow sums.
constexpr int32_t SETTINGS_POSITION_LIMIT = 4096;

enum SettingKind {
    SETTING_INT,
    SETTING_UNSIGNED,
    SETTING_BYTE,
    SETTING_WORD,
    SETTING_BOOL,
    SETTING_HEX,
    SETTING_STRING,
    SETTING_COORD,
    SETTING_ANIMPAIR,
    SETTING_INTLIST,
    SETTING_UNSIGNEDLIST,
    SETTING_BOOLLIST
};

// Animation parameters: ticks per frame first, then the frame count.
struct SettingAnimPair {
    uint32_t delay;
    uint32_t count;
};

constexpr int SETTINGS_SOUNDEFFECT_COUNT = 52;
constexpr int SETTINGS_TUNE_COUNT = 7;
constexpr int SETTINGS_TUNE_CHANNELS = 16;

// The fields of a sound-effect slot after its sample.
struct SettingSoundEffect {
    int32_t volume;     // 0-255
    int32_t frequency;  // per mille, 1000 = as recorded
    int32_t third;
};

// The fields of a tune after its MIDI control.
struct SettingTune {
    int32_t loopStart;
    int32_t loopEnd;    // -1 = end of the piece
    uint32_t tempoMin;  // beats per minute at level speed 10
    uint32_t tempoMax;  // beats per minute at level speed 180
    int32_t pitchBendRates[SETTINGS_TUNE_CHANNELS];
};

extern SettingSoundEffect soundeffectsettings[SETTINGS_SOUNDEFFECT_COUNT];
extern SettingTune tunesettings[SETTINGS_TUNE_COUNT];

// What settingsValidate does with a key's value (the guards of settings.def).
enum SettingGuardMode {
    SETTING_GUARD_NONE,
    SETTING_GUARD_RANGE,       // outside lo..hi: the built-in value
    SETTING_GUARD_RANGE_ELSE,  // outside lo..hi: fallback
    SETTING_GUARD_CLAMP,       // outside lo..hi: the nearer end
    SETTING_GUARD_FILE_EXTENSION
};

struct SettingGuard {
    int32_t mode;  // SettingGuardMode
    int64_t lo, hi;
    int64_t fallback;
};

// clang-format off
#define PK_ANY {SETTING_GUARD_NONE, 0, 0, 0}
#define PK_RANGE(lo, hi) {SETTING_GUARD_RANGE, (lo), (hi), 0}
#define PK_RANGE_ELSE(lo, hi, v) {SETTING_GUARD_RANGE_ELSE, (lo), (hi), (v)}
#define PK_CLAMP(lo, hi) {SETTING_GUARD_CLAMP, (lo), (hi), 0}
#define PK_POSITION PK_RANGE(-SETTINGS_POSITION_LIMIT, SETTINGS_POSITION_LIMIT)
#define PK_FILE_EXTENSION {SETTING_GUARD_FILE_EXTENSION, 0, 0, 0}
// clang-format on

// One key of the settings table: where it lives, its defaults and guard.
// The per-slot families (kinds SETTING_SOUNDEFFECTS, SETTING_TUNES) stand
// for all their keys.
enum { SETTING_SOUNDEFFECTS = 100, SETTING_TUNES };
struct SettingEntry {
    const char* section;  // nullptr for the nameless section
    const char* key;
    int32_t kind;  // SettingKind or one of the families
    void* var;
    int32_t size;        // string room or list length
    int32_t def0, def1;  // single default; pairs in file order
    const char* defText;
    const uint32_t* defList;
    SettingGuard guard;
};

// The table in file order.
const SettingEntry* settingsEntries(int32_t* count);

#define PK_SETTING_INT(sec, name, def, guard) extern int32_t name;
#define PK_SETTING_UNSIGNED(sec, name, def, guard) extern uint32_t name;
#define PK_SETTING_BYTE(sec, name, def, guard) extern uint8_t name;
#define PK_SETTING_WORD(sec, name, def, guard) extern uint16_t name;
#define PK_SETTING_BOOL(sec, name, def) extern int32_t name;
#define PK_SETTING_HEX(sec, name, def, guard) extern int32_t name;
#define PK_SETTING_STRING(sec, name, room, def, guard) extern char name[room];
#define PK_SETTING_COORD(sec, name, x, y, guard) extern xoVec name;
#define PK_SETTING_ANIMPAIR(sec, name, count, delay, guard) extern SettingAnimPair name;
#define PK_SETTING_UNSIGNEDLIST(sec, name, n, defs, guard) extern uint32_t name[n];
#define PK_SETTING_SOUNDEFFECTS(sec, guard)
#define PK_SETTING_TUNES(sec)
#include "shell/settings.def"
#include "shell/settings_undef.inc"

// Reads "pocklets.ini" beside the executable; a missing file keeps the
// defaults. The SETTINGS_ERR codes (registered here) when the path or the
// file is refused.
xoError settingsLoad();
// Called at the end of every settingsLoad that read its file, when set: a
// program that keeps values of its own over the file's (a test's child
// program choosing its display) puts them back there. Null removes it.
void settingsSetLoadedHook(void (*hook)());
// "pocklets.ini" in the folder of the given executable path;
// SETTINGS_ERR_PATH_TOO_LONG when the result would not fit PATH_MAX.
xoError settingsFilePathFor(const std::string& executable, std::string* path);
// Writes every key to the same file. Nothing in the game calls it.
xoError settingsSave();
// IO compressionschemetouseforsaving above 1 becomes 0; the values other
// modules divide by or index with are brought into range.
void settingsValidate();

// Reads or writes every key in file order through the current configuration
// (direction 0 reads, -1 writes). Reading a key cannot fail: a missing or
// odd value keeps its default or reads as 0, so this always gives 0.
xoError settingsTransfer(int32_t direction);
// The SPRITES keys; the COLOURINDICES keys, then the COLOURRANGES keys.
void settingsTransferSprites(int32_t direction);
void settingsTransferColours(int32_t direction);

// The same as settingsLoad/settingsSave with a file named by the caller.
// A file larger than SETTINGS_FILE_MAX_BYTES, or one that is not a plain
// file, is refused unread. A save writes the whole file or nothing: the old
// file stays as it was when it cannot be written (a full disk, a limit).
xoError settingsLoadFile(const char* path);
xoError settingsSaveFile(const char* path);
// The text settingsSaveFile writes, as the library lays it out: the lines of
// the file at `path` (none when it is null or missing) with every key of the
// table set. Writes no file; leaves no override configuration installed.
xoError settingsFileText(const char* path, std::string* text);
// Puts every key back to its built-in default.
void settingsRestoreDefaults();

// The refusal of animation frame counts (pairs of the table) that one
// picture of a datafile cannot be cut into. When the file changed one of
// them: SETTINGS_ERR_FRAME_COUNT, its text naming the largest changed key,
// its section and value. When all are at their built-in values the picture
// is at fault: SETTINGS_ERR_FRAME_PICTURE, its text naming the datafile and
// the picture (as "object 0 (a pocklet walking strip)").
xoError settingsRefuseFrameCounts(const SettingAnimPair* const* pairs, int32_t n, const char* datafile,
                                  const char* picture);
xoError settingsRefuseFrameCount(const SettingAnimPair* pair, const char* datafile, const char* picture);
// The refusal of a number key (a global of the table) whose value sizes an
// allocation the memory cannot hold: SETTINGS_ERR_MEMORY, its text naming
// the key, its section, its value and its built-in value.
xoError settingsRefuseMemory(const void* setting);

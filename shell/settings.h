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

#define PK_SETTING_INT(sec, name, def) extern int32_t name;
#define PK_SETTING_UNSIGNED(sec, name, def) extern uint32_t name;
#define PK_SETTING_BYTE(sec, name, def) extern uint8_t name;
#define PK_SETTING_WORD(sec, name, def) extern uint16_t name;
#define PK_SETTING_BOOL(sec, name, def) extern int32_t name;
#define PK_SETTING_HEX(sec, name, def) extern int32_t name;
#define PK_SETTING_STRING(sec, name, room, def) extern char name[room];
#define PK_SETTING_COORD(sec, name, x, y) extern xoVec name;
#define PK_SETTING_ANIMPAIR(sec, name, count, delay) extern SettingAnimPair name;
#define PK_SETTING_UNSIGNEDLIST(sec, name, n, defs) extern uint32_t name[n];
#define PK_SETTING_SOUNDEFFECTS(sec)
#define PK_SETTING_TUNES(sec)
#include "shell/settings.def"
#include "shell/settings_undef.inc"

// Reads "pocklets.ini" beside the executable; a missing file keeps the
// defaults. 0x80000000 when the transfer fails; the SETTINGS_ERR codes
// (registered here) when the path or the file is refused.
xoError settingsLoad();
// "pocklets.ini" in the folder of the given executable path;
// SETTINGS_ERR_PATH_TOO_LONG when the result would not fit PATH_MAX.
xoError settingsFilePathFor(const std::string& executable, std::string* path);
// Writes every key to the same file. Nothing in the game calls it.
xoError settingsSave();
// IO compressionschemetouseforsaving above 1 becomes 0; the values other
// modules divide by or index with are brought into range.
void settingsValidate();

// Reads or writes every key in file order through the current configuration
// (direction 0 reads, -1 writes).
xoError settingsTransfer(int32_t direction);
xoError settingsTransferSprites(int32_t direction);
xoError settingsTransferColours(int32_t direction);

// The same as settingsLoad/settingsSave with a file named by the caller.
// A file larger than SETTINGS_FILE_MAX_BYTES, or one that is not a plain
// file, is refused unread.
xoError settingsLoadFile(const char* path);
xoError settingsSaveFile(const char* path);
// Puts every key back to its built-in default.
void settingsRestoreDefaults();

// The refusal of an animation pair's frame count (a pair of the table):
// SETTINGS_ERR_FRAME_COUNT, its text naming the key, its section and value.
xoError settingsRefuseFrameCount(const SettingAnimPair* pair);

// Sound effects and tunes: the generic audio, sound and music stages and
// what the game and the front end play through them.
#pragma once
#include <allegro.h>

#include <cstdint>

#include "shell/sound_slots.h"
#include "xo/xoerror.h"
#include "xo/xomidi.h"

constexpr int32_t SOUND_SLOT_COUNT = 52;
constexpr int32_t SOUND_SAMPLE_COUNT = 41;
constexpr int32_t MUSIC_TUNE_COUNT = 7;

// A sound datafile that does not hold what the stages expect.
constexpr xoError AUDIO_ERR_SOUNDDATA = static_cast<xoError>(0x800022A0u);
constexpr xoError AUDIO_ERR_MUSICDATA = static_cast<xoError>(0x800022A1u);

// One sound effect. Volume, frequency and third value live in the settings
// (soundeffectsettings), read and written through soundGet/SetSlotValues.
struct SoundEffectSlot {
    SAMPLE* sample;
};

// One tune. Loop points, tempo range and bend rates live in the settings
// (tunesettings), read and written through the music accessors.
struct TuneRecord {
    xoMidiControl control;
};

extern SoundEffectSlot soundEffectSlots[SOUND_SLOT_COUNT];
extern TuneRecord musicTunes[MUSIC_TUNE_COUNT];
extern DATAFILE* soundDataFile;
extern DATAFILE* musicDataFile;
extern int32_t musicCurrentTune;
extern int32_t musicTempo;

// Stages 4-6.
xoError audioInit();
void audioShutdown();
xoError soundInit();
void soundShutdown();
xoError musicInit();
void musicShutdown();

// -1 when started (or when sound effects are off), 0 when it could not be played.
int32_t soundPlayAt(SoundSlot slot, int32_t x, int32_t y);
void soundStopAll();
// The volume and pan a slot of the given volume gets heard from (x, y).
void soundVolumeAndPan(int32_t volume, int32_t x, int32_t y, int32_t* outVolume, int32_t* outPan);

// -1 when started (or when music is off), 0 when it could not be started.
int32_t musicPlayTune(int32_t tune);
void musicStop();
int32_t musicGetCurrentTune();
int32_t musicSetTempoForSpeed(int32_t speed);
void musicPitchBend(int32_t amount);
// The tempo of a tune at a level speed, in beats per minute.
int32_t musicTempoForSpeed(int32_t tune, int32_t speed);

char* audioGetDigiDriverName(char* buffer);
char* musicGetMidiDriverName(char* buffer);

void soundSetSlotValues(SoundSlot slot, int32_t volume, int32_t frequency, int32_t third);
void soundGetSlotValues(SoundSlot slot, int32_t* volume, int32_t* frequency, int32_t* third);
void musicSetLoopPoints(int32_t tune, int32_t start, int32_t end);
void musicGetLoopPoints(int32_t tune, int32_t* start, int32_t* end);
// The loop a tune is played with: its settings when the player can loop
// there, else the whole piece.
void musicLoopToPlay(int32_t tune, int32_t* start, int32_t* end);
void musicSetTempoRange(int32_t tune, int32_t minimum, int32_t maximum);
void musicGetTempoRange(int32_t tune, int32_t* minimum, int32_t* maximum);
void musicSetPitchBendRate(int32_t tune, int32_t channel, int32_t rate);
void musicGetPitchBendRate(int32_t tune, int32_t channel, int32_t* rate);

// False when patches.dat beside the game is there but damaged or no file:
// the tunes then go without the software MIDI player (audio_patches.cpp).
bool audioPatchSetUsable();
// What the player is told once after start-up (the tunes are silent), or null.
const char* audioNotice();
void audioClearNotice();

// Registers the audio messages (once per error registry).
void audioRegisterErrors();

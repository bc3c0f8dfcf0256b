// Sound effects: 52 slots over the samples of "datfiles/pksfx.dat", played
// with distance attenuation and pan from a screen position.
#include <allegro.h>

#include "shell/audio.h"
#include "shell/settings.h"
#include "xo/xodatafile_layout.h"
#include "xo/xofile.h"
#include "xo/xogfx.h"

// Sample pointers into soundDataFile, set by soundInit and cleared by soundShutdown.
SoundEffectSlot soundEffectSlots[SOUND_SLOT_COUNT];
DATAFILE* soundDataFile = nullptr;

// The sample object each slot plays; several slots share one.
static const int32_t soundSlotObjects[SOUND_SLOT_COUNT] = {
    0,  1,  13, 2,  14, 3,  4,  5,  6,  7,   // 0-9
    7,  8,  8,  8,  9,  10, 11, 11, 11, 12,  // 10-19
    16, 12, 15, 15, 15, 17, 18, 18, 19, 20,  // 20-29
    21, 22, 23, 24, 24, 25, 26, 27, 28, 29,  // 30-39
    30, 31, 32, 33, 34, 35, 35, 36, 37, 38,  // 40-49
    39, 40,                                  // 50-51
};

static const xoDatafileObjects soundDataObjects[] = {
    {0, SOUND_SAMPLE_COUNT - 1, DAT_SAMPLE, 1, 0, 0, 0, 0, "a sound effect"},
};

static const xoDatafileLayout soundDataLayout = {"datfiles/pksfx.dat", SOUND_SAMPLE_COUNT, soundDataObjects, 1,
                                                 AUDIO_ERR_SOUNDDATA};

xoError soundInit() {
    // With sound effects off nothing is loaded and the slots stay null.
    if (!enablesoundeffects) return XO_OK;
    audioRegisterErrors();
    xoLog("Loading sound-data.");
    xoError r = xoLoadDatafileAs(&soundDataFile, &soundDataLayout);
    // On a load failure the slots keep their null samples.
    if (r < 0) return r;
    for (int32_t s = 0; s < SOUND_SLOT_COUNT; ++s)
        soundEffectSlots[s].sample = static_cast<SAMPLE*>(soundDataFile[soundSlotObjects[s]].dat);
    return XO_OK;
}

void soundShutdown() {
    if (!enablesoundeffects || !soundDataFile) return;
    for (SoundEffectSlot& s : soundEffectSlots) {
        // Every slot's sample is stopped before the datafile that owns it is unloaded.
        if (s.sample) stop_sample(s.sample);
        s.sample = nullptr;
    }
    xoUnloadDatafile(soundDataFile);
    soundDataFile = nullptr;
}

void soundVolumeAndPan(int32_t volume, int32_t x, int32_t y, int32_t* outVolume, int32_t* outPan) {
    int32_t w = xoGetScreenWidth(), h = xoGetScreenHeight();
    // An unknown screen size falls back to 640x480.
    if (w < 2) w = 640;
    if (h < 2) h = 480;
    // The distance outside the screen, 0 inside: with w = 640, x = 700 gives dx = 61.
    int64_t dx = x < 0 ? x : (x >= w - 1 ? x - (w - 1) : 0);
    int64_t dy = y < 0 ? y : (y >= h - 1 ? y - (h - 1) : 0);
    // Distance in squares of 32 pixels; far enough away it stays at the largest 16.16 value.
    int64_t squares2 = (dx * dx + dy * dy) / 1024;
    // 32767 is the largest integer itofix can hold.
    if (squares2 > 32767) squares2 = 32767;
    fixed d = fixsqrt(itofix(static_cast<int>(squares2)));
    // Within about 32 pixels of the screen, d is 0 and the volume stays whole.
    if (64 * d != 0) {
        // The divisor is 1 + 64d/w in 16.16: with w = 640 and d = 1 it is 1.1, so volume 200 plays
        // at about 181.
        fixed divisor = (itofix(w) + 64 * d) / w;
        volume = fixtoi(fixmul(itofix(volume), fixdiv(itofix(1), divisor)));
    }
    *outVolume = volume;
    // Pan is linear across the screen: x = 320 with w = 640 gives 127.
    if (x < 0) *outPan = 0;
    else if (x > w - 1) *outPan = 255;
    else *outPan = x * 255 / (w - 1);
}

int32_t soundPlayAt(SoundSlot sound, int32_t x, int32_t y) {
    // Returns -1 when sounds are off or a voice was started, and 0 for a slot out of range, an
    // unloaded slot, or no free voice.
    if (!enablesoundeffects) return -1;
    const int32_t slot = sound.index;
    if (slot < 0 || slot >= SOUND_SLOT_COUNT || !soundEffectSlots[slot].sample) return 0;
    const SettingSoundEffect& v = soundeffectsettings[slot];
    int32_t volume, pan;
    soundVolumeAndPan(v.volume, x, y, &volume, &pan);
    int voice = play_sample(soundEffectSlots[slot].sample, volume, pan, v.frequency, 0);
    return voice < 0 ? 0 : -1;
}

void soundStopAll() {
    if (!enablesoundeffects) return;
    for (const SoundEffectSlot& s : soundEffectSlots)
        if (s.sample) stop_sample(s.sample);
}

void soundSetSlotValues(SoundSlot sound, int32_t volume, int32_t frequency, int32_t third) {
    const int32_t slot = sound.index;
    if (slot < 0 || slot >= SOUND_SLOT_COUNT) return;
    // Only stores the values; a later soundPlayAt uses the volume and frequency.
    soundeffectsettings[slot] = {volume, frequency, third};
}

void soundGetSlotValues(SoundSlot sound, int32_t* volume, int32_t* frequency, int32_t* third) {
    const int32_t slot = sound.index;
    // An out-of-range slot leaves the outputs untouched, and null outputs are skipped.
    if (slot < 0 || slot >= SOUND_SLOT_COUNT) return;
    const SettingSoundEffect& v = soundeffectsettings[slot];
    if (volume) *volume = v.volume;
    if (frequency) *frequency = v.frequency;
    if (third) *third = v.third;
}

// The generic audio stage: the library's sound system and its drivers.
#include "shell/audio.h"

#include "platform/sound_mixing.h"
#include "shell/settings.h"
#include "xo/xosysinfo.h"

static const xoErrorText audioErrorTexts[] = {
    {AUDIO_ERR_SOUNDDATA, "The sound-data file does not hold the sound effects the game needs."},
    {AUDIO_ERR_MUSICDATA, "The music-data file does not hold the tunes the game needs."},
};

void audioRegisterErrors() {
    // Already registered is fine: the registry outlives a failed start-up attempt.
    for (const xoErrorText& e : audioErrorTexts) xoRegisterError(e.code, e.text);
}

static bool audioWanted() { return enablesoundeffects || enablemusic; }

xoError audioInit() {
    audioRegisterErrors();
    audioClearNotice();
    if (!audioWanted()) return XO_OK;
    // A damaged patch set would crash the player: the tunes go silent.
    const int midi = audioPatchSetUsable() ? MIDI_AUTODETECT : MIDI_NONE;
    // The mixer runs in a thread woken at its own rate.
    platformSoundMixingBegin();
    bool started = install_sound(DIGI_AUTODETECT, midi, nullptr) == 0;
    // The software MIDI player needs a digital voice: on a machine with no
    // sound device it refuses to start, so go on with the tunes silent.
    if (!started) started = install_sound(DIGI_AUTODETECT, MIDI_NONE, nullptr) == 0;
    platformSoundMixingEnd();
    return started ? XO_OK : XO_ERR_GENERIC;
}

void audioShutdown() {
    audioClearNotice();
    if (audioWanted()) remove_sound();
}

char* audioGetDigiDriverName(char* buffer) {
    return xoIdToString(buffer, digi_driver ? static_cast<uint32_t>(digi_driver->id) : 0);
}

char* musicGetMidiDriverName(char* buffer) {
    return xoIdToString(buffer, midi_driver ? static_cast<uint32_t>(midi_driver->id) : 0);
}

// The generic audio stage: the library's sound system and its drivers.
#include "shell/audio.h"

#include "shell/settings.h"
#include "shell/stages.h"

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
    if (!audioWanted()) return XO_OK;
    if (install_sound(DIGI_AUTODETECT, MIDI_AUTODETECT, nullptr) != 0) return XO_ERR_GENERIC;
    return XO_OK;
}

void audioShutdown() {
    if (audioWanted()) remove_sound();
}

// A driver id as four characters, "auto" when it holds none.
static char* audioIdText(char* buffer, uint32_t id) {
    if ((id >> 24) == 0) {
        buffer[0] = 'a';
        buffer[1] = 'u';
        buffer[2] = 't';
        buffer[3] = 'o';
    } else {
        for (int i = 0; i < 4; ++i) buffer[i] = static_cast<char>((id >> (24 - 8 * i)) & 0xFF);
    }
    buffer[4] = 0;
    return buffer;
}

char* audioGetDigiDriverName(char* buffer) {
    return audioIdText(buffer, digi_driver ? static_cast<uint32_t>(digi_driver->id) : 0);
}

char* musicGetMidiDriverName(char* buffer) {
    return audioIdText(buffer, midi_driver ? static_cast<uint32_t>(midi_driver->id) : 0);
}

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

// The ALSA driver's buffer, unless a config file sets its period or its
// count: 9 periods of 512 frames (104 ms at 44100 Hz). The mixing thread
// keeps it full, two periods written each time two are free, so it holds 7
// periods (81 ms) at the least, less how late a wake comes; an effect's
// first frame leaves it about three periods after that, 104 ms after the
// play call on average. Shorter periods would need more wakes than a still
// screen can spare.
static const char* const AUDIO_ALSA_FRAGSIZE = "512";
static const char* const AUDIO_ALSA_NUMFRAGS = "9";
constexpr int AUDIO_ALSA_DRIVER_NUMFRAGS = 5;  // the driver's own count

static const char* audioSoundKey(const char* name, const char* def);

// While the drivers start, the [sound] section is read through the hook.
static void audioHookSound(bool on) { hook_config_section("sound", nullptr, on ? audioSoundKey : nullptr, nullptr); }

// A key of [sound] as the config files have it; with neither buffer key set
// there, ours. Nothing is written to a file.
static const char* audioSoundKey(const char* name, const char* def) {
    audioHookSound(false);
    const char* value = get_config_string("sound", name, nullptr);
    const bool own =
        !get_config_string("sound", "alsa_fragsize", nullptr) && !get_config_string("sound", "alsa_numfrags", nullptr);
    audioHookSound(true);
    if (value) return value;
    if (own && ustricmp(name, "alsa_fragsize") == 0) return AUDIO_ALSA_FRAGSIZE;
    if (own && ustricmp(name, "alsa_numfrags") == 0) return AUDIO_ALSA_NUMFRAGS;
    return def;
}

xoError audioInit() {
    audioRegisterErrors();
    audioClearNotice();
    if (!audioWanted()) return XO_OK;
    // A damaged patch set would crash the player: the tunes go silent.
    const int midi = audioPatchSetUsable() ? MIDI_AUTODETECT : MIDI_NONE;
    // The mixer runs in a thread woken at its own rate.
    platformSoundMixingBegin();
    audioHookSound(true);
    bool started = install_sound(DIGI_AUTODETECT, midi, nullptr) == 0;
    // The software MIDI player needs a digital voice: on a machine with no
    // sound device it refuses to start, so go on with the tunes silent.
    if (!started) started = install_sound(DIGI_AUTODETECT, MIDI_NONE, nullptr) == 0;
    int periods = 0;
#ifdef DIGI_ALSA
    if (started && digi_driver && digi_driver->id == DIGI_ALSA)
        periods = get_config_int("sound", "alsa_numfrags", AUDIO_ALSA_DRIVER_NUMFRAGS);
#endif
    audioHookSound(false);
    platformSoundMixingEnd(periods);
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

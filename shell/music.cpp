// Tunes: the seven MIDI pieces of "datfiles/pkmusic.dat", looped, with the
// tempo following the level speed and the hurry-up pitch bend.
#include <allegro.h>

#include "shell/audio.h"
#include "shell/settings.h"
#include "xo/xodatafile_layout.h"
#include "xo/xofile.h"

// One record per tune, indexed like the datafile's objects. Each control's midi stays null until
// musicInit prepares it and is nulled again by musicShutdown; musicPlayTune refuses any tune whose
// midi is null.
TuneRecord musicTunes[MUSIC_TUNE_COUNT];
DATAFILE* musicDataFile = nullptr;
// -1 while nothing plays. It is set only once play_looped_midi accepted the piece, and cleared by
// musicStop.
int32_t musicCurrentTune = -1;
// The tempo last worked out by musicSetTempoForSpeed, kept as computed, so it can be 0 or below
// even though the player is never given less than 1.
int32_t musicTempo = 0;

// A single entry covering datafile indices 0 to MUSIC_TUNE_COUNT - 1, all of type DAT_MIDI.
static const xoDatafileObjects musicDataObjects[] = {
    {0, MUSIC_TUNE_COUNT - 1, DAT_MIDI, 0, 0, 0, 0, 0, "a tune"},
};

static const xoDatafileLayout musicDataLayout = {"datfiles/pkmusic.dat", MUSIC_TUNE_COUNT, musicDataObjects, 1,
                                                 AUDIO_ERR_MUSICDATA};

static bool musicTuneValid(int32_t tune) { return tune >= 0 && tune < MUSIC_TUNE_COUNT; }

xoError musicInit() {
    // With music off nothing loads and the call still succeeds; the other functions check
    // enablemusic too, so they stay inert.
    if (!enablemusic) return XO_OK;
    audioRegisterErrors();
    xoLog("Loading music-data.");
    xoError r = xoLoadDatafileAs(&musicDataFile, &musicDataLayout);
    if (r < 0) return r;
    xoMidiSetPitchBendRange(pitchbendrange);
    xoMidiEnableBendRangeControl();
    // Datafile object t is tune t, so musicTunes lines up with the tune numbers used everywhere
    // else.
    for (int32_t t = 0; t < MUSIC_TUNE_COUNT; ++t)
        xoMidiPrepare(&musicTunes[t].control, static_cast<MIDI*>(musicDataFile[t].dat));
    return XO_OK;
}

void musicShutdown() {
    // Only a loaded datafile is undone, and the pointer is nulled at the end, so a second call
    // does nothing.
    if (!enablemusic || !musicDataFile) return;
    // The player must not read a piece while it is put back.
    if (musicCurrentTune != -1) musicStop();
    for (TuneRecord& t : musicTunes) xoMidiRestore(&t.control);
    // With midi null, musicPlayTune returns 0 for every tune after shutdown.
    for (TuneRecord& t : musicTunes) t.control.midi = nullptr;
    xoUnloadDatafile(musicDataFile);
    musicDataFile = nullptr;
}

int32_t musicPlayTune(int32_t tune) {
    if (!enablemusic) return -1;
    // Returns -1 on success (also when music is off) and 0 when the tune is out of range, not
    // loaded or refused by the player.
    if (!musicTuneValid(tune) || !musicTunes[tune].control.midi) return 0;
    xoMidiResetChannelState();
    int32_t start, end;
    // The stored loop points are used when the piece plays them; otherwise the whole piece plays,
    // from 0 to -1.
    musicLoopToPlay(tune, &start, &end);
    if (play_looped_midi(musicTunes[tune].control.midi, start, end) != 0) return 0;
    musicCurrentTune = tune;
    return -1;
}

void musicStop() {
    if (!enablemusic) return;
    stop_midi();
    musicCurrentTune = -1;
}

int32_t musicGetCurrentTune() { return musicCurrentTune; }

int32_t musicTempoForSpeed(int32_t tune, int32_t speed) {
    if (!musicTuneValid(tune)) return 0;
    // Widened to 64 bits so that hi - lo cannot wrap when tempoMax is below tempoMin.
    int64_t lo = tunesettings[tune].tempoMin, hi = tunesettings[tune].tempoMax;
    // Linear from speed 10 (tempoMin) to speed 180 (tempoMax); speeds outside that range
    // extrapolate. Example: min 100, max 270, speed 95 gives 100 + 85 * 170 / 170 = 185.
    return static_cast<int32_t>(lo + (static_cast<int64_t>(speed) - 10) * (hi - lo) / 170);
}

int32_t musicSetTempoForSpeed(int32_t speed) {
    if (!musicTuneValid(musicCurrentTune)) return 0;
    int32_t tempo = musicTempoForSpeed(musicCurrentTune, speed);
    // A tempo of 0 or below reaches the player as 1 bpm.
    xoMidiSetTempoBpm(tempo > 0 ? static_cast<uint32_t>(tempo) : 1u, &musicTunes[musicCurrentTune].control);
    musicTempo = tempo;
    return 0;
}

void musicPitchBend(int32_t amount) {
    if (!musicTuneValid(musicCurrentTune)) return;
    const SettingTune& s = tunesettings[musicCurrentTune];
    // Channels with rate 0 are left alone; for the rest the shift is amount times rate, e.g.
    // amount 3 at rate 20 shifts by 60.
    for (int32_t c = 0; c < XO_MIDI_CHANNELS; ++c)
        if (s.pitchBendRates[c] != 0)
            xoMidiShiftChannelPitch(&musicTunes[musicCurrentTune].control, c, amount * s.pitchBendRates[c]);
}

void musicSetLoopPoints(int32_t tune, int32_t start, int32_t end) {
    if (!musicTuneValid(tune)) return;
    tunesettings[tune].loopStart = start;
    tunesettings[tune].loopEnd = end;
}

void musicLoopToPlay(int32_t tune, int32_t* start, int32_t* end) {
    *start = 0;
    *end = -1;
    if (!musicTuneValid(tune)) return;
    const SettingTune& s = tunesettings[tune];
    // The loop is used only if xoMidiLoopPlays accepts it; otherwise the whole-piece defaults set
    // above stand.
    if (!xoMidiLoopPlays(musicTunes[tune].control.midi, s.loopStart, s.loopEnd)) return;
    *start = s.loopStart;
    *end = s.loopEnd;
}

void musicGetLoopPoints(int32_t tune, int32_t* start, int32_t* end) {
    if (!musicTuneValid(tune)) return;
    // A null pointer is skipped. For an invalid tune both outputs are left untouched, so callers
    // must preset them.
    if (start) *start = tunesettings[tune].loopStart;
    if (end) *end = tunesettings[tune].loopEnd;
}

void musicSetTempoRange(int32_t tune, int32_t minimum, int32_t maximum) {
    if (!musicTuneValid(tune)) return;
    tunesettings[tune].tempoMin = static_cast<uint32_t>(minimum);
    tunesettings[tune].tempoMax = static_cast<uint32_t>(maximum);
}

void musicGetTempoRange(int32_t tune, int32_t* minimum, int32_t* maximum) {
    if (!musicTuneValid(tune)) return;
    // The cast back matches the cast in musicSetTempoRange, so a value set there reads back
    // unchanged.
    if (minimum) *minimum = static_cast<int32_t>(tunesettings[tune].tempoMin);
    if (maximum) *maximum = static_cast<int32_t>(tunesettings[tune].tempoMax);
}

void musicSetPitchBendRate(int32_t tune, int32_t channel, int32_t rate) {
    // Only channels 0 to XO_MIDI_CHANNELS - 1 exist in pitchBendRates; anything else is ignored.
    if (!musicTuneValid(tune) || channel < 0 || channel >= XO_MIDI_CHANNELS) return;
    tunesettings[tune].pitchBendRates[channel] = rate;
}

void musicGetPitchBendRate(int32_t tune, int32_t channel, int32_t* rate) {
    if (!musicTuneValid(tune) || channel < 0 || channel >= XO_MIDI_CHANNELS || !rate) return;
    *rate = tunesettings[tune].pitchBendRates[channel];
}

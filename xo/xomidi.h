// Live control of MIDI pieces: tempo and pitch bends patched in place.
#pragma once
#include <allegro.h>

#include <cstdint>

constexpr int32_t XO_MIDI_TRACKS = 32;
constexpr int32_t XO_MIDI_CHANNELS = 16;

struct xoMidiChannelIndex {
    uint8_t* programData;
    uint8_t* volumeData;
    uint8_t* panData;
    uint8_t* bendRangeData;
    uint8_t* bendRangeFineData;
    int32_t programCount;
    int32_t volumeCount;
    int32_t panCount;
    int32_t bendRangeCount;
    int32_t bendRangeFineCount;
    int32_t bBendUsed;
    int32_t bChannelUsed;
};

struct xoMidiControl {
    MIDI* midi;
    xoMidiChannelIndex channels[XO_MIDI_CHANNELS];
    uint8_t* tempoData;
    int32_t tempoCount;
    int32_t trackUsesChannel[XO_MIDI_TRACKS][XO_MIDI_CHANNELS];
    uint8_t* savedTrackData[XO_MIDI_TRACKS];
    int32_t savedTrackLength[XO_MIDI_TRACKS];
};

// Marks the added defaults track in savedTrackLength.
constexpr int32_t XO_MIDI_DEFAULTS_TRACK = -1;

void xoMidiSetPitchBendRange(uint8_t range);
void xoMidiEnableBendRangeControl();
// 0 when the piece already had all 32 tracks, -1 otherwise.
int32_t xoMidiPrepare(xoMidiControl* control, MIDI* midi);
// 1 when every track runs, event by event within its bytes, to an end-of-track
// event (Allegro's player reads a track until it meets one), else 0.
int32_t xoMidiWellFormed(const MIDI* midi);
// A variable-length number at *pos, at most four bytes, all inside len;
// *pos moves past it. False when it runs off the end or is too long.
bool xoMidiReadVarLen(const uint8_t* data, int32_t len, int32_t* pos, int32_t* value);
// Whether Allegro's player can loop the piece from beat start to beat end
// (-1: its end), in the player's own beat count. It spins for ever on a loop
// that holds no event (an empty one, 0 1, one past the piece's end) and
// refuses none of those.
bool xoMidiLoopPlays(const MIDI* midi, int32_t start, int32_t end);
void xoMidiRestore(xoMidiControl* control);
void xoMidiResetChannelState();
void xoMidiSetTempoBpm(uint32_t bpm, xoMidiControl* control);
void xoMidiShiftChannelPitch(xoMidiControl* control, int32_t channel, int32_t amount);

// Where the live operations send their events; Allegro's midi_out unless replaced.
typedef void (*xoMidiOutFn)(unsigned char* data, int length);
void xoMidiSetOutput(xoMidiOutFn fn);

// MIDI pieces copied into a patchable form, and their live tempo and bends.
#include "xo/xomidi.h"

#include <cstdlib>
#include <cstring>

// The playing device's bend range, used as the divisor when bends are rescaled; while it is 0,
// bends are left unscaled.
static uint8_t midiBendRange = 0;
// Both become nonzero only through xoMidiEnableBendRangeControl: this one turns on bend rescaling,
// the next one the added defaults track.
static int32_t midiBendScaling = 0;
static int32_t midiDefaultsTrack = 0;
// Last bend sent on each channel, as a 14-bit value starting at centre; live shifts accumulate
// here.
static int32_t midiLiveBend[XO_MIDI_CHANNELS] = {8192, 8192, 8192, 8192, 8192, 8192, 8192, 8192,
                                                 8192, 8192, 8192, 8192, 8192, 8192, 8192, 8192};
static xoMidiOutFn midiOutput = nullptr;

// Largest defaults track: 16 channels of 3 + 4 + 4 + 10 bytes, then end of track.
constexpr int32_t MIDI_DEFAULTS_TRACK_SIZE = 340;
constexpr int32_t MIDI_BEND_CENTRE = 8192;
constexpr int32_t MIDI_BEND_MAX = 16383;
constexpr uint8_t MIDI_META = 0xFF;
constexpr uint8_t MIDI_META_END_OF_TRACK = 0x2F;
constexpr uint8_t MIDI_META_TEMPO = 0x51;

static void midiSend(unsigned char* data, int length) {
    // Live events go to the function set by xoMidiSetOutput, else to Allegro's midi_out.
    if (midiOutput) midiOutput(data, length);
    else midi_out(data, length);
}

void xoMidiSetOutput(xoMidiOutFn fn) { midiOutput = fn; }

// A range of 0 would divide by zero during rescaling, so it becomes 1.
void xoMidiSetPitchBendRange(uint8_t range) { midiBendRange = range ? range : 1; }

// Affects later xoMidiPrepare calls; nothing shown turns the two back off.
void xoMidiEnableBendRangeControl() {
    midiBendScaling = -1;
    midiDefaultsTrack = -1;
}

void xoMidiResetChannelState() {
    // Only the live bends are reset; patched track bytes keep any earlier shifts.
    for (int32_t c = 0; c < XO_MIDI_CHANNELS; ++c) midiLiveBend[c] = MIDI_BEND_CENTRE;
}

bool xoMidiReadVarLen(const uint8_t* data, int32_t len, int32_t* pos, int32_t* value) {
    int32_t v = 0;
    // Seven bits per byte, with the high bit set on every byte but the last; for example, 0x81
    // 0x00 reads as 128. A fifth byte is refused, so the value stays within 28 bits.
    for (int32_t n = 0; n < 4; ++n) {
        // On failure *pos may already have moved, and *value is not written.
        if (*pos >= len) return false;
        uint8_t b = data[(*pos)++];
        v = (v << 7) | (b & 0x7F);
        if (!(b & 0x80)) {
            *value = v;
            return true;
        }
    }
    return false;
}

// One event of a track: its status and where its data bytes lie.
struct MidiEvent {
    int32_t start;      // first byte of the delta time
    int32_t statusPos;  // the status byte, or the first data byte under running status
    uint8_t status;
    // First byte after the status, whether the status was written out or implied.
    int32_t dataPos;
    // Data bytes; for SysEx and meta events this covers the type, length and payload bytes
    // together.
    int32_t size;
};

// Reads the event at *pos; 1 read, 0 end of the bytes, -1 malformed.
static int32_t midiNextEvent(const uint8_t* data, int32_t len, int32_t* pos, uint8_t* running, MidiEvent* ev) {
    // Running out of bytes at an event boundary is a clean end.
    if (*pos >= len) return 0;
    ev->start = *pos;
    int32_t delta;
    if (!xoMidiReadVarLen(data, len, pos, &delta)) return -1;
    if (*pos >= len) return -1;
    ev->statusPos = *pos;
    if (data[*pos] & 0x80) {
        ev->status = data[(*pos)++];
        // Only channel statuses set running status; system and meta events leave the previous one
        // in force.
        if (ev->status < 0xF0) *running = ev->status;
    } else {
        // A data byte with no channel status before it is malformed.
        if (!*running) return -1;
        ev->status = *running;
    }
    ev->dataPos = *pos;
    uint8_t s = ev->status;
    int64_t size;
    // Note off and on, key pressure, controller, bend and song position carry two data bytes;
    // program change, channel pressure and song select carry one.
    if (s < 0xC0 || (s >= 0xE0 && s < 0xF0) || s == 0xF2) {
        size = 2;
    } else if (s < 0xE0 || s == 0xF3) {
        size = 1;
    } else if (s == 0xF0 || s == 0xF7 || s == MIDI_META) {
        // A meta event's type byte comes before its length. For FF 51 03 and three bytes, p starts
        // past the 51 and reads 03, so size = 2 + 3 = 5: type, length and payload.
        int32_t p = *pos + (s == MIDI_META ? 1 : 0);
        int32_t n;
        if (!xoMidiReadVarLen(data, len, &p, &n)) return -1;
        // 64 bits keep the sum from overflowing before it is checked against the remaining bytes.
        size = static_cast<int64_t>(p - *pos) + n;
    } else {
        // Other system statuses carry no data.
        size = 0;
    }
    if (size > len - *pos) return -1;
    ev->size = static_cast<int32_t>(size);
    // Channel data bytes must have the high bit clear; otherwise the event is malformed.
    if (s < 0xF0)
        for (int32_t i = 0; i < ev->size; ++i)
            if (data[*pos + i] & 0x80) return -1;
    *pos += ev->size;
    return 1;
}

static bool midiIsEndOfTrack(const uint8_t* data, const MidiEvent& ev) {
    // Meta data starts at the type byte, so this tests the type.
    return ev.status == MIDI_META && data[ev.dataPos] == MIDI_META_END_OF_TRACK;
}

// 14-bit bend from its two data bytes, low seven bits first.
static int32_t midiBendValue(const uint8_t* d) { return (d[1] << 7) | d[0]; }

static void midiStoreBend(uint8_t* d, int32_t v) {
    d[0] = static_cast<uint8_t>(v & 0x7F);
    d[1] = static_cast<uint8_t>((v >> 7) & 0x7F);
}

// Records one copied channel event of track t.
static void midiIndexChannelEvent(xoMidiControl* control, int32_t t, uint8_t status, uint8_t* d, uint8_t* rpnHigh,
                                  uint8_t* rpnLow) {
    // c is the channel. It is marked used both overall and for track t; xoMidiShiftChannelPitch
    // uses the per-track mark to skip tracks.
    int32_t c = status & 0x0F;
    xoMidiChannelIndex& ch = control->channels[c];
    ch.bChannelUsed = -1;
    control->trackUsesChannel[t][c] = -1;
    switch (status & 0xF0) {
        case 0xC0:
            // Each pointer keeps the latest occurrence and each count says how many there were;
            // the rescaling below and xoMidiSetTempoBpm act only on a count of 1.
            ch.programData = d;
            ++ch.programCount;
            break;
        case 0xB0:
            switch (d[0]) {
                case 7:
                    // d[0] is the controller number, so d + 1 is its value byte.
                    ch.volumeData = d + 1;
                    ++ch.volumeCount;
                    break;
                case 10:
                    ch.panData = d + 1;
                    ++ch.panCount;
                    break;
                // Controllers 101 and 100 select a registered parameter for each channel; the
                // selection persists across events and, because the arrays are shared, across
                // tracks.
                case 101: rpnHigh[c] = d[1]; break;
                case 100: rpnLow[c] = d[1]; break;
                case 6:
                    // Data entry while parameter 0/0 is selected sets the bend range.
                    if (rpnHigh[c] == 0 && rpnLow[c] == 0) {
                        ch.bendRangeData = d + 1;
                        ++ch.bendRangeCount;
                    }
                    break;
                case 38:
                    if (rpnHigh[c] == 0 && rpnLow[c] == 0) {
                        ch.bendRangeFineData = d + 1;
                        ++ch.bendRangeFineCount;
                    }
                    break;
            }
            break;
        case 0xE0:
            if (midiBendScaling && midiBendRange) {
                // Uses the piece's own range if it set one exactly once before this event, else 2.
                // For example, r = 2, device range 12 and bend 16383 give (8191 × 2) / 12 = 1365,
                // stored as 9557.
                int32_t r = ch.bendRangeCount == 1 ? *ch.bendRangeData : 2;
                int32_t w = (midiBendValue(d) - MIDI_BEND_CENTRE) * r / midiBendRange + MIDI_BEND_CENTRE;
                // Clamping keeps the result a valid 14-bit value when the piece's range exceeds
                // the device's.
                if (w < 0) w = 0;
                if (w > MIDI_BEND_MAX) w = MIDI_BEND_MAX;
                midiStoreBend(d, w);
            }
            ch.bBendUsed = -1;
            break;
    }
}

// Copies track t with a status byte on every event and indexes it. A track
// that is malformed or cannot be copied stays as it was, and so does the record.
static void midiPrepareTrack(xoMidiControl* control, int32_t t, uint8_t* rpnHigh, uint8_t* rpnLow) {
    MIDI* midi = control->midi;
    const uint8_t* src = midi->track[t].data;
    int32_t len = midi->track[t].len;
    // The upper bound keeps len * 2, and so every output offset, within int32_t.
    if (len <= 0 || len > 0x3FFFFFFF) return;
    // Writing out a running status adds one byte to an event of at least two bytes (delta and
    // data), so the copy can at most double in size.
    uint8_t* out = static_cast<uint8_t*>(std::malloc(static_cast<size_t>(len) * 2));
    if (!out) return;

    // Snapshot of the record, so that indexing done before a malformed event is found can be
    // undone.
    xoMidiControl* before = static_cast<xoMidiControl*>(std::malloc(sizeof(xoMidiControl)));
    if (!before) {
        std::free(out);
        return;
    }
    std::memcpy(before, control, sizeof(xoMidiControl));
    uint8_t rpnHighBefore[XO_MIDI_CHANNELS], rpnLowBefore[XO_MIDI_CHANNELS];
    std::memcpy(rpnHighBefore, rpnHigh, XO_MIDI_CHANNELS);
    std::memcpy(rpnLowBefore, rpnLow, XO_MIDI_CHANNELS);

    int32_t pos = 0, o = 0, r;
    uint8_t running = 0;
    MidiEvent ev;
    while ((r = midiNextEvent(src, len, &pos, &running, &ev)) > 0) {
        // Delta-time bytes are copied unchanged.
        std::memcpy(out + o, src + ev.start, ev.statusPos - ev.start);
        o += ev.statusPos - ev.start;
        out[o++] = ev.status;
        // Indexed pointers aim into the copy, which becomes the track, so patches reach the bytes
        // that play.
        uint8_t* d = out + o;
        std::memcpy(d, src + ev.dataPos, ev.size);
        o += ev.size;
        if (ev.status < 0xF0) {
            midiIndexChannelEvent(control, t, ev.status, d, rpnHigh, rpnLow);
        } else if (ev.status == MIDI_META) {
            // Bytes after the end of track are left out of the copy.
            if (d[0] == MIDI_META_END_OF_TRACK) break;
            // Only a well-formed tempo event can be patched.
            if (d[0] == MIDI_META_TEMPO && ev.size == 5 && d[1] == 3) {
                control->tempoData = d + 2;
                ++control->tempoCount;
            }
        }
    }
    // On a malformed event, the track, the record and the parameter selections all go back to how
    // they were.
    if (r < 0) {
        std::memcpy(control, before, sizeof(xoMidiControl));
        std::memcpy(rpnHigh, rpnHighBefore, XO_MIDI_CHANNELS);
        std::memcpy(rpnLow, rpnLowBefore, XO_MIDI_CHANNELS);
        std::free(before);
        std::free(out);
        return;
    }
    std::free(before);
    // The original bytes are kept, not freed, for xoMidiRestore to put back.
    control->savedTrackData[t] = midi->track[t].data;
    control->savedTrackLength[t] = len;
    midi->track[t].data = out;
    midi->track[t].len = o;
}

static void midiAddDefaultsTrack(xoMidiControl* control, int32_t t) {
    // Sized for every channel needing every default: 16 × 21 + 4 = 340 bytes, so the writes below
    // stay inside the buffer.
    uint8_t* buf = static_cast<uint8_t*>(std::malloc(MIDI_DEFAULTS_TRACK_SIZE));
    if (!buf) return;
    int32_t o = 0;
    for (int32_t c = 0; c < XO_MIDI_CHANNELS; ++c) {
        xoMidiChannelIndex& ch = control->channels[c];
        uint8_t cc = static_cast<uint8_t>(0xB0 + c);
        // Only channels with no such event get one, always at delta 0, so every default takes
        // effect at the start.
        if (ch.programCount == 0) {
            buf[o++] = 0;
            buf[o++] = static_cast<uint8_t>(0xC0 + c);
            ch.programData = buf + o;
            buf[o++] = 0;
            ch.programCount = 1;
        }
        if (ch.volumeCount == 0) {
            buf[o++] = 0;
            buf[o++] = cc;
            buf[o++] = 7;
            ch.volumeData = buf + o;
            buf[o++] = 100;
            ch.volumeCount = 1;
        }
        if (ch.panCount == 0) {
            buf[o++] = 0;
            buf[o++] = cc;
            buf[o++] = 10;
            ch.panData = buf + o;
            buf[o++] = 64;
            ch.panCount = 1;
        }
        if (ch.bendRangeCount == 0) {
            // Three controller events, the last two under running status: select 101 = 0, then 100
            // = 0, then data entry carrying the device's bend range.
            const uint8_t rpn[] = {0, cc, 101, 0, 0, 100, 0, 0, 6};
            std::memcpy(buf + o, rpn, sizeof rpn);
            o += sizeof rpn;
            ch.bendRangeData = buf + o;
            buf[o++] = midiBendRange;
            ch.bendRangeCount = 1;
        }
    }
    // A zero-length end-of-track meta event at delta 0 closes the track.
    const uint8_t end[] = {0, MIDI_META, MIDI_META_END_OF_TRACK, 0};
    std::memcpy(buf + o, end, sizeof end);
    o += sizeof end;
    control->midi->track[t].data = buf;
    control->midi->track[t].len = o;
    // Null data together with the marker length tells xoMidiRestore to free this buffer rather
    // than restore an original.
    control->savedTrackData[t] = nullptr;
    control->savedTrackLength[t] = XO_MIDI_DEFAULTS_TRACK;
}

int32_t xoMidiWellFormed(const MIDI* midi) {
    if (!midi) return 0;
    for (const auto& track : midi->track) {
        // Empty slots are skipped; any other track must reach end of track before its bytes run
        // out or turn malformed.
        if (!track.data || track.len <= 0) continue;
        int32_t pos = 0;
        uint8_t running = 0;
        MidiEvent ev;
        bool ended = false;
        while (!ended && midiNextEvent(track.data, track.len, &pos, &running, &ev) > 0)
            ended = midiIsEndOfTrack(track.data, ev);
        if (!ended) return 0;
    }
    return 1;
}

bool xoMidiLoopPlays(const MIDI* midi, int32_t start, int32_t end) {
    if (!midi || midi->divisions <= 0 || start < 0 || (end != -1 && (end < 2 || end <= start))) return false;
    // The player counts beats from 1: at tick t it is at beat t / divisions
    // + 1, and it loops as soon as that reaches the end. A loop from 0
    // starts again at beat 1; one from beat s goes on from the first event
    // at or after tick (s - 1) * divisions. That event must come before the
    // loop's end (or before the piece's last), else the player loops at once,
    // for ever.
    const int64_t div = midi->divisions;
    // For example, divisions 96 and start 3 give from = 192; start 0 and start 1 both give 0.
    const int64_t from = start > 0 ? (static_cast<int64_t>(start) - 1) * div : 0;
    int64_t last = 0, first = INT64_MAX;
    for (const auto& track : midi->track) {
        if (!track.data || track.len <= 0) continue;
        int32_t pos = 0, delta = 0;
        uint8_t running = 0;
        MidiEvent ev;
        int64_t tick = 0;
        while (midiNextEvent(track.data, track.len, &pos, &running, &ev) > 0) {
            int32_t at = ev.start;
            // midiNextEvent does not return the delta, so it is read again from the event's start;
            // it has just been read successfully there.
            xoMidiReadVarLen(track.data, track.len, &at, &delta);
            tick += delta;
            // first is the earliest event at or after from in any track.
            if (tick >= from && tick < first) first = tick;
            if (midiIsEndOfTrack(track.data, ev)) break;
        }
        // last is the latest final tick over all tracks, end of track included; a malformed track
        // counts up to its last good event.
        if (tick > last) last = tick;
    }
    if (first == INT64_MAX) return false;
    if (end == -1) return first < last;
    // For example, divisions 96 and end 3 give stop = 192, so the loop plays only if some event at
    // or after from lies before tick 192 and the piece reaches tick 192.
    const int64_t stop = (static_cast<int64_t>(end) - 1) * div;
    return first < stop && stop <= last;
}

int32_t xoMidiPrepare(xoMidiControl* control, MIDI* midi) {
    if (!control) return 0;
    // Cleared first, so every count starts at 0 and no saved pointer is left over.
    std::memset(control, 0, sizeof *control);
    // midi is recorded even when null, so xoMidiRestore works on the same piece.
    control->midi = midi;
    if (!midi) return 0;
    // Parameter selections are shared across tracks, so a selection made in one track applies in
    // the next.
    uint8_t rpnHigh[XO_MIDI_CHANNELS] = {0};
    uint8_t rpnLow[XO_MIDI_CHANNELS] = {0};
    int32_t t = 0;
    // Tracks are taken up to the first empty slot.
    for (; t < XO_MIDI_TRACKS && midi->track[t].data; ++t) midiPrepareTrack(control, t, rpnHigh, rpnLow);
    // No free slot is left for the defaults track; the tracks already prepared stay prepared.
    if (t >= XO_MIDI_TRACKS) return 0;
    if (midiDefaultsTrack) midiAddDefaultsTrack(control, t);
    return -1;
}

void xoMidiRestore(xoMidiControl* control) {
    if (!control || !control->midi) return;
    MIDI* midi = control->midi;
    for (int32_t t = 0; t < XO_MIDI_TRACKS && midi->track[t].data; ++t) {
        // The defaults track was allocated here and has no original, so it is freed and its slot
        // emptied, which also ends this loop.
        if (control->savedTrackLength[t] == XO_MIDI_DEFAULTS_TRACK) {
            std::free(midi->track[t].data);
            midi->track[t].data = nullptr;
            midi->track[t].len = 0;
        } else if (control->savedTrackData[t]) {
            std::free(midi->track[t].data);
            midi->track[t].data = control->savedTrackData[t];
            midi->track[t].len = control->savedTrackLength[t];
        }
    }
    std::memset(control, 0, sizeof *control);
    control->midi = midi;
}

void xoMidiSetTempoBpm(uint32_t bpm, xoMidiControl* control) {
    // Microseconds per beat: 120 bpm gives 60000000 / 120 = 500000. A bpm of 0 is treated as 1.
    uint32_t tempo = 60000000u / (bpm ? bpm : 1);
    unsigned char msg[6] = {MIDI_META,
                            MIDI_META_TEMPO,
                            3,
                            static_cast<unsigned char>((tempo >> 16) & 0xFF),
                            static_cast<unsigned char>((tempo >> 8) & 0xFF),
                            static_cast<unsigned char>(tempo & 0xFF)};
    // The piece's bytes are patched only when it holds exactly one tempo event.
    if (control && control->tempoCount == 1) std::memcpy(control->tempoData, msg + 3, 3);
    // Allegro's player reads the piece's division for a tempo event: only while one plays.
    if (midi_pos >= 0) midiSend(msg, sizeof msg);
}

void xoMidiShiftChannelPitch(xoMidiControl* control, int32_t channel, int32_t amount) {
    if (channel < 0 || channel >= XO_MIDI_CHANNELS) return;
    // Masking to 14 bits keeps the live bend between 0 and 16383.
    midiLiveBend[channel] = (midiLiveBend[channel] + amount) & 0x3FFF;
    if (control && control->midi && control->channels[channel].bBendUsed) {
        for (int32_t t = 0; t < XO_MIDI_TRACKS; ++t) {
            // Tracks in which the channel never appeared hold none of its bends.
            if (!control->trackUsesChannel[t][channel]) continue;
            uint8_t* data = control->midi->track[t].data;
            int32_t len = control->midi->track[t].len;
            int32_t pos = 0;
            uint8_t running = 0;
            MidiEvent ev;
            while (data && midiNextEvent(data, len, &pos, &running, &ev) > 0) {
                // Each bend of this channel in the track moves by the same amount, masked to 14
                // bits, so playback from the patched bytes keeps the shift.
                if (ev.status == 0xE0 + channel) {
                    uint8_t* d = data + ev.dataPos;
                    midiStoreBend(d, (midiBendValue(d) + amount) & 0x3FFF);
                } else if (midiIsEndOfTrack(data, ev)) {
                    break;
                }
            }
            break;
        }
    }
    // The live value goes out at once as a bend event, low seven bits first.
    unsigned char msg[3] = {static_cast<unsigned char>(0xE0 + channel),
                            static_cast<unsigned char>(midiLiveBend[channel] & 0x7F),
                            static_cast<unsigned char>(midiLiveBend[channel] >> 7)};
    midiSend(msg, sizeof msg);
}

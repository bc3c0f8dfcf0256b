// Standard MIDI files built from timed events.
#include "assets/midiwriter.h"

#include <algorithm>
#include <stdexcept>

// Writes a MIDI variable-length number, seven bits a byte, most significant first, with 0x80 set
// on every byte but the last: 200 (0xC8) is split into 0x48 and 0x81, then written 0x81 0x48; 0
// gives one 0x00 byte.
static void putVarLen(std::vector<uint8_t>& out, uint32_t v) {
    uint8_t buf[5];
    int n = 0;
    buf[n++] = v & 0x7F;
    while (v >>= 7) buf[n++] = static_cast<uint8_t>(0x80 | (v & 0x7F));
    while (n) out.push_back(buf[--n]);
}

static void put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<uint8_t>(v >> s));
}

void MidiTrack::add(uint32_t tick, int order, std::vector<uint8_t> data) {
    // seq is the insertion index and the last tie-break in bytes, so events of equal tick and
    // order keep the order they were added.
    events_.push_back({tick, order, static_cast<uint32_t>(events_.size()), std::move(data)});
}

void MidiTrack::name(const std::string& text) {
    std::vector<uint8_t> d = {0xFF, 0x03};
    putVarLen(d, static_cast<uint32_t>(text.size()));
    d.insert(d.end(), text.begin(), text.end());
    add(0, 1, d);
}

void MidiTrack::tempo(uint32_t tick, uint32_t bpm) {
    // Microseconds per quarter note in three bytes: 120 bpm gives 500000, written 07 A1 20.
    uint32_t us = 60000000u / bpm;
    add(tick, 1,
        {0xFF, 0x51, 0x03, static_cast<uint8_t>(us >> 16), static_cast<uint8_t>(us >> 8), static_cast<uint8_t>(us)});
}

void MidiTrack::timeSignature(uint32_t tick, int beatsPerBar) {
    // Denominator 2 is a power of two, a quarter note, followed by 24 MIDI clocks per click and 8
    // thirty-seconds per quarter.
    add(tick, 1, {0xFF, 0x58, 0x04, static_cast<uint8_t>(beatsPerBar), 2, 24, 8});
}

void MidiTrack::program(uint32_t tick, int channel, int program) {
    add(tick, 1, {static_cast<uint8_t>(0xC0 | channel), static_cast<uint8_t>(program)});
}

void MidiTrack::controller(uint32_t tick, int channel, int number, int value) {
    add(tick, 1, {static_cast<uint8_t>(0xB0 | channel), static_cast<uint8_t>(number), static_cast<uint8_t>(value)});
}

void MidiTrack::note(uint32_t tick, uint32_t length, int channel, int key, int velocity) {
    if (key < 0 || key > 127) throw std::runtime_error("note out of range");
    // The note-on sorts after settings at its tick (order 2) and the note-off before them (order
    // 0), so a note ending where another starts is released first.
    add(tick, 2, {static_cast<uint8_t>(0x90 | channel), static_cast<uint8_t>(key), static_cast<uint8_t>(velocity)});
    // Note-off as a note-on of velocity 0, so running status carries through.
    add(tick + length, 0, {static_cast<uint8_t>(0x90 | channel), static_cast<uint8_t>(key), 0});
}

std::vector<uint8_t> MidiTrack::bytes(uint32_t endTick) const {
    // Sorting a copy keeps bytes const and lets it run again with another endTick.
    std::vector<Event> ev = events_;
    std::sort(ev.begin(), ev.end(), [](const Event& a, const Event& b) {
        if (a.tick != b.tick) return a.tick < b.tick;
        if (a.order != b.order) return a.order < b.order;
        return a.seq < b.seq;
    });
    std::vector<uint8_t> out;
    uint32_t now = 0;
    uint8_t running = 0;
    for (const Event& e : ev) {
        if (e.tick > endTick) throw std::runtime_error("event after the end of the track");
        putVarLen(out, e.tick - now);
        now = e.tick;
        size_t from = 0;
        // Channel messages repeat their status only when it changes: two note events on channel 0
        // give 90 3C 64 and then just 3C 00. Meta events clear running status, so the next channel
        // message writes its status again.
        if (e.data[0] < 0xF0) {
            if (e.data[0] == running) from = 1;
            running = e.data[0];
        } else {
            running = 0;
        }
        out.insert(out.end(), e.data.begin() + static_cast<long>(from), e.data.end());
    }
    // The end-of-track event comes endTick - now ticks after the last event; the throw above keeps
    // this difference from going negative.
    putVarLen(out, endTick - now);
    out.insert(out.end(), {0xFF, 0x2F, 0x00});
    return out;
}

std::vector<uint8_t> midiFile(uint16_t division, const std::vector<std::vector<uint8_t>>& tracks) {
    // MThd with length 6 and format 1, then the track count and division as 16-bit big-endian
    // values; each track becomes an MTrk chunk with its 32-bit length.
    std::vector<uint8_t> out = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1};
    out.push_back(static_cast<uint8_t>(tracks.size() >> 8));
    out.push_back(static_cast<uint8_t>(tracks.size()));
    out.push_back(static_cast<uint8_t>(division >> 8));
    out.push_back(static_cast<uint8_t>(division));
    for (const auto& t : tracks) {
        out.insert(out.end(), {'M', 'T', 'r', 'k'});
        put32(out, static_cast<uint32_t>(t.size()));
        out.insert(out.end(), t.begin(), t.end());
    }
    return out;
}

// Builds standard MIDI files (format 1) from timed events.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

class MidiTrack {
public:
    void name(const std::string& text);
    void tempo(uint32_t tick, uint32_t bpm);
    void timeSignature(uint32_t tick, int beatsPerBar);
    void program(uint32_t tick, int channel, int program);
    void controller(uint32_t tick, int channel, int number, int value);
    void note(uint32_t tick, uint32_t length, int channel, int key, int velocity);
    // The track's bytes, events in time order with running status, ended at endTick.
    std::vector<uint8_t> bytes(uint32_t endTick) const;

private:
    struct Event {
        uint32_t tick;
        int order;  // at one tick: note-offs, then settings, then note-ons
        uint32_t seq;
        std::vector<uint8_t> data;
    };
    void add(uint32_t tick, int order, std::vector<uint8_t> data);
    std::vector<Event> events_;
};

// A format 1 file with the given ticks per quarter note.
std::vector<uint8_t> midiFile(uint16_t division, const std::vector<std::vector<uint8_t>>& tracks);

// "pkmusic.dat": seven short, cheerful, loopable tunes, objects 0-6.
// Tune 0 plays over the front end, tunes 1-6 over the levels. Each tune is a
// whole number of bars that loops from its first beat, with exactly one tempo
// event (the game sets it live from the level speed). Its own tempo is the
// tempo its default settings give at level speed 60.
//
// Notation: a melody is bars separated by "|"; a note is a name, optional
// "#" or "b", an octave and ":length" in the tune's units (default 1), "r"
// rests. Chords, one per bar (a comma splits a bar evenly): root, then "",
// "m", "7", "m7" or "maj7". Drums: one bar in sixteenths: k kick, s snare,
// h closed hat, o open hat, c clap, t tom, "." nothing.
#include <algorithm>
#include <cctype>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "assets/asset_writer.h"
#include "assets/midiwriter.h"

namespace {

// General MIDI programs used here (all present in the freepats set).
enum Program { PIANO = 0, ELECTRIC_PIANO = 4, GLOCKENSPIEL = 9, XYLOPHONE = 13, ACCORDION = 21, NYLON_GUITAR = 24,
               ACOUSTIC_BASS = 32, FINGER_BASS = 33, SYNTH_BASS = 38, PIZZICATO = 45, HARP = 46, STRINGS = 48,
               TRUMPET = 56, TUBA = 58, CLARINET = 71, FLUTE = 73, RECORDER = 74, SQUARE_LEAD = 80 };

enum Accompaniment {
    OOMPAH,    // bass on the strong beats, chord on the off beats
    ARPEGGIO,  // broken chord in the tune's units, bass holding the root
    STRUM,     // chord on every beat, walking bass
    WALTZ,     // bass on one, chord on two and three
};

struct TuneScore {
    const char* name;
    uint32_t bpm;
    int beatsPerBar;
    int unitsPerBeat;  // melody units per quarter note
    int lead, pad, bass;
    Accompaniment style;
    const char* chords;
    const char* melody;
    const char* drums;
};

const TuneScore tunes[] = {
    {"coop_welcome", 120, 4, 2, XYLOPHONE, NYLON_GUITAR, ACOUSTIC_BASS, STRUM,
     "C | Am | F | G | C | Am | Dm,G | C | F | G | Em | Am | F | G | C,Am | Dm,G",
     "e5:2 g5 e5 c5:2 e5 g5 | a5:3 g5 e5:2 c5:2 | f5:2 a5 f5 c5:2 f5 a5 | g5:4 d5:2 b4:2 |"
     "c5 e5 g5 c6 e6:2 g5:2 | a5 g5 a5 c6 e5:4 | f5:2 a5:2 g5 f5 e5 d5 | c5:6 r:2 |"
     "a5:2 c6:2 a5 g5 f5:2 | g5:2 b5:2 d6:4 | e6 d6 b5 g5 e5:2 g5:2 | a5:6 r:2 |"
     "f5 a5 c6 a5 f5:2 a5:2 | g5 b5 d6 b5 g5:4 | e6:2 c6:2 a5:2 c6:2 | d6:2 c6 a5 b5:2 g5:2",
     "k.h.s.h.k.hks.h."},
    {"pipe_polka", 172, 4, 2, ACCORDION, PIZZICATO, TUBA, OOMPAH,
     "G | D7 | D7 | G | G | C | D7 | G | C | G | D7 | G | C | G | D7 | G",
     "d5 b4 d5 g5 b5:2 g5:2 | a5 f#5 a5 c6 d6:2 c6:2 | c6 b5 a5 f#5 d5:2 a5:2 | g5:2 b4:2 g4:4 |"
     "d5 b4 d5 g5 b5:2 d6:2 | e6 d6 c6 b5 c6:2 g5:2 | f#5 g5 a5 f#5 d5:2 f#5:2 | g5:6 r:2 |"
     "e5 g5 c6 g5 e5 g5 c6 e6 | d6:2 b5:2 g5:4 | c6 b5 a5 g5 f#5 a5 d6 c6 | b5:2 g5:2 d5:4 |"
     "e5 g5 c6 g5 e5 g5 c6 e6 | d6:2 b5 d6 g6:4 | f#6 e6 d6 c6 a5:2 f#5:2 | g5:2 d5:2 g4:2 r:2",
     "k...s...k...s.s."},
    {"warm_incubator", 76, 4, 4, FLUTE, HARP, ACOUSTIC_BASS, ARPEGGIO,
     "F | Dm | Bb | C | F | Dm | Gm,C | F",
     "c6:4 a5:2 c6:2 f6:6 e6:2 | d6:4 a5:4 f5:8 | d6:2 c6:2 bb5:2 a5:2 f5:4 d5:4 | e5:4 g5:4 c6:8 |"
     "c6:4 a5:2 c6:2 f6:6 g6:2 | a6:4 f6:4 d6:8 | bb5:2 a5:2 g5:2 bb5:2 e6:4 c6:4 | f6:12 r:4",
     "k...h.h.s...h.h."},
    {"egg_hunt", 109, 4, 2, RECORDER, ELECTRIC_PIANO, FINGER_BASS, STRUM,
     "D | G | A | D | Bm | G | Em,A | D",
     "f#5 a5 d6 a5 f#5:2 e5 d5 | g5:2 b5:2 d6:3 b5 | a5 c#6 e6 c#6 a5:2 g5:2 | f#5:4 d5:4 |"
     "b5 a5 b5 d6 f#6:2 d6:2 | e6 d6 b5 g5 b5:2 d6:2 | e6:2 g6:2 c#6:2 e6:2 | d6:6 r:2",
     "k.h.s.h.k.hks.hh"},
    {"duck_parade", 102, 4, 2, TRUMPET, PIZZICATO, TUBA, OOMPAH,
     "Bb | Bb | F7 | Bb | Eb | Bb | F7 | Bb",
     "f5:2 bb5:2 d6:3 bb5 | f5:2 bb5 c6 d6:2 bb5:2 | c6 d6 eb6 c6 a5:2 f5:2 | bb5:4 r:2 f5:2 |"
     "g5:2 bb5:2 eb6:3 d6 | d6 c6 bb5 a5 bb5:2 f5:2 | a5 bb5 c6 eb6 c6:2 a5:2 | bb5:6 r:2",
     "k.ssk.s.k.ssk.ss"},
    {"spacewarp_shuffle", 151, 4, 2, SQUARE_LEAD, ELECTRIC_PIANO, SYNTH_BASS, ARPEGGIO,
     "A | F#m | D | E | A | F#m | D,E | A",
     "e5 a5 c#6 e6 c#6:2 a5:2 | f#5 a5 c#6 f#6 e6:2 c#6:2 | d6 c#6 b5 a5 f#5:2 a5:2 | g#5:2 b5:2 e6:4 |"
     "a5 c#6 e6 a6 g#6:2 e6:2 | f#6 e6 c#6 a5 c#6:2 e6:2 | f#6:2 d6:2 e6:2 g#5:2 | a5:6 r:2",
     "k.h.c.h.k.hkc.ho"},
    {"final_sprint", 153, 3, 2, PIANO, STRINGS, ACOUSTIC_BASS, WALTZ,
     "C | C | G7 | G7 | G7 | G7 | C | C | C | C | F | F | C | G7 | C | C",
     "e5:2 g5:2 c6:2 | e6:4 d6 c6 | b5:2 d6:2 g6:2 | f6:4 e6 d6 | d6 c6 b5:2 a5:2 | g5:2 b5:2 d6:2 |"
     "c6:2 e6:2 g6:2 | e6:6 | g6:2 e6:2 c6:2 | g5:4 e5:2 | f5:2 a5:2 c6:2 | f6:4 e6 d6 |"
     "e6 d6 c6:2 g5:2 | d6:2 b5:2 g5:2 | c6:6 | r:2 g5:2 b5:2",
     "k...h...h..."},
};

constexpr uint16_t DIVISION = 96;  // ticks per quarter note
constexpr int LEAD = 0, PAD = 2, BASS = 3, DRUMS = 9;

int pitchClass(char letter) {
    static const int classes[] = {9, 11, 0, 2, 4, 5, 7};  // a b c d e f g
    return classes[std::tolower(static_cast<unsigned char>(letter)) - 'a'];
}

std::vector<std::string> split(const std::string& text, char sep) {
    std::vector<std::string> parts;
    std::stringstream in(text);
    std::string part;
    while (std::getline(in, part, sep)) parts.push_back(part);
    return parts;
}

std::vector<std::string> words(const std::string& text) {
    std::vector<std::string> out;
    std::stringstream in(text);
    std::string w;
    while (in >> w) out.push_back(w);
    return out;
}

struct Chord {
    int root;  // pitch class
    std::vector<int> intervals;
};

Chord parseChord(const std::string& name) {
    Chord c;
    size_t i = 1;
    c.root = pitchClass(name[0]);
    if (i < name.size() && (name[i] == '#' || name[i] == 'b')) c.root = (c.root + (name[i++] == '#' ? 1 : 11)) % 12;
    std::string q = name.substr(i);
    if (q.empty()) c.intervals = {0, 4, 7};
    else if (q == "m") c.intervals = {0, 3, 7};
    else if (q == "7") c.intervals = {0, 4, 7, 10};
    else if (q == "m7") c.intervals = {0, 3, 7, 10};
    else if (q == "maj7") c.intervals = {0, 4, 7, 11};
    else throw std::runtime_error("unknown chord " + name);
    return c;
}

// The chord tones from around middle C upwards.
std::vector<int> voicing(const Chord& c) {
    int base = 55 + (c.root - 55 % 12 + 12) % 12;  // lowest root at or above G3
    std::vector<int> keys;
    for (int iv : c.intervals) keys.push_back(base + iv);
    return keys;
}

int bassRoot(const Chord& c) { return 40 + (c.root - 40 % 12 + 12) % 12; }  // E2 to D#3

struct Builder {
    const TuneScore& score;
    uint32_t barTicks, unitTicks;
    int bars;
    MidiTrack lead, pad, bass, drums;

    explicit Builder(const TuneScore& s)
        : score(s),
          barTicks(static_cast<uint32_t>(DIVISION * s.beatsPerBar)),
          unitTicks(static_cast<uint32_t>(DIVISION / s.unitsPerBeat)),
          bars(0) {}

    void setUp(MidiTrack& t, int channel, int program, int volume, int pan) {
        if (channel != DRUMS) t.program(0, channel, program);
        t.controller(0, channel, 7, volume);
        t.controller(0, channel, 10, pan);
    }

    void melody() {
        std::vector<std::string> barTexts = split(score.melody, '|');
        bars = static_cast<int>(barTexts.size());
        uint32_t tick = 0;
        for (int b = 0; b < bars; ++b) {
            uint32_t units = 0;
            for (const std::string& w : words(barTexts[b])) {
                size_t colon = w.find(':');
                uint32_t len = colon == std::string::npos ? 1 : static_cast<uint32_t>(std::stoi(w.substr(colon + 1)));
                std::string n = w.substr(0, colon);
                if (n != "r") {
                    size_t i = 1;
                    int pc = pitchClass(n[0]);
                    if (n[i] == '#') pc += 1, ++i;
                    else if (n[i] == 'b') pc -= 1, ++i;
                    int octave = std::stoi(n.substr(i));
                    int key = 12 * (octave + 1) + pc;
                    uint32_t dur = len * unitTicks;
                    lead.note(tick, dur - dur / 8, LEAD, key, b % 2 == 0 && units == 0 ? 104 : 96);
                }
                tick += len * unitTicks;
                units += len;
            }
            if (units * unitTicks != barTicks)
                throw std::runtime_error(std::string(score.name) + ": bar " + std::to_string(b + 1) + " has the wrong length");
        }
    }

    void accompaniment() {
        std::vector<std::string> barTexts = split(score.chords, '|');
        if (static_cast<int>(barTexts.size()) != bars) throw std::runtime_error(std::string(score.name) + ": chords and melody differ in bars");
        const uint32_t beat = DIVISION;
        for (int b = 0; b < bars; ++b) {
            std::vector<std::string> names = split(barTexts[b], ',');
            uint32_t part = barTicks / static_cast<uint32_t>(names.size());
            for (size_t p = 0; p < names.size(); ++p) {
                Chord c = parseChord(words(names[p])[0]);
                std::vector<int> keys = voicing(c);
                int root = bassRoot(c);
                uint32_t at = static_cast<uint32_t>(b) * barTicks + static_cast<uint32_t>(p) * part;
                switch (score.style) {
                case OOMPAH:
                    for (uint32_t t = 0; t < part; t += beat) {
                        if ((t / beat) % 2 == 0)
                            bass.note(at + t, beat * 3 / 4, BASS, (t / beat) % 4 == 0 ? root : root + 7, 100);
                        else
                            for (int k : keys) pad.note(at + t, beat / 2, PAD, k, 72);
                    }
                    break;
                case ARPEGGIO: {
                    std::vector<int> run = keys;
                    run.push_back(keys[0] + 12);
                    for (size_t i = keys.size() - 1; i > 0; --i) run.push_back(keys[i]);
                    size_t i = 0;
                    for (uint32_t t = 0; t < part; t += unitTicks, ++i)
                        pad.note(at + t, std::min(unitTicks * 2, part - t), PAD, run[i % run.size()] + 12, i % 2 ? 62 : 74);
                    bass.note(at, part - part / 8, BASS, root, 100);
                    break;
                }
                case STRUM: {
                    const int walk[] = {0, 7, 12, 7};
                    for (uint32_t t = 0; t < part; t += beat) {
                        for (int k : keys) pad.note(at + t, beat * 2 / 3, PAD, k, (t / beat) % 2 ? 60 : 70);
                        bass.note(at + t, beat * 3 / 4, BASS, root + walk[(t / beat) % 4], 96);
                    }
                    break;
                }
                case WALTZ:
                    for (uint32_t t = 0; t < part; t += beat) {
                        if (t == 0)
                            bass.note(at, beat, BASS, root, 100);
                        else
                            for (int k : keys) pad.note(at + t, beat * 2 / 3, PAD, k + 12, 60);
                    }
                    break;
                }
            }
        }
    }

    void percussion() {
        std::string pattern = score.drums;
        uint32_t step = DIVISION / 4;
        if (pattern.size() * step != barTicks) throw std::runtime_error(std::string(score.name) + ": drum bar has the wrong length");
        for (int b = 0; b < bars; ++b) {
            for (size_t i = 0; i < pattern.size(); ++i) {
                uint32_t at = static_cast<uint32_t>(b) * barTicks + static_cast<uint32_t>(i) * step;
                int key = 0, vel = 80;
                switch (pattern[i]) {
                case 'k': key = 36, vel = 100; break;
                case 's': key = 38, vel = 84; break;
                case 'h': key = 42, vel = i % 4 ? 50 : 64; break;
                case 'o': key = 46, vel = 60; break;
                case 'c': key = 39, vel = 80; break;
                case 't': key = 45, vel = 80; break;
                default: break;
                }
                if (key) drums.note(at, step, DRUMS, key, vel);
            }
        }
        // A crash at the top of the loop.
        drums.note(0, DIVISION, DRUMS, 49, 70);
    }

    std::vector<uint8_t> build() {
        MidiTrack conductor;
        conductor.name(score.name);
        conductor.timeSignature(0, score.beatsPerBar);
        conductor.tempo(0, score.bpm);
        setUp(lead, LEAD, score.lead, 110, 56);
        setUp(pad, PAD, score.pad, 80, 84);
        setUp(bass, BASS, score.bass, 104, 64);
        setUp(drums, DRUMS, 0, 82, 64);
        melody();
        accompaniment();
        percussion();
        uint32_t end = static_cast<uint32_t>(bars) * barTicks;
        return midiFile(DIVISION, {conductor.bytes(end), lead.bytes(end), pad.bytes(end), bass.bytes(end), drums.bytes(end)});
    }
};

void makeMusic(AssetWriter& out) {
    for (const TuneScore& t : tunes) {
        Builder b(t);
        out.addMidi(b.build(), t.name);
    }
}

AssetRegistration reg("pkmusic", makeMusic);

}  // namespace

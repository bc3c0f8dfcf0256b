// "pkmusic.dat": seven cheerful, loopable tunes, objects 0-6.
// Tune 0 plays over the front end, tunes 1-6 over the levels. Each tune is a
// whole number of bars that loops from its first beat, with exactly one tempo
// event (the game sets it live from the level speed). Its own tempo is the
// tempo its default settings give at level speed 60.
//
// A tune is a few sections of material (chords and melody) played through in
// a form: each pass arranges its section afresh (which voices carry the
// melody, in which register, the accompaniment, the drums, a held string pad)
// and swells or falls from one loudness to another, so a long level hears
// verses, a contrasting middle and a return rather than one phrase over and
// over. The last pass ends on a drum fill that leads back into the first bar.
//
// Notation: a melody is bars separated by "|"; a note is a name, optional
// "#" or "b", an octave and ":length" in the tune's units (default 1), "r"
// rests. Chords, one per bar (a comma splits a bar evenly): root, then "",
// "m", "7", "m7" or "maj7". Drums: bars in sixteenths separated by "|" and
// cycled: k kick, s snare, S loud snare, h closed hat, o open hat, p pedal
// hat, c clap, r ride, a tambourine, t high tom, m mid tom, l low tom, x
// crash, "." nothing.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "assets/asset_writer.h"
#include "assets/midiwriter.h"

namespace {

// General MIDI programs used here (all present in the freepats set).
// clang-format off
enum Program { ELECTRIC_PIANO = 4, HARPSICHORD = 6, CELESTA = 8, ACCORDION = 21, NYLON_GUITAR = 24, ACOUSTIC_BASS = 32,
               FINGER_BASS = 33, SYNTH_BASS = 38, VIOLIN = 40, PIZZICATO = 45, HARP = 46, STRINGS = 48, VOICE_OOHS = 53,
               TRUMPET = 56, TUBA = 58, FRENCH_HORN = 60, CLARINET = 71, PICCOLO = 72, FLUTE = 73, RECORDER = 74,
               SQUARE_LEAD = 80, HALO_PAD = 94 };
// clang-format on

// How loud each patch comes out at velocity 100 and volume 100 (RMS, dB of
// full scale, rendered through the freepats set): the patches differ by up
// to a factor of four, so each channel's volume evens its program out.
struct PatchLoudness {
    int program;
    int db;
};
const PatchLoudness patchLoudness[] = {
    {ELECTRIC_PIANO, -29}, {HARPSICHORD, -33}, {CELESTA, -29},    {ACCORDION, -33}, {NYLON_GUITAR, -33},
    {ACOUSTIC_BASS, -27},  {FINGER_BASS, -31}, {SYNTH_BASS, -29}, {VIOLIN, -34},    {PIZZICATO, -26},
    {HARP, -30},           {STRINGS, -30},     {VOICE_OOHS, -27}, {TRUMPET, -30},   {TUBA, -28},
    {FRENCH_HORN, -27},    {CLARINET, -26},    {PICCOLO, -28},    {FLUTE, -29},     {RECORDER, -22},
    {SQUARE_LEAD, -31},    {HALO_PAD, -30},
};

enum Accompaniment {
    OOMPAH,    // bass on the strong beats, chord on the off beats
    ARPEGGIO,  // broken chord in the tune's units, bass holding the root
    STRUM,     // chord on every beat, walking bass
    WALTZ,     // bass on one, chord on the other beats
    HALF,      // chords held two beats, bass on root and fifth: a calmer middle
    DRIVE,     // bass in eighths, chord stabs on the off beats: a push
};

// Which melodic voices carry a pass's melody; with both, the second plays an
// octave below the first.
enum Voices { FIRST = 1, SECOND = 2, BOTH = 3 };

struct Section {
    char name;
    const char* chords;
    const char* melody;
};

struct Pass {
    char section;
    int voices;
    int octave;  // the melody's shift in octaves
    Accompaniment style;
    const char* drums;
    const char* fill;  // the pass's last drum bar, or null
    int from, to;      // loudness at the start and the end of the pass, per cent
    bool pad;          // held chords on the string pad
};

struct TuneScore {
    const char* name;
    uint32_t bpm;
    int beatsPerBar;
    int unitsPerBeat;                     // melody units per quarter note
    int lead, second, chords, bass, pad;  // programs
    std::vector<Section> sections;
    std::vector<Pass> form;
};

// clang-format off
const std::vector<TuneScore> tunes = {
    // The front end: an easy-going C major song on celesta; a lyrical flute middle.
    {"coop_welcome", 120, 4, 2, CELESTA, FLUTE, NYLON_GUITAR, ACOUSTIC_BASS, STRINGS,
     {{'A', "C | Am | F | G | C | Am | Dm,G | C | F | G | Em | Am | F | G | C,Am | Dm,G",
       "e5:2 g5 e5 c5:2 e5 g5 | a5:3 g5 e5:2 c5:2 | f5:2 a5 f5 c5:2 f5 a5 | g5:4 d5:2 b4:2 |"
       "c5 e5 g5 c6 e6:2 g5:2 | a5 g5 a5 c6 e5:4 | f5:2 a5:2 g5 f5 e5 d5 | c5:6 r:2 |"
       "a5:2 c6:2 a5 g5 f5:2 | g5:2 b5:2 d6:4 | e6 d6 b5 g5 e5:2 g5:2 | a5:6 r:2 |"
       "f5 a5 c6 a5 f5:2 a5:2 | g5 b5 d6 b5 g5:4 | e6:2 c6:2 a5:2 c6:2 | d6:2 c6 a5 b5:2 g5:2"},
      {'B', "Am | Em | F | C | Dm | Em | F | G",
       "e6:4 c6:2 a5:2 | g5:6 e5:2 | f5:2 a5:2 c6:3 a5 | g5:8 |"
       "a5:2 f5:2 d5:2 f5:2 | g5:3 e5 b5:4 | c6:2 a5:2 f5:2 a5:2 | g5:4 b5:2 d6:2"}},
     {{'A', FIRST, 0, STRUM, "k.h.s.h.k.hks.h.", "k.h.s.h.s.ssttml", 85, 90, false},
      {'B', SECOND, 0, HALF, "k.h.h.h.c.h.h.h.|k.h.h.h.c.h.h.hh", "k.h.c.h.s.s.ssss", 70, 95, true},
      {'A', BOTH, 0, STRUM, "k.h.s.hok.hks.ho", "k.h.s.h.s.ssttml", 100, 85, true}}},
    // A quick polka in G with a trio in C, gentle on the clarinet, then full.
    {"pipe_polka", 172, 4, 2, ACCORDION, CLARINET, PIZZICATO, TUBA, FRENCH_HORN,
     {{'A', "G | D7 | D7 | G | G | C | D7 | G | C | G | D7 | G | C | G | D7 | G",
       "d5 b4 d5 g5 b5:2 g5:2 | a5 f#5 a5 c6 d6:2 c6:2 | c6 b5 a5 f#5 d5:2 a5:2 | g5:2 b4:2 g4:4 |"
       "d5 b4 d5 g5 b5:2 d6:2 | e6 d6 c6 b5 c6:2 g5:2 | f#5 g5 a5 f#5 d5:2 f#5:2 | g5:6 r:2 |"
       "e5 g5 c6 g5 e5 g5 c6 e6 | d6:2 b5:2 g5:4 | c6 b5 a5 g5 f#5 a5 d6 c6 | b5:2 g5:2 d5:4 |"
       "e5 g5 c6 g5 e5 g5 c6 e6 | d6:2 b5 d6 g6:4 | f#6 e6 d6 c6 a5:2 f#5:2 | g5:2 d5:2 g4:2 r:2"},
      {'B', "C | C | G7 | C | F | C | D7 | D7",
       "e5:2 g5:2 c6:3 b5 | a5 g5 e5 g5 c6:4 | d6:2 b5:2 g5:3 f5 | e5:4 r:2 g5:2 |"
       "a5:2 c6:2 f6:3 e6 | e6 d6 c6 b5 c6:2 g5:2 | f#5 a5 d6 c6 a5:2 f#5:2 | d6:2 c6:2 a5:2 f#5:2"}},
     {{'A', FIRST, 0, OOMPAH, "k...s...k...s.s.", "k...s...k...s.ss", 92, 100, false},
      {'B', SECOND, 0, OOMPAH, "k...a...k...a...|k...a...k...a.a.", "k...s...s.s.ssss", 72, 92, true},
      {'B', FIRST, 0, STRUM, "k.h.s.h.k.h.s.h.", "k...s...s.s.ssss", 90, 100, true},
      {'A', BOTH, 0, OOMPAH, "k...s.s.k...s.ss", "k...s...s.s.SsSs", 100, 108, false}}},
    // Slow and warm in F: harp arpeggios, a swell in the middle, a soft close.
    {"warm_incubator", 76, 4, 4, FLUTE, CLARINET, HARP, ACOUSTIC_BASS, STRINGS,
     {{'A', "F | Dm | Bb | C | F | Dm | Gm,C | F",
       "c6:4 a5:2 c6:2 f6:6 e6:2 | d6:4 a5:4 f5:8 | d6:2 c6:2 bb5:2 a5:2 f5:4 d5:4 | e5:4 g5:4 c6:8 |"
       "c6:4 a5:2 c6:2 f6:6 g6:2 | a6:4 f6:4 d6:8 | bb5:2 a5:2 g5:2 bb5:2 e6:4 c6:4 | f6:12 r:4"},
      {'B', "Bb | F | Gm | Dm | Bb | C | Dm,Gm | C7",
       "d6:6 c6:2 bb5:8 | a5:4 c6:4 f6:8 | g6:6 f6:2 d6:4 bb5:4 | a5:12 r:4 |"
       "bb5:4 d6:4 f6:6 e6:2 | e6:4 g6:4 c6:8 | f6:4 d6:4 bb5:4 d6:4 | c6:8 bb5:4 g5:4"}},
     {{'A', FIRST, 0, ARPEGGIO, "k...h.h.s...h.h.", nullptr, 66, 76, false},
      {'A', FIRST, 0, ARPEGGIO, "k...r.r.s...r.rr", "k...r.r.s.s.ttml", 76, 86, true},
      {'B', SECOND, -1, HALF, "k.....k.s.......|k.....k.s.....h.", "k.....k.s.s.ssss", 80, 100, true},
      {'A', BOTH, 0, ARPEGGIO, "k..hh.h.s..hh.hh", "k...h.h.s.....h.", 96, 68, true}}},
    // A bouncy hunt in D: recorder, then piccolo, a middle, a quiet bridge that builds.
    {"egg_hunt", 109, 4, 2, RECORDER, PICCOLO, ELECTRIC_PIANO, FINGER_BASS, STRINGS,
     {{'A', "D | G | A | D | Bm | G | Em,A | D",
       "f#5 a5 d6 a5 f#5:2 e5 d5 | g5:2 b5:2 d6:3 b5 | a5 c#6 e6 c#6 a5:2 g5:2 | f#5:4 d5:4 |"
       "b5 a5 b5 d6 f#6:2 d6:2 | e6 d6 b5 g5 b5:2 d6:2 | e6:2 g6:2 c#6:2 e6:2 | d6:6 r:2"},
      {'B', "G | A | F#m | Bm | G | A | Bm,G | A7",
       "b5:2 d6:2 g6:3 f#6 | e6:2 c#6:2 a5:4 | c#6 d6 c#6 a5 f#5:4 | b5:6 r:2 |"
       "d6 e6 d6 b5 g5:2 b5:2 | c#6:2 e6:2 a6:4 | f#6:2 d6:2 b5:2 d6:2 | e6:2 c#6:2 a5:2 g5:2"},
      {'C', "Em | F#m | G | A7", "e5:4 g5:4 | f#5:4 a5:4 | g5:4 b5:4 | a5:2 c#6:2 e6:4"}},
     {{'A', FIRST, 0, STRUM, "k.h.s.h.k.hks.hh", nullptr, 86, 90, false},
      {'A', SECOND, 0, DRIVE, "k.hhs.hhk.hks.ho", "k.h.s.h.s.ssttml", 90, 96, false},
      {'B', FIRST, 0, STRUM, "k.a.s.a.k.a.s.aa", "k.a.s.a.s.s.ssss", 82, 94, true},
      {'C', SECOND, 0, HALF, "k.......k.......|k.......k...k...", "k.s.k.s.ssssSSSS", 62, 100, true},
      {'A', BOTH, 0, STRUM, "k.h.s.hok.hks.ho", "k.h.s.h.s.ssttml", 100, 90, false}}},
    // A brass-band march in Bb, a clarinet trio in Eb, the band all together at the end.
    {"duck_parade", 102, 4, 2, TRUMPET, CLARINET, PIZZICATO, TUBA, FRENCH_HORN,
     {{'A', "Bb | Bb | F7 | Bb | Eb | Bb | F7 | Bb",
       "f5:2 bb5:2 d6:3 bb5 | f5:2 bb5 c6 d6:2 bb5:2 | c6 d6 eb6 c6 a5:2 f5:2 | bb5:4 r:2 f5:2 |"
       "g5:2 bb5:2 eb6:3 d6 | d6 c6 bb5 a5 bb5:2 f5:2 | a5 bb5 c6 eb6 c6:2 a5:2 | bb5:6 r:2"},
      {'B', "Eb | Eb | Bb | Bb | Cm | F7 | Bb | F7",
       "g5:2 bb5:2 eb6:4 | d6 c6 bb5 g5 eb5:4 | f5:2 bb5:2 d6:3 c6 | bb5:6 r:2 |"
       "c6:2 eb6:2 g6:3 f6 | eb6 d6 c6 a5 f5:4 | d6:2 f6:2 bb5:4 | c6:2 a5:2 f5:4"}},
     {{'A', FIRST, 0, OOMPAH, "k.ssk.s.k.ssk.ss", nullptr, 88, 94, false},
      {'A', FIRST, 0, OOMPAH, "k.ssk.s.k.ssk.ss|k.ssk.s.k.sSk.ss", "k.ssk.s.SsssSsss", 94, 100, true},
      {'B', SECOND, -1, STRUM, "k.h.s.h.k.h.s.h.", "k.h.s.h.s.s.ssss", 74, 90, false},
      {'A', BOTH, 0, OOMPAH, "k.ssk.ssk.ssk.Ss", "SsssSsssSsSsSSSS", 104, 96, true}}},
    // Bleepy A major: square lead, celesta answers, a minor middle, a hushed breakdown.
    {"spacewarp_shuffle", 151, 4, 2, SQUARE_LEAD, CELESTA, ELECTRIC_PIANO, SYNTH_BASS, HALO_PAD,
     {{'A', "A | F#m | D | E | A | F#m | D,E | A",
       "e5 a5 c#6 e6 c#6:2 a5:2 | f#5 a5 c#6 f#6 e6:2 c#6:2 | d6 c#6 b5 a5 f#5:2 a5:2 | g#5:2 b5:2 e6:4 |"
       "a5 c#6 e6 a6 e6:2 c#6:2 | f#6 e6 c#6 a5 c#6:2 e6:2 | f#6:2 d6:2 e6:2 g#5:2 | a5:6 r:2"},
      {'B', "F#m | D | A | E | F#m | D | B7 | E",
       "f#6:3 e6 c#6:2 a5:2 | d6:2 f#6:2 a6:4 | e6 c#6 a5 c#6 e6:4 | b5:6 g#5:2 |"
       "a5 c#6 f#6 c#6 a5:2 f#5:2 | f#5 a5 d6 a5 f#6:4 | d#6:2 f#6:2 a6:2 f#6:2 | e6:2 b5:2 g#5:2 b5:2"},
      {'C', "D | E | F#m | E", "a5:4 f#5:4 | g#5:4 b5:4 | c#6:4 a5:4 | b5:4 e6:4"}},
     {{'A', FIRST, 0, ARPEGGIO, "k.h.c.h.k.hkc.ho", nullptr, 88, 94, false},
      {'A', SECOND, 0, DRIVE, "k.hhc.hhk.hkc.ho", "k.h.c.h.c.cctmml", 90, 98, false},
      {'B', FIRST, 0, ARPEGGIO, "k.o.c.o.k.o.c.oo", "k.o.c.o.c.c.cccc", 84, 98, true},
      {'C', SECOND, 0, HALF, "k.......k.......|k.......k...k.k.", "k.c.k.c.ccccSSSS", 60, 100, true},
      {'A', BOTH, 0, ARPEGGIO, "k.h.c.hok.hkc.ho", "k.h.c.h.c.cctmml", 100, 90, false}}},
    // The last levels: a whirling harpsichord waltz in C, a minor middle for violin,
    // a climb through D7 back home.
    {"final_sprint", 153, 3, 2, HARPSICHORD, VIOLIN, STRINGS, ACOUSTIC_BASS, VOICE_OOHS,
     {{'A', "C | C | G7 | G7 | G7 | G7 | C | C | C | C | F | F | C | G7 | C | G7",
       "e5:2 g5:2 c6:2 | e6:4 d6 c6 | b5:2 d6:2 g6:2 | f6:4 e6 d6 | d6 c6 b5:2 a5:2 | g5:2 b5:2 d6:2 |"
       "c6:2 e6:2 g6:2 | e6:6 | g6:2 e6:2 c6:2 | g5:4 e5:2 | f5:2 a5:2 c6:2 | f6:4 e6 d6 |"
       "e6 d6 c6:2 g5:2 | d6:2 b5:2 g5:2 | c6:6 | r:2 g5:2 b5:2"},
      {'B', "Am | Am | Dm | Dm | G7 | G7 | C | G7",
       "e6:4 c6:2 | a5:4 e5:2 | f5:2 a5:2 d6:2 | f6:4 e6 d6 | b5:2 d6:2 g6:2 | f6:4 d6:2 | e6:2 c6:2 g5:2 |"
       "d6:2 b5:2 g5:2"},
      {'C', "F | F | C | C | D7 | D7 | G | G7",
       "a5:2 c6:2 f6:2 | a6:4 g6 f6 | e6:2 g6:2 c6:2 | e6:4 d6 c6 | f#6:2 a6:2 f#6:2 | d6:4 c6 a5 | b5:2 d6:2 g6:2 |"
       "f6:2 d6:2 b5:2"}},
     {{'A', FIRST, 0, WALTZ, "k...h...h...", "k...h...s.s.", 90, 96, false},
      {'B', SECOND, -1, HALF, "k.......s...|k.......s.s.", "k...s...ssss", 76, 100, true},
      {'C', FIRST, 0, STRUM, "k.hhs.hhs.hh", "k.s.s.ssSSSS", 84, 106, true},
      {'A', BOTH, 0, WALTZ, "k..hs..hs..h", "k...s.ssttml", 100, 90, false}}},
};
// clang-format on

constexpr uint16_t DIVISION = 96;  // ticks per quarter note
constexpr int LEAD = 0, SECOND_LEAD = 1, CHORDS = 2, BASS = 3, PAD = 4, DRUMS = 9;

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

struct Note {
    uint32_t at, length;  // in the tune's units from the bar's start
    int key;              // -1 rest
};

std::vector<Note> parseBar(const std::string& text, uint32_t unitsPerBar, const std::string& where) {
    std::vector<Note> notes;
    uint32_t units = 0;
    for (const std::string& w : words(text)) {
        size_t colon = w.find(':');
        uint32_t len = colon == std::string::npos ? 1 : static_cast<uint32_t>(std::stoi(w.substr(colon + 1)));
        std::string n = w.substr(0, colon);
        int key = -1;
        if (n != "r") {
            size_t i = 1;
            int pc = pitchClass(n[0]);
            if (n[i] == '#') pc += 1, ++i;
            else if (n[i] == 'b') pc -= 1, ++i;
            key = 12 * (std::stoi(n.substr(i)) + 1) + pc;
        }
        notes.push_back({units, len, key});
        units += len;
    }
    if (units != unitsPerBar) throw std::runtime_error(where + " has the wrong length");
    return notes;
}

// The channel volume that brings a program to a loudness (dB, as in the
// table above), on the usual curve of volume squared.
int volumeFor(int program, int db) {
    for (const PatchLoudness& p : patchLoudness)
        if (p.program == program)
            return std::max(40, std::min(127, static_cast<int>(std::lround(100 * std::pow(10.0, (db - p.db) / 40.0)))));
    throw std::runtime_error("no loudness for program " + std::to_string(program));
}

int clampVelocity(int v) { return std::max(1, std::min(127, v)); }

struct Builder {
    const TuneScore& score;
    uint32_t barTicks, unitTicks, beat;
    uint32_t tick = 0;  // start of the bar being written
    int padVolume = 0;
    MidiTrack lead, second, chords, bass, pad, drums;

    explicit Builder(const TuneScore& s)
        : score(s),
          barTicks(static_cast<uint32_t>(DIVISION * s.beatsPerBar)),
          unitTicks(static_cast<uint32_t>(DIVISION / s.unitsPerBeat)),
          beat(DIVISION) {}

    void setUp(MidiTrack& t, int channel, int program, int volume, int pan) {
        if (channel != DRUMS) t.program(0, channel, program);
        t.controller(0, channel, 7, volume);
        t.controller(0, channel, 10, pan);
    }

    const Section& section(char name) const {
        for (const Section& s : score.sections)
            if (s.name == name) return s;
        throw std::runtime_error(std::string(score.name) + ": no section " + name);
    }

    // The pass's loudness (per cent) at a tick of it.
    static int level(const Pass& p, uint32_t from, uint32_t length, uint32_t at) {
        return p.from +
               static_cast<int>((static_cast<int64_t>(p.to - p.from) * (at - from)) / static_cast<int64_t>(length));
    }

    void melody(const Pass& p, const std::vector<Note>& bar, uint32_t start, uint32_t length) {
        for (const Note& n : bar) {
            if (n.key < 0) continue;
            uint32_t at = tick + n.at * unitTicks, dur = n.length * unitTicks;
            // Downbeats lean, off-beat notes are lighter.
            int base = n.at == 0 ? 104 : (n.at * unitTicks) % beat == 0 ? 96 : 88;
            int vel = clampVelocity(base * level(p, start, length, at) / 100);
            int key = n.key + 12 * p.octave;
            if (p.voices & FIRST) lead.note(at, dur - dur / 8, LEAD, key, vel);
            if (p.voices & SECOND)
                second.note(at, dur - dur / 8, SECOND_LEAD, p.voices == BOTH ? key - 12 : key, vel * 9 / 10);
        }
    }

    void accompany(const Pass& p, const std::string& barChords, uint32_t start, uint32_t length) {
        std::vector<std::string> names = split(barChords, ',');
        uint32_t part = barTicks / static_cast<uint32_t>(names.size());
        for (size_t i = 0; i < names.size(); ++i) {
            Chord c = parseChord(words(names[i])[0]);
            std::vector<int> keys = voicing(c);
            int root = bassRoot(c);
            uint32_t at = tick + static_cast<uint32_t>(i) * part;
            auto vel = [&](int base, uint32_t t) { return clampVelocity(base * level(p, start, length, t) / 100); };
            if (p.pad)
                for (size_t k = 0; k < 3; ++k) pad.note(at, part - part / 16, PAD, keys[k], vel(64, at));
            switch (p.style) {
                case OOMPAH:
                    for (uint32_t t = 0; t < part; t += beat) {
                        if ((t / beat) % 2 == 0)
                            bass.note(at + t, beat * 3 / 4, BASS, (t / beat) % 4 == 0 ? root : root + 7,
                                      vel(100, at + t));
                        else
                            for (int k : keys) chords.note(at + t, beat / 2, CHORDS, k, vel(72, at + t));
                    }
                    break;
                case ARPEGGIO: {
                    std::vector<int> run = keys;
                    run.push_back(keys[0] + 12);
                    for (size_t j = keys.size() - 1; j > 0; --j) run.push_back(keys[j]);
                    size_t j = 0;
                    for (uint32_t t = 0; t < part; t += unitTicks, ++j)
                        chords.note(at + t, std::min(unitTicks * 2, part - t), CHORDS, run[j % run.size()] + 12,
                                    vel(j % 2 ? 62 : 74, at + t));
                    bass.note(at, part - part / 8, BASS, root, vel(100, at));
                    break;
                }
                case STRUM: {
                    const int walk[] = {0, 7, 12, 7};
                    for (uint32_t t = 0; t < part; t += beat) {
                        for (int k : keys)
                            chords.note(at + t, beat * 2 / 3, CHORDS, k, vel((t / beat) % 2 ? 60 : 70, at + t));
                        bass.note(at + t, beat * 3 / 4, BASS, root + walk[(t / beat) % 4], vel(96, at + t));
                    }
                    break;
                }
                case WALTZ:
                    for (uint32_t t = 0; t < part; t += beat) {
                        if (t == 0) bass.note(at, beat, BASS, root, vel(100, at));
                        else
                            for (int k : keys) chords.note(at + t, beat * 2 / 3, CHORDS, k + 12, vel(60, at + t));
                    }
                    break;
                case HALF:
                    for (uint32_t t = 0; t < part; t += 2 * beat) {
                        uint32_t len = std::min(2 * beat, part - t);
                        for (int k : keys) chords.note(at + t, len - len / 8, CHORDS, k, vel(58, at + t));
                        bass.note(at + t, len - len / 4, BASS, t == 0 ? root : root + 7, vel(92, at + t));
                    }
                    break;
                case DRIVE:
                    for (uint32_t t = 0; t < part; t += beat / 2) {
                        bool off = (t / (beat / 2)) % 2 == 1;
                        bass.note(at + t, beat / 3, BASS, off && (t / beat) % 2 ? root + 12 : root,
                                  vel(off ? 84 : 100, at + t));
                        if (off)
                            for (int k : keys) chords.note(at + t, beat / 3, CHORDS, k + 12, vel(64, at + t));
                    }
                    break;
            }
        }
    }

    void percussion(const Pass& p, const std::string& pattern, uint32_t start, uint32_t length) {
        uint32_t step = DIVISION / 4;
        if (pattern.size() * step != barTicks)
            throw std::runtime_error(std::string(score.name) + ": drum bar has the wrong length");
        for (size_t i = 0; i < pattern.size(); ++i) {
            uint32_t at = tick + static_cast<uint32_t>(i) * step;
            int key = 0, vel = 80;
            switch (pattern[i]) {
                case 'k': key = 36, vel = 100; break;
                case 's': key = 38, vel = 80; break;
                case 'S': key = 38, vel = 104; break;
                case 'h': key = 42, vel = i % 4 ? 50 : 64; break;
                case 'o': key = 46, vel = 60; break;
                case 'p': key = 44, vel = 56; break;
                case 'c': key = 39, vel = 80; break;
                case 'r': key = 51, vel = i % 4 ? 52 : 66; break;
                case 'a': key = 54, vel = 60; break;
                case 't': key = 50, vel = 84; break;
                case 'm': key = 47, vel = 84; break;
                case 'l': key = 43, vel = 88; break;
                case 'x': key = 49, vel = 76; break;
                case '.': break;
                default: throw std::runtime_error(std::string(score.name) + ": unknown drum " + pattern[i]);
            }
            if (key) drums.note(at, step, DRUMS, key, clampVelocity(vel * level(p, start, length, at) / 100));
        }
    }

    void play(const Pass& p) {
        const Section& s = section(p.section);
        std::vector<std::string> chordBars = split(s.chords, '|');
        std::vector<std::string> melodyBars = split(s.melody, '|');
        std::vector<std::string> grooves = split(p.drums, '|');
        if (melodyBars.size() != chordBars.size())
            throw std::runtime_error(std::string(score.name) + ": chords and melody differ in bars in " + s.name);
        uint32_t units = static_cast<uint32_t>(score.beatsPerBar * score.unitsPerBeat);
        uint32_t start = tick, length = static_cast<uint32_t>(chordBars.size()) * barTicks;
        // A crash marks each new pass that starts out loud.
        if (p.from >= 80 || start == 0)
            drums.note(start, DIVISION, DRUMS, 49, clampVelocity(72 * std::max(p.from, 80) / 100));
        for (size_t b = 0; b < chordBars.size(); ++b) {
            std::string where = std::string(score.name) + ": bar " + std::to_string(b + 1) + " of " + s.name;
            melody(p, parseBar(melodyBars[b], units, where), start, length);
            accompany(p, chordBars[b], start, length);
            bool last = b + 1 == chordBars.size();
            percussion(p, last && p.fill ? p.fill : grooves[b % grooves.size()], start, length);
            // The string pad swells and falls with the pass.
            if (p.pad) pad.controller(tick, PAD, 7, std::min(127, padVolume * level(p, start, length, tick) / 100));
            tick += barTicks;
        }
    }

    std::vector<uint8_t> build() {
        MidiTrack conductor;
        conductor.name(score.name);
        conductor.timeSignature(0, score.beatsPerBar);
        conductor.tempo(0, score.bpm);
        // The melody on top, the chords and bass under it, the pad behind (the
        // chord channels sound three notes at once, so they sit lower).
        setUp(lead, LEAD, score.lead, volumeFor(score.lead, -26), 56);
        setUp(second, SECOND_LEAD, score.second, volumeFor(score.second, -27), 72);
        setUp(chords, CHORDS, score.chords, volumeFor(score.chords, -33), 84);
        setUp(bass, BASS, score.bass, volumeFor(score.bass, -29), 64);
        setUp(pad, PAD, score.pad, padVolume = volumeFor(score.pad, -33), 40);
        setUp(drums, DRUMS, 0, 82, 64);
        for (const Pass& p : score.form) play(p);
        uint32_t end = tick;
        return midiFile(DIVISION, {conductor.bytes(end), lead.bytes(end), second.bytes(end), chords.bytes(end),
                                   bass.bytes(end), pad.bytes(end), drums.bytes(end)});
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

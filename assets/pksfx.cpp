// "pksfx.dat": the 41 sound-effect samples, objects 0-40, synthesised.
// Pocklets chirp and cluck, ducks quack; machinery clicks and clacks; eggs pop;
// warps zap; the big moments get bells. Everything is short and bright.
#include <cmath>
#include <string>

#include "assets/asset_writer.h"
#include "assets/synth.h"

using namespace synth;

namespace {

// Pitches as MIDI note numbers.
enum Note {
    G3 = 55,
    C4 = 60,
    E4 = 64,
    F4 = 65,
    FS4 = 66,
    G4 = 67,
    A4 = 69,
    C5 = 72,
    D5 = 74,
    E5 = 76,
    G5 = 79,
    A5 = 81,
    B5 = 83,
    C6 = 84,
    E6 = 88,
    G6 = 91,
    C7 = 96
};

float hz(int note) { return 440.0f * std::pow(2.0f, (note - 69) / 12.0f); }

// ---- building blocks ----

// A bell: a few inharmonic partials that ring out.
Wave bell(int note, float seconds, float halfLife) {
    float f = hz(note);
    Wave w = tone(SINE, f, f, seconds);
    mix(w, tone(SINE, f * 2.0f, f * 2.0f, seconds), 0, 0.4f);
    mix(w, tone(SINE, f * 3.01f, f * 3.01f, seconds), 0, 0.15f);
    pluck(w, 0.003f, halfLife);
    return w;
}

// Bells one after another, each `step` seconds later.
Wave arpeggio(std::initializer_list<int> notes, float step, float ring, float halfLife) {
    Wave w;
    float at = 0;
    for (int n : notes) {
        mix(w, bell(n, ring, halfLife), at);
        at += step;
    }
    return w;
}

// An egg pop: a round tone dropping fast, with a tiny click on top.
Wave pop(float pitch) {
    Wave w = tone(SINE, 900 * pitch, 220 * pitch, 0.09f);
    pluck(w, 0.001f, 0.025f);
    Wave click = noise(0.006f, 11);
    highpass(click, 3000);
    mix(w, click, 0, 0.3f);
    return w;
}

// A chick's chirp: a quick warbling slide.
Wave chirp(float f0, float f1, float seconds) {
    Wave w = toneVibrato(TRIANGLE, f0, f1, seconds, 35, 0.04f);
    adsr(w, 0.005f, seconds * 0.3f, 0.7f, seconds * 0.4f);
    return w;
}

// A pocklet's "bwok-bwok".
Wave cluck(float pitch) {
    Wave w;
    mix(w, chirp(1500 * pitch, 1100 * pitch, 0.06f), 0);
    mix(w, chirp(1800 * pitch, 1250 * pitch, 0.09f), 0.09f);
    return w;
}

// A duck's quack: a buzzy nasal tone, falling a little.
Wave quack(float pitch) {
    Wave w = toneVibrato(SAW, 330 * pitch, 240 * pitch, 0.2f, 28, 0.03f);
    lowpassSweep(w, 2500, 700);
    highpass(w, 250);
    adsr(w, 0.01f, 0.05f, 0.8f, 0.08f);
    return w;
}

// A mechanical click: a tick of noise on a short knock of a tone.
Wave click(float pitch) {
    Wave w = noise(0.012f, 5);
    highpass(w, 2000);
    pluck(w, 0.0005f, 0.003f);
    Wave t = tone(SINE, 2200 * pitch, 1800 * pitch, 0.04f);
    pluck(t, 0.0005f, 0.01f);
    mix(w, t, 0, 0.8f);
    return w;
}

// A heavy landing: a low thump with a puff of noise.
Wave thud(float pitch, float seconds) {
    Wave w = tone(SINE, 140 * pitch, 45 * pitch, seconds);
    pluck(w, 0.002f, seconds * 0.25f);
    Wave puff = noise(seconds * 0.5f, 21);
    lowpass(puff, 600 * pitch);
    pluck(puff, 0.001f, seconds * 0.1f);
    mix(w, puff, 0, 0.6f);
    saturate(w, 1.5f);
    return w;
}

// Air rushing by, the cut-off gliding from c0 to c1.
Wave whoosh(float c0, float c1, float seconds) {
    Wave w = noise(seconds, 33);
    lowpassSweep(w, c0, c1);
    adsr(w, seconds * 0.3f, seconds * 0.3f, 0.6f, seconds * 0.4f);
    return w;
}

// A sci-fi zap gliding between two pitches.
Wave zap(float f0, float f1, float seconds) {
    Wave w = toneVibrato(SQUARE, f0, f1, seconds, 25, 0.05f);
    lowpass(w, 4000);
    adsr(w, 0.005f, seconds * 0.2f, 0.7f, seconds * 0.5f);
    return w;
}

// A spring: a wobbling tone.
Wave boing(float f0, float f1, float seconds) {
    Wave w = toneVibrato(SINE, f0, f1, seconds, 16, 0.12f);
    pluck(w, 0.002f, seconds * 0.35f);
    return w;
}

// ---- the effects, in object order ----

Wave welcomeDing() { return arpeggio({C6, E6}, 0.12f, 0.6f, 0.15f); }
Wave pockletTakesNest() { return cluck(1.0f); }
Wave superPockletTakesNest() {
    Wave w = cluck(0.8f);
    mix(w, arpeggio({G6, C7}, 0.05f, 0.3f, 0.06f), 0.12f, 0.3f);
    return w;
}
Wave pockletEggLaid() { return pop(1.0f); }
Wave duckEggLaid() { return pop(0.75f); }
Wave superPockletEggLaid() {
    Wave w = pop(1.1f);
    mix(w, pop(1.4f), 0.07f);
    mix(w, bell(C7, 0.3f, 0.05f), 0.07f, 0.2f);
    return w;
}
Wave superDuckEggLaid() {
    Wave w = pop(0.7f);
    mix(w, pop(0.9f), 0.08f);
    mix(w, bell(G5, 0.3f, 0.06f), 0.08f, 0.2f);
    return w;
}
Wave eggHatches() {
    Wave w;
    for (int i = 0; i < 3; ++i) mix(w, click(0.6f + 0.2f * i), 0.05f * i, 0.6f);
    mix(w, chirp(1600, 2400, 0.12f), 0.17f);
    return w;
}
Wave switchClick() { return click(1.0f); }
// A crack, then a boom that rolls away (only lightly saturated, so it decays
// instead of holding at full level).
Wave explosion() {
    Wave w = noise(1.0f, 99);
    lowpassSweep(w, 4000, 150);
    pluck(w, 0.003f, 0.16f);
    Wave boom = tone(SINE, 90, 30, 0.8f);
    pluck(boom, 0.003f, 0.18f);
    mix(w, boom, 0, 1.2f);
    saturate(w, 1.2f);
    return w;
}
Wave bombWick() {
    Wave w = noise(0.6f, 7);
    highpass(w, 3000);
    tremolo(w, 23, 0.7f);
    adsr(w, 0.02f, 0.1f, 0.8f, 0.1f);
    return w;
}
Wave vanish() {
    Wave w = tone(TRIANGLE, 1300, 180, 0.35f);
    adsr(w, 0.005f, 0.1f, 0.7f, 0.2f);
    return w;
}
Wave warpIn() { return zap(300, 1600, 0.3f); }
Wave duckTakesNest() { return quack(1.0f); }
Wave superDuckTakesNest() {
    Wave w = quack(0.8f);
    mix(w, quack(0.75f), 0.2f);
    return w;
}
Wave incubatorChange() {
    Wave w = toneVibrato(SINE, 520, 640, 0.25f, 18, 0.08f);
    adsr(w, 0.01f, 0.05f, 0.8f, 0.1f);
    return w;
}
Wave warpOut() { return zap(1600, 400, 0.3f); }
Wave splitterRatchet() {
    Wave w;
    float at = 0, gap = 0.05f;
    for (int i = 0; i < 6; ++i) {
        mix(w, click(1.2f - 0.05f * i), at, 0.8f);
        at += gap;
        gap *= 0.82f;
    }
    return w;
}
Wave superfowlPickup() {
    Wave w;
    const int notes[] = {C5, E5, G5, C6, E6, G6};
    for (int i = 0; i < 6; ++i) {
        Wave n = tone(SQUARE, hz(notes[i]), hz(notes[i]), 0.08f);
        lowpass(n, 5000);
        pluck(n, 0.002f, 0.04f);
        mix(w, n, 0.045f * i, 0.6f);
    }
    return w;
}
// A buzzing hum that throbs, under the crackle of a counter.
Wave radioactiveFeed() {
    Wave w = tone(SAW, 110, 110, 0.5f);
    mix(w, tone(SQUARE, 220, 220, 0.5f), 0, 0.4f);
    lowpass(w, 1100);
    tremolo(w, 9, 0.4f);
    adsr(w, 0.02f, 0.1f, 0.7f, 0.2f);
    gain(w, 0.6f);
    Noise pick(17);
    for (int i = 0; i < 14; ++i) mix(w, click(1.5f), 0.45f * (pick.next() * 0.5f + 0.5f), 0.7f);
    return w;
}
Wave delayCapture() {
    Wave w = tone(SINE, 700, 150, 0.15f);
    pluck(w, 0.002f, 0.05f);
    Wave s = whoosh(3000, 400, 0.12f);
    mix(w, s, 0, 0.3f);
    return w;
}
Wave delayRelease() { return boing(220, 520, 0.22f); }
Wave eggsReleased() { return whoosh(300, 3500, 0.5f); }
Wave separatorSort() {
    Wave w = bell(A5, 0.12f, 0.03f);
    mix(w, bell(E6, 0.12f, 0.03f), 0.05f);
    return w;
}
Wave tapRelease() {
    Wave w = tone(SINE, 380, 950, 0.12f);
    pluck(w, 0.002f, 0.04f);
    return w;
}
Wave fightScuffle() {
    Wave w;
    Noise pick(3);
    for (int i = 0; i < 6; ++i) {
        Wave b = noise(0.07f, 40 + i);
        lowpass(b, 1200 + 1500 * (pick.next() * 0.5f + 0.5f));
        pluck(b, 0.002f, 0.025f);
        mix(w, b, 0.09f * i);
        mix(w, thud(1.4f, 0.08f), 0.09f * i + 0.03f, 0.5f);
    }
    return w;
}
Wave superPockletWins() {
    Wave w = thud(1.2f, 0.25f);
    mix(w, chirp(1400, 2600, 0.15f), 0.1f, 0.7f);
    return w;
}
Wave superDuckWins() {
    Wave w = thud(1.0f, 0.25f);
    mix(w, quack(1.1f), 0.1f, 0.7f);
    return w;
}
Wave superBounce() {
    Wave w = thud(1.3f, 0.12f);
    mix(w, boing(300, 180, 0.35f), 0.02f);
    return w;
}
Wave levelWon() {
    Wave w = arpeggio({C5, E5, G5, C6}, 0.11f, 1.2f, 0.3f);
    mix(w, bell(E6, 1.2f, 0.35f), 0.44f, 0.6f);
    mix(w, bell(G6, 1.2f, 0.35f), 0.44f, 0.4f);
    return w;
}
Wave levelLost() {
    Wave w;
    const int notes[] = {G4, FS4, F4, E4};
    const float lengths[] = {0.3f, 0.3f, 0.3f, 0.8f};
    float at = 0;
    for (int i = 0; i < 4; ++i) {
        Wave n = toneVibrato(SAW, hz(notes[i]) * 0.5f, hz(notes[i]) * 0.5f, lengths[i], 5.5f, i == 3 ? 0.012f : 0.0f);
        lowpass(n, 1200);
        adsr(n, 0.02f, 0.05f, 0.8f, 0.08f);
        mix(w, n, at);
        at += lengths[i];
    }
    return w;
}
Wave eggIntoIncubator() {
    Wave w = tone(SINE, 260, 130, 0.12f);
    pluck(w, 0.002f, 0.03f);
    mix(w, bell(C6, 0.25f, 0.05f), 0.03f, 0.25f);
    return w;
}
Wave timePickup() {
    Wave w = click(1.4f);
    mix(w, click(1.0f), 0.12f);
    mix(w, bell(A5, 0.4f, 0.1f), 0.24f, 0.7f);
    return w;
}
Wave extraTime() { return arpeggio({C5, E5, G5, C6, E6}, 0.07f, 0.5f, 0.12f); }
Wave takeAwayTime() { return arpeggio({C6, A5, E5, C5, A4}, 0.07f, 0.5f, 0.12f); }
Wave keyJingle() {
    Wave w;
    const int notes[] = {E6, G6, C7, G6, E6};
    for (int i = 0; i < 5; ++i) mix(w, bell(notes[i], 0.25f, 0.04f), 0.04f * i, 0.6f);
    return w;
}
Wave lockOpens() {
    Wave w = click(0.7f);
    mix(w, arpeggio({G5, C6}, 0.06f, 0.4f, 0.1f), 0.05f);
    return w;
}
Wave lockCloses() {
    Wave w = click(0.5f);
    Wave low = tone(TRIANGLE, hz(C4), hz(G3), 0.25f);
    pluck(low, 0.003f, 0.08f);
    mix(w, low, 0.04f);
    return w;
}
Wave minimumSpeedUp() {
    Wave w = whoosh(500, 5000, 0.4f);
    mix(w, zap(400, 1200, 0.3f), 0.1f, 0.5f);
    return w;
}
Wave boardArrives() {
    Wave w = thud(1.1f, 0.3f);
    Wave wood = tone(SINE, 420, 400, 0.15f);
    pluck(wood, 0.001f, 0.03f);
    mix(w, wood, 0, 0.5f);
    return w;
}
Wave superfowlCharge() {
    Wave w = tone(SAW, 90, 700, 0.7f);
    lowpassSweep(w, 400, 5000);
    tremolo(w, 18, 0.5f);
    adsr(w, 0.05f, 0.2f, 0.9f, 0.1f);
    return w;
}

struct Effect {
    const char* name;
    Wave (*make)();
    float level;  // short-term loudness of the sample, dB of full level
};

// Most effects sit at one level. A few are a little louder because their
// slots play them at half volume or less (the radioactive feed, the pickups,
// the separator, the vanish), so they still carry in play; the explosion is
// the big bang and a couple of dB over the rest, no more.
constexpr float LEVEL = -10.0f;

const Effect effects[] = {
    {"welcome_ding", welcomeDing, LEVEL},       // 0
    {"pocklet_nest", pockletTakesNest, LEVEL},  // 1
    {"superpocklet_nest", superPockletTakesNest, LEVEL},
    {"pocklet_egg", pockletEggLaid, LEVEL},
    {"duck_egg", duckEggLaid, LEVEL},
    {"superpocklet_egg", superPockletEggLaid, LEVEL},  // 5
    {"superduck_egg", superDuckEggLaid, LEVEL},
    {"hatch", eggHatches, LEVEL},
    {"switch", switchClick, LEVEL},
    {"explosion", explosion, -8.0f},
    {"bomb_wick", bombWick, -11.0f},  // 10
    {"vanish", vanish, -7.0f},
    {"warp_in", warpIn, LEVEL},
    {"duck_nest", duckTakesNest, LEVEL},
    {"superduck_nest", superDuckTakesNest, LEVEL},
    {"incubator", incubatorChange, LEVEL},  // 15
    {"warp_out", warpOut, LEVEL},
    {"splitter", splitterRatchet, LEVEL},
    {"superfowl_pickup", superfowlPickup, -7.5f},
    {"radioactive", radioactiveFeed, -6.0f},
    {"delay_capture", delayCapture, LEVEL},  // 20
    {"delay_release", delayRelease, LEVEL},
    {"eggs_released", eggsReleased, LEVEL},
    {"separator", separatorSort, -8.0f},
    {"tap_release", tapRelease, LEVEL},
    {"fight", fightScuffle, LEVEL},  // 25
    {"superpocklet_wins", superPockletWins, LEVEL},
    {"superduck_wins", superDuckWins, LEVEL},
    {"super_bounce", superBounce, LEVEL},
    {"level_won", levelWon, LEVEL},
    {"level_lost", levelLost, -11.0f},  // 30
    {"incubator_egg", eggIntoIncubator, LEVEL},
    {"time_pickup", timePickup, LEVEL},
    {"extra_time", extraTime, LEVEL},
    {"takeaway_time", takeAwayTime, LEVEL},
    {"key", keyJingle, LEVEL},  // 35
    {"lock_open", lockOpens, LEVEL},
    {"lock_close", lockCloses, LEVEL},
    {"speed_up", minimumSpeedUp, LEVEL},
    {"board", boardArrives, LEVEL},
    {"superfowl_charge", superfowlCharge, LEVEL},  // 40
};

void makeSfx(AssetWriter& out) {
    for (const Effect& e : effects) out.addSample(toPcmAtLevel(e.make(), e.level), RATE, e.name);
}

AssetRegistration reg("pksfx", makeSfx);

}  // namespace

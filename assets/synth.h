// A small synthesiser for the sound effects: tones, noise, envelopes and
// filters on float buffers at one sample rate, mixed and turned into 16-bit PCM.
#pragma once
#include <cstdint>
#include <vector>

namespace synth {

constexpr int RATE = 22050;
typedef std::vector<float> Wave;

enum Shape { SINE, TRIANGLE, SQUARE, SAW };

// Deterministic noise source, the same on every build.
struct Noise {
    uint32_t state;
    explicit Noise(uint32_t seed) : state(seed ? seed : 1u) {}
    float next();  // -1..1
};

int samples(float seconds);
Wave silence(float seconds);

// A tone sliding exponentially from f0 to f1 Hz, at full amplitude.
Wave tone(Shape shape, float f0, float f1, float seconds);
// The same with a vibrato of the given rate (Hz) and depth (fraction of the pitch).
Wave toneVibrato(Shape shape, float f0, float f1, float seconds, float rate, float depth);
// White noise.
Wave noise(float seconds, uint32_t seed);

// Linear rise over attack seconds, then exponential fall with the given half-life.
void pluck(Wave& w, float attack, float halfLife);
// Attack, decay to a sustain level, and a release at the end.
void adsr(Wave& w, float attack, float decay, float sustain, float release);
// Amplitude tremolo of the given rate and depth (0..1).
void tremolo(Wave& w, float rate, float depth);

// One-pole filters, cut-off in Hz; the sweep forms glide the cut-off from c0 to c1.
void lowpass(Wave& w, float cutoff);
void lowpassSweep(Wave& w, float c0, float c1);
void highpass(Wave& w, float cutoff);

void gain(Wave& w, float g);
// Adds src into dst from the given time on (dst grows as needed).
void mix(Wave& dst, const Wave& src, float at, float g = 1.0f);
// Soft saturation for weight (explosions, thuds).
void saturate(Wave& w, float drive);

// Short-term loudness: the highest RMS over any 50 ms stretch (over the whole
// sound when it is shorter), on the 0..1 scale of full level.
float loudness(const Wave& w);
// Scaled to a loudness in dB of full level, with short fades at both ends; the
// few peaks that would pass `ceiling` are rounded off by a soft limiter, so a
// click can be as loud as a held tone without clipping.
std::vector<int16_t> toPcmAtLevel(const Wave& w, float db, float ceiling = 0.95f);

}  // namespace synth

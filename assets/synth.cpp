// The sound-effect synthesiser: tones, noise and envelopes into samples.
#include "assets/synth.h"

#include <algorithm>
#include <cmath>

namespace synth {

static const float TWO_PI = 6.28318530718f;

// Takes one linear congruential step, wrapping modulo 2^32 because the state is unsigned. It then
// keeps bits 8 to 23 (0..65535) and maps them linearly, so 0 gives -1 and 65535 gives +1.
float Noise::next() {
    state = state * 1664525u + 1013904223u;
    return static_cast<float>((state >> 8) & 0xFFFF) / 32767.5f - 1.0f;
}

// Rounds to the nearest sample and never returns fewer than one. For example, 0.1 s gives 2205
// samples, and zero or negative lengths still give a one-sample wave.
int samples(float seconds) { return std::max(1, static_cast<int>(seconds * RATE + 0.5f)); }

Wave silence(float seconds) { return Wave(samples(seconds), 0.0f); }

// Phase runs over [0, 1). The triangle is -1 at phase 0 and +1 at 0.5. The square is held at plus
// or minus 0.8.
static float shapeAt(Shape shape, float phase) {
    switch (shape) {
        case SINE: return std::sin(TWO_PI * phase);
        case TRIANGLE: return phase < 0.5f ? 4.0f * phase - 1.0f : 3.0f - 4.0f * phase;
        case SQUARE: return phase < 0.5f ? 0.8f : -0.8f;
        case SAW: return 2.0f * phase - 1.0f;
    }
    return 0.0f;
}

// The pitch glides exponentially as f0 times (f1/f0)^t, with t = i/n, so it never quite reaches
// f1; 440 to 880 Hz is about 622 Hz halfway. Phase is accumulated rather than computed from time,
// so pitch changes never make the waveform jump. Vibrato is timed in seconds, not as a fraction of
// the length.
Wave toneVibrato(Shape shape, float f0, float f1, float seconds, float rate, float depth) {
    Wave w(samples(seconds));
    float phase = 0.0f;
    float n = static_cast<float>(w.size());
    for (size_t i = 0; i < w.size(); ++i) {
        float t = static_cast<float>(i) / n;
        float f = f0 * std::pow(f1 / f0, t);
        if (depth > 0.0f) f *= 1.0f + depth * std::sin(TWO_PI * rate * static_cast<float>(i) / RATE);
        w[i] = shapeAt(shape, phase);
        phase += f / RATE;
        phase -= std::floor(phase);
    }
    return w;
}

Wave tone(Shape shape, float f0, float f1, float seconds) { return toneVibrato(shape, f0, f1, seconds, 0.0f, 0.0f); }

// The same seed always gives the same wave; Noise turns a seed of 0 into 1.
Wave noise(float seconds, uint32_t seed) {
    Noise n(seed);
    Wave w(samples(seconds));
    for (float& s : w) s = n.next();
    return w;
}

// k is chosen so the envelope halves every halfLife seconds after the attack ends. With a
// half-life of 0.1 s, it halves every 2205 samples.
void pluck(Wave& w, float attack, float halfLife) {
    int a = samples(attack);
    float k = std::log(2.0f) / (halfLife * RATE);
    for (size_t i = 0; i < w.size(); ++i) {
        float env = static_cast<int>(i) < a ? static_cast<float>(i) / a : std::exp(-k * (static_cast<float>(i) - a));
        w[i] *= env;
    }
}

// The release multiplies on top of whatever stage is running, so it falls towards zero over the
// last r samples. In a wave shorter than attack plus decay plus release, the stages overlap rather
// than being skipped.
void adsr(Wave& w, float attack, float decay, float sustain, float release) {
    int a = samples(attack), d = samples(decay), r = samples(release);
    int n = static_cast<int>(w.size());
    for (int i = 0; i < n; ++i) {
        float env;
        if (i < a) env = static_cast<float>(i) / a;
        else if (i < a + d) env = 1.0f - (1.0f - sustain) * static_cast<float>(i - a) / d;
        else env = sustain;
        if (i > n - r) env *= static_cast<float>(n - i) / r;
        w[i] *= env;
    }
}

// Gain swings between 1 and 1 - depth, so a depth of 0.5 varies it between 0.5 and 1.
void tremolo(Wave& w, float rate, float depth) {
    for (size_t i = 0; i < w.size(); ++i)
        w[i] *= 1.0f - depth * 0.5f * (1.0f + std::sin(TWO_PI * rate * static_cast<float>(i) / RATE));
}

// Smoothing coefficient for a one-pole filter. For example, a 1000 Hz cut-off gives 1 -
// exp(-0.285), about 0.25.
static float onePole(float cutoff) { return 1.0f - std::exp(-TWO_PI * cutoff / RATE); }

void lowpass(Wave& w, float cutoff) { lowpassSweep(w, cutoff, cutoff); }

// The coefficient is recomputed every sample as the cut-off glides exponentially. y starts at 0,
// so the output rises from silence.
void lowpassSweep(Wave& w, float c0, float c1) {
    float y = 0.0f;
    float n = static_cast<float>(w.size());
    for (size_t i = 0; i < w.size(); ++i) {
        float c = c0 * std::pow(c1 / c0, static_cast<float>(i) / n);
        y += onePole(c) * (w[i] - y);
        w[i] = y;
    }
}

// Keeps what a one-pole low-pass removes, by subtracting the smoothed signal from each sample.
void highpass(Wave& w, float cutoff) {
    float a = onePole(cutoff), low = 0.0f;
    for (float& s : w) {
        low += a * (s - low);
        s -= low;
    }
}

void gain(Wave& w, float g) {
    for (float& s : w) s *= g;
}

// The start time is rounded to a sample, and negative times are clamped to 0. dst is zero-padded
// when src runs past its end.
void mix(Wave& dst, const Wave& src, float at, float g) {
    size_t start = static_cast<size_t>(std::max(0, static_cast<int>(at * RATE + 0.5f)));
    if (dst.size() < start + src.size()) dst.resize(start + src.size(), 0.0f);
    for (size_t i = 0; i < src.size(); ++i) dst[start + i] += g * src[i];
}

// tanh keeps every sample strictly inside -1..1.
void saturate(Wave& w, float drive) {
    for (float& s : w) s = std::tanh(drive * s);
}

// Short fades in and out, so a sample starts and stops without a click.
static Wave faded(const Wave& w) {
    // Each fade lasts RATE/400 samples (55), or a quarter of the wave if that is shorter. Both end
    // samples become 0, and waves under four samples are left untouched.
    Wave out = w;
    size_t fade = std::min<size_t>(w.size() / 4, RATE / 400);
    for (size_t i = 0; i < fade; ++i) {
        out[i] *= static_cast<float>(i) / fade;
        out[w.size() - 1 - i] *= static_cast<float>(i) / fade;
    }
    return out;
}

static float peakOf(const Wave& w) {
    float top = 0.0f;
    for (float s : w) top = std::max(top, std::fabs(s));
    return top;
}

// Clamps to plus or minus 32767, so -32768 is never produced.
static std::vector<int16_t> quantised(const Wave& w) {
    std::vector<int16_t> out(w.size());
    for (size_t i = 0; i < w.size(); ++i)
        out[i] = static_cast<int16_t>(std::lround(std::max(-32767.0f, std::min(32767.0f, w[i] * 32767.0f))));
    return out;
}

// Slides a window of min(size, 1102) samples over the sum of squares and keeps the largest sum
// seen over a full window. The clamp to 0 absorbs tiny negative sums left by floating-point
// subtraction.
float loudness(const Wave& w) {
    if (w.empty()) return 0.0f;
    size_t win = std::min(w.size(), static_cast<size_t>(RATE / 20));
    double sum = 0.0, best = 0.0;
    for (size_t i = 0; i < w.size(); ++i) {
        sum += static_cast<double>(w[i]) * w[i];
        if (i >= win) sum -= static_cast<double>(w[i - win]) * w[i - win];
        if (i + 1 >= win) best = std::max(best, sum);
    }
    return static_cast<float>(std::sqrt(std::max(0.0, best) / static_cast<double>(win)));
}

// Linear up to the knee, then bending smoothly towards the ceiling.
static void limit(Wave& w, float ceiling) {
    // With a ceiling of 0.95, the knee is 0.57 and the room is 0.38. An input of 1.0 then becomes
    // 0.57 + 0.38 × tanh(1.13), about 0.88. Outputs approach the ceiling but never reach it.
    float knee = 0.6f * ceiling, room = ceiling - knee;
    for (float& s : w) {
        float a = std::fabs(s);
        if (a > knee) s = std::copysign(knee + room * std::tanh((a - knee) / room), s);
    }
}

std::vector<int16_t> toPcmAtLevel(const Wave& w, float db, float ceiling) {
    Wave base = faded(w);
    // want is the linear target; for example, -12 dB gives about 0.251.
    float want = std::pow(10.0f, db / 20.0f), g = 1.0f;
    Wave out = base;
    // Limiting takes a little off the loudness: a few rounds find the gain.
    for (int round = 0; round < 6; ++round) {
        // Every round starts again from the unscaled copy, so limiting is never applied twice.
        // Only g carries over between rounds.
        out = base;
        float now = loudness(out);
        // A silent wave is left unscaled rather than divided by zero.
        if (now <= 0.0f) break;
        if (round == 0) g = want / now;
        gain(out, g);
        if (peakOf(out) > ceiling) limit(out, ceiling);
        float got = loudness(out);
        // Stops within 1% of the target. Otherwise the gain is corrected by the ratio still
        // missing, for at most six rounds.
        if (std::fabs(got - want) < want * 0.01f) break;
        g *= want / got;
    }
    return quantised(out);
}

}  // namespace synth

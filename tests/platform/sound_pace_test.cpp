// The mixing thread's rate against a simulated sound device: a buffer of a
// few periods drained by the clock, which takes a period only when it has
// room for a whole one (as ALSA's does), or a sink that takes everything.
// Time is simulated; the thread's wakes come late by a jitter and stalls.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>

#include "platform/sound_pace.h"

namespace {

constexpr long PERIOD = 1024 * 1000000LL / 44100;  // the ALSA driver's usual period
constexpr int PERIODS = 5;

struct Device {
    bool sink = false;  // takes every period, as a file does
    bool started = false;
    long long runsOutAt = 0;  // when what is queued has played
    long underruns = 0;
    long written = 0;

    long long queued(long long now) const { return started && runsOutAt > now ? runsOutAt - now : 0; }

    void write(long long now) {
        if (sink) {
            written++;
            return;
        }
        if (!started) {
            started = true;
            runsOutAt = now;
        } else if (runsOutAt < now) {
            underruns++;
            runsOutAt = now;
        }
        if (PERIODS * PERIOD - queued(now) < PERIOD) return;
        runsOutAt += PERIOD;
        written++;
    }
};

struct Wakes {
    long jitterUs = 0;         // every wake comes up to this late
    long long stallEvery = 0;  // and one wake this often
    long stallUs = 0;          // this much later
};

struct PaceRun {
    long wakes = 0;
    long calls = 0;
    long long leastQueued = INT64_MAX;  // before a wake's calls, after the first 0.2 s
    int mostWakesAtOnce = 0;            // wakes at one instant
};

// Runs the pace for seconds of simulated time from a start at 1 s.
PaceRun simulate(Device* device, const Wakes& wakes, double seconds, long period = PERIOD, long long stallAt = 0,
                 long stallUs = 0) {
    PaceRun run;
    SoundPace pace = {period, 0, 0};
    uint32_t seed = 7;
    const long long start = 1000000, end = start + static_cast<long long>(seconds * 1e6);
    long long now = start, nextStall = start + wakes.stallEvery, lastWake = -1;
    int atOnce = 0;
    while (now < end) {
        const int calls = soundPaceWake(&pace, now);
        if (calls == 0) {
            now = pace.due;
            seed = seed * 1103515245u + 12345u;
            if (wakes.jitterUs > 0) now += (seed >> 8) % wakes.jitterUs;
            if (wakes.stallEvery > 0 && now >= nextStall) {
                now += wakes.stallUs;
                nextStall += wakes.stallEvery;
            }
            if (stallAt > 0 && now >= stallAt) {
                now += stallUs;
                stallAt = 0;
            }
            continue;
        }
        run.wakes++;
        run.calls += calls;
        atOnce = now == lastWake ? atOnce + 1 : 1;
        lastWake = now;
        run.mostWakesAtOnce = atOnce > run.mostWakesAtOnce ? atOnce : run.mostWakesAtOnce;
        if (now > start + 200000 && !device->sink) {
            const long long q = device->queued(now);
            run.leastQueued = q < run.leastQueued ? q : run.leastQueued;
        }
        for (int k = 0; k < calls; k++) device->write(now);
    }
    return run;
}

struct Case {
    std::string name;
    Wakes wakes;
    long long leastQueued;  // queued at the least before a wake
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class SoundPaceDevice : public ::testing::TestWithParam<Case> {};

// Wakes that come late by a jitter or an occasional stall still find sound
// queued: the device never runs dry.
TEST_P(SoundPaceDevice, NeverRunsDry) {
    Device device;
    PaceRun run = simulate(&device, GetParam().wakes, 60);
    EXPECT_EQ(device.underruns, 0);
    EXPECT_GT(run.leastQueued, GetParam().leastQueued);
    // About one wake for two periods.
    const double wakesASecond = run.wakes / 60.0;
    EXPECT_GT(wakesASecond, 1e6 / PERIOD / 2);
    // and half of the fill's wakes more after each stall.
    const Wakes& w = GetParam().wakes;
    const double stalls = w.stallEvery > 0 ? 1e6 / w.stallEvery : 0;
    EXPECT_LT(wakesASecond, 1e6 / PERIOD / 2 * 1.15 + stalls * SOUND_PACE_FILL_WAKES / 2);
}

INSTANTIATE_TEST_SUITE_P(SoundPace, SoundPaceDevice,
                         ::testing::Values(Case{"OnTime", {0, 0, 0}, 40000}, Case{"Jitter5ms", {5000, 0, 0}, 35000},
                                           Case{"Stall40msEverySecond", {2000, 1000000, 40000}, 2000}),
                         [](const ::testing::TestParamInfo<Case>& i) { return i.param.name; });

// A sink that takes everything gets sound at a little over real time, not
// twice it.
TEST(SoundPace, SinkGetsAboutRealTime) {
    Device sink;
    sink.sink = true;
    simulate(&sink, {2000, 0, 0}, 60);
    const double realTime = 60e6 / PERIOD;
    EXPECT_GE(sink.written, realTime);
    EXPECT_LT(sink.written, realTime * 1.08);
}

// A start fills the buffer within a few periods.
TEST(SoundPace, StartFillsTheBuffer) {
    Device device;
    simulate(&device, {0, 0, 0}, 0.15);
    EXPECT_GE(device.queued(1000000 + 150000), (PERIODS - 2) * PERIOD);
}

// A stall longer than the buffer runs it dry once; the wakes go on from
// then at twice the rate, not in a burst, and fill it again soon.
TEST(SoundPace, RecoversFromAStall) {
    Device device;
    PaceRun run = simulate(&device, {0, 0, 0}, 1.5, PERIOD, 2000000, 300000);
    EXPECT_EQ(device.underruns, 1);
    EXPECT_EQ(run.mostWakesAtOnce, 1);
    // Full again 0.2 s after the stall.
    EXPECT_GE(device.queued(2500000), (PERIODS - 3) * PERIOD);
}

// A driver that tells no period is called at the library's own rate.
TEST(SoundPace, UnknownPeriodTakesTheDefault) {
    EXPECT_EQ(soundPaceInterval(0), soundPaceInterval(SOUND_PACE_DEFAULT_US));
    EXPECT_EQ(soundPaceInterval(-5), soundPaceInterval(SOUND_PACE_DEFAULT_US));
    EXPECT_LT(soundPaceInterval(PERIOD), 2 * PERIOD);
    EXPECT_GT(soundPaceInterval(PERIOD), 2 * PERIOD * 9 / 10);
}

}  // namespace

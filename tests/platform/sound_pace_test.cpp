// The mixing thread's rate against a simulated sound device: a buffer of
// periods drained by its clock, which takes a period only when it has room
// for a whole one (as ALSA's does), or a sink that takes everything. Time is
// simulated; the thread's wakes come late by a jitter and stalls, as on a
// core shared with a busy process. The driver mixes a period right after
// each write it makes, so an effect started between two writes goes out
// with the write after the second, behind what the device then holds.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>

#include "platform/sound_pace.h"

namespace {

// The buffer the audio stage asks of the ALSA driver: 9 periods of 512
// frames at 44100 Hz, two of them a wake (20 ms at the least between wakes).
constexpr long PERIOD = 512 * 1000000LL / 44100;
constexpr int PERIODS = 9;
constexpr int BATCH = 2;

struct Device {
    bool sink = false;   // takes every period, as a file does
    double clock = 1.0;  // the device's clock against ours
    bool started = false;
    long long runsOutAt = 0;  // when what is queued has played
    long underruns = 0;
    long written = 0;

    long long queued(long long now) const { return started && runsOutAt > now ? runsOutAt - now : 0; }

    // Whether the device took a period; held says what it held before.
    bool write(long long now, long long* held) {
        *held = 0;
        if (sink) {
            written++;
            return true;
        }
        if (!started) {
            started = true;
            runsOutAt = now;
        } else if (runsOutAt < now) {
            underruns++;
            runsOutAt = now;
        }
        *held = queued(now);
        if (PERIODS * PERIOD - *held < PERIOD / clock) return false;
        runsOutAt += static_cast<long long>(PERIOD / clock);
        written++;
        return true;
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
    // From an effect's play call to its first frame leaving the device, for
    // a call at any moment after the first 0.2 s.
    double delayMean = 0;
    long long delayWorst = 0;
};

// Runs the pace for seconds of simulated time from a start at 1 s.
PaceRun simulate(Device* device, const Wakes& wakes, double seconds, long period = PERIOD, int periods = PERIODS,
                 long long stallAt = 0, long stallUs = 0) {
    PaceRun run;
    SoundPace pace = {};
    pace.period = period;
    pace.periods = periods;
    uint32_t seed = 7;
    const long long start = 1000000, end = start + static_cast<long long>(seconds * 1e6);
    long long now = start, nextStall = start + wakes.stallEvery, lastWake = -1;
    int atOnce = 0;
    long long before = 0, after = 0;  // the last two writes the device took
    int taken = 0;
    double delaySum = 0, span = 0;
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
        for (int k = 0; k < calls; k++) {
            long long held = 0;
            if (!device->write(now, &held)) continue;
            const long long out = now + held;
            if (taken >= 2 && before > start + 200000 && !device->sink) {
                span += after - before;
                delaySum += (after - before) * (out - (before + after) / 2.0);
                run.delayWorst = out - before > run.delayWorst ? out - before : run.delayWorst;
            }
            before = after;
            after = now;
            taken++;
        }
    }
    run.delayMean = span > 0 ? delaySum / span : 0;
    return run;
}

struct Case {
    std::string name;
    Wakes wakes;
    long long leastQueued;  // queued at the least before a wake
};

constexpr long long LOW = (PERIODS - BATCH) * PERIOD;  // what the device holds when a wake is due

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class SoundPaceDevice : public ::testing::TestWithParam<Case> {};

// Wakes that come late by a jitter or an occasional stall still find the
// device holding all its periods but a batch, less only how late the wake
// came: each wake fills it and the next comes once a batch is free. A busy
// process on the thread's core makes every wake up to 15 ms late, and some
// 40 ms. An effect goes out, on average, a period and half a batch after
// the device's low mark has played, and at the worst a period after the
// full device, however late the wakes: a late one finds the device lower by
// as much. That is no later than the pacing before, which called twice
// every two periods a device of five periods of 1024 frames (105 ms on
// average and 139 ms at the worst, counted the same way).
TEST_P(SoundPaceDevice, KeepsTheDeviceFull) {
    Device device;
    PaceRun run = simulate(&device, GetParam().wakes, 60);
    EXPECT_EQ(device.underruns, 0);
    EXPECT_GT(run.leastQueued, GetParam().leastQueued);
    EXPECT_LT(run.delayMean, LOW + (1 + BATCH / 2.0) * PERIOD + 500);
    EXPECT_LT(run.delayWorst, (PERIODS + 1) * PERIOD + 500);
    EXPECT_LT(run.delayMean, 105000);
    EXPECT_LT(run.delayWorst, 139000);
    // A call a period and a wake a batch at the most, whatever the stalls.
    const double callsASecond = run.calls / 60.0;
    EXPECT_GT(callsASecond, 1e6 / PERIOD * 0.99);
    EXPECT_LT(callsASecond, 1e6 / PERIOD * 1.02);
    EXPECT_LT(run.wakes / 60.0, 1e6 / PERIOD / BATCH * 1.02);
}

INSTANTIATE_TEST_SUITE_P(
    SoundPace, SoundPaceDevice,
    ::testing::Values(Case{"OnTime", {0, 0, 0}, LOW - 1000}, Case{"Jitter5ms", {5000, 0, 0}, LOW - 5000 - 1000},
                      Case{"BusyCoreJitter15ms", {15000, 0, 0}, LOW - 15000 - 1000},
                      Case{"Stall40msEverySecond", {2000, 1000000, 40000}, LOW - 42000 - 1000},
                      Case{"BusyCoreStall40msEvery300ms", {15000, 300000, 25000}, LOW - 40000 - 1000}),
    [](const ::testing::TestParamInfo<Case>& i) { return i.param.name; });

// A device whose clock runs a little faster or slower than ours for ten
// minutes never runs dry and keeps a period less at the least: the call made
// now and then beyond the count makes up what a fast one played.
TEST(SoundPace, DeviceClockAwayFromOurs) {
    for (double clock : {1.002, 0.998}) {
        Device device;
        device.clock = clock;
        PaceRun run = simulate(&device, {2000, 0, 0}, 600);
        EXPECT_EQ(device.underruns, 0) << clock;
        EXPECT_GT(run.leastQueued, LOW - PERIOD - 8000) << clock;
        EXPECT_LT(run.delayMean, LOW + (1 + BATCH / 2.0) * PERIOD + 500) << clock;
    }
}

// A sink that takes everything gets sound at real time and a call in a
// hundred more, not faster: a recording is as long as the sound played.
TEST(SoundPace, SinkGetsAboutRealTime) {
    Device sink;
    sink.sink = true;
    simulate(&sink, {2000, 0, 0}, 60);
    const double realTime = 60e6 / PERIOD;
    EXPECT_GE(sink.written, realTime);
    EXPECT_LT(sink.written, realTime * 1.02);
}

// A start fills the buffer at once.
TEST(SoundPace, StartFillsTheBuffer) {
    Device device;
    simulate(&device, {0, 0, 0}, 0.001);
    EXPECT_EQ(device.queued(1000000), PERIODS * PERIOD);
}

// A stall longer than the buffer runs it dry once; the wake after it fills
// it again in one go.
TEST(SoundPace, RecoversFromAStall) {
    Device device;
    PaceRun run = simulate(&device, {0, 0, 0}, 1.5, PERIOD, PERIODS, 2000000, 300000);
    EXPECT_EQ(device.underruns, 1);
    EXPECT_EQ(run.mostWakesAtOnce, 1);
    EXPECT_GE(device.queued(2300000 + PERIOD), LOW);
}

// A driver that tells no period is called at the default's rate.
TEST(SoundPace, UnknownPeriodTakesTheDefault) {
    for (long period : {0L, -5L}) {
        Device sink;
        sink.sink = true;
        const PaceRun run = simulate(&sink, {0, 0, 0}, 10, period);
        EXPECT_NEAR(run.calls, 10e6 / SOUND_PACE_DEFAULT_US + PERIODS, 12) << period;
    }
}

// The first wake fills the buffer the driver tells, or the default's for
// one that tells none; the next comes when a batch has played, two periods
// of 512 frames, one of a buffer too small to spare two.
TEST(SoundPace, FirstWakeFillsTheCount) {
    const struct {
        int told, calls, batch;
    } cases[] = {{9, 9, 2},
                 {6, 6, 2},
                 {40, 40, 2},
                 {5, 5, 1},
                 {2, 2, 1},
                 {0, SOUND_PACE_DEFAULT_PERIODS, 1},
                 {1, SOUND_PACE_DEFAULT_PERIODS, 1},
                 {-3, SOUND_PACE_DEFAULT_PERIODS, 1}};
    for (const auto& c : cases) {
        SoundPace pace = {};
        pace.period = PERIOD;
        pace.periods = c.told;
        EXPECT_EQ(soundPaceWake(&pace, 1000000), c.calls) << c.told;
        EXPECT_EQ(soundPaceWake(&pace, 1000000 + c.batch * PERIOD - 1), 0) << c.told;
        EXPECT_EQ(soundPaceWake(&pace, 1000000 + c.batch * PERIOD), c.batch) << c.told;
    }
}

}  // namespace

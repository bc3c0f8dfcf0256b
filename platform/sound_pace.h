// When the mixing thread wakes and how many times it calls the drivers.
// A driver writes a period a call, and only when the device has room for a
// whole one. The pace counts what the device holds as the calls fill it and
// the clock drains it: each wake fills it up (as many calls as it has room
// for) and the next comes when a batch of periods is free again, as many as
// make up SOUND_PACE_WAKE_US (a third of the buffer at the most). So the
// device holds all its periods but a batch at the least, less only by how
// late a wake comes.
#pragma once

constexpr long SOUND_PACE_DEFAULT_US = 10000;  // the period of a driver that tells none
constexpr int SOUND_PACE_DEFAULT_PERIODS = 5;  // the buffer of a driver that tells none, in periods
constexpr long SOUND_PACE_WAKE_US = 20000;     // wakes come no closer than this, when they come on time
constexpr int SOUND_PACE_EXTRA_WAKES = 100;    // a call more than counted every so many wakes
constexpr long SOUND_PACE_SLICE_US = 300;      // the time slice the mixing thread asks of the scheduler

struct SoundPace {
    long period;       // microseconds of sound a call writes; 0 or less: the default
    int periods;       // the device's buffer, in periods; below 2: the default
    long long due;     // the next wake on the monotonic clock, in microseconds; 0 before the first
    long long at;      // when queued was counted
    long long queued;  // microseconds of sound the device holds by the count
    int sinceExtra;    // wakes since the last extra call
};

// A wake at now: 0 while nothing is due (due says when), else how many
// calls to make now, with the next wake set.
int soundPaceWake(SoundPace* pace, long long now);

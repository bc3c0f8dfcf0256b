// When the mixing thread wakes and how many times it calls the drivers.
// A driver writes at most a period a call, and only when the device has room
// for a whole one: two calls a wake, a wake a little sooner than every two
// periods, keep the buffer topped up with half the wakes of one a period.
#pragma once

constexpr int SOUND_PACE_CALLS = 2;            // calls a wake
constexpr long SOUND_PACE_DEFAULT_US = 10000;  // the period of a driver that tells none
constexpr int SOUND_PACE_FILL_WAKES = 8;       // wakes at twice the rate after a start or a late wake
constexpr int SOUND_PACE_CATCH_UP = 4;         // periods at most made up in one wake after a late one

struct SoundPace {
    long period;    // microseconds of sound a call writes at most; 0 or less: the default
    long long due;  // the next wake on the monotonic clock, in microseconds; 0 before the first
    int fill;       // wakes left at twice the rate
};

// The time between two wakes for a period.
long soundPaceInterval(long period);
// A wake at now: 0 while it is not yet due (due says when), else how many
// calls to make now, with the next wake set.
int soundPaceWake(SoundPace* pace, long long now);

// The mixing thread's rate: calls a wake and the time to the next.
#include "platform/sound_pace.h"

static long pacePeriod(long period) { return period > 0 ? period : SOUND_PACE_DEFAULT_US; }

// A little sooner than the periods it makes up: the device's own clock may
// run a little faster than ours.
long soundPaceInterval(long period) { return pacePeriod(period) * SOUND_PACE_CALLS * 97 / 100; }

int soundPaceWake(SoundPace* pace, long long now) {
    if (pace->due == 0) {
        pace->due = now;
        pace->fill = SOUND_PACE_FILL_WAKES;
    }
    if (now < pace->due) return 0;
    const long period = pacePeriod(pace->period);
    const long interval = soundPaceInterval(period);
    // Late: the buffer ran down meanwhile; what the device can take now goes
    // in at once (a driver writes only what fits).
    const long long late = now - pace->due;
    int calls = SOUND_PACE_CALLS;
    if (late > period / 2) {
        const long long behind = late / period;
        calls += static_cast<int>(behind < SOUND_PACE_CATCH_UP ? behind : SOUND_PACE_CATCH_UP);
        pace->fill = SOUND_PACE_FILL_WAKES;
    }
    // Twice the rate for a few wakes fills the buffer after a start.
    const long step = pace->fill > 0 ? interval / 2 : interval;
    if (pace->fill > 0) pace->fill--;
    pace->due = late > interval ? now + step : pace->due + step;
    return calls;
}

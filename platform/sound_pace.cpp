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
    // Late: the buffer ran down meanwhile and fills again at twice the rate,
    // as after a start; the wakes go on from now, not in a burst.
    const long long late = now - pace->due;
    if (late > period / 2) pace->fill = SOUND_PACE_FILL_WAKES;
    const long step = pace->fill > 0 ? interval / 2 : interval;
    if (pace->fill > 0) pace->fill--;
    pace->due = late > interval ? now + step : pace->due + step;
    return SOUND_PACE_CALLS;
}

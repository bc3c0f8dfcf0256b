// The mixing thread's rate: calls a wake and the time to the next.
#include "platform/sound_pace.h"

static long pacePeriod(long period) { return period > 0 ? period : SOUND_PACE_DEFAULT_US; }
static int pacePeriods(int periods) { return periods >= 2 ? periods : SOUND_PACE_DEFAULT_PERIODS; }

// The periods a wake comes for: a wake costs more than a call.
static int paceBatch(long period, int periods) {
    const long most = periods / 3;
    long batch = (SOUND_PACE_WAKE_US + period - 1) / period;
    if (batch > most) batch = most;
    return batch < 1 ? 1 : static_cast<int>(batch);
}

int soundPaceWake(SoundPace* pace, long long now) {
    if (pace->due == 0) {
        pace->due = now;
        pace->at = now;
        pace->queued = 0;
        pace->sinceExtra = 0;
    }
    if (now < pace->due) return 0;
    const long period = pacePeriod(pace->period);
    const int periods = pacePeriods(pace->periods);
    const long long size = static_cast<long long>(periods) * period;
    // What played since the last count; a late wake finds the device dry.
    pace->queued -= now - pace->at;
    if (pace->queued < 0) pace->queued = 0;
    pace->at = now;
    const int room = static_cast<int>((size - pace->queued) / period);
    pace->queued += static_cast<long long>(room) * period;
    pace->due = now + pace->queued - (size - static_cast<long long>(paceBatch(period, periods)) * period);
    if (room == 0) return 0;
    // The device's clock may run a little faster than ours and leave it
    // short of the count: now and then a call more, which a device that is
    // full refuses and a short one takes.
    int calls = room;
    if (++pace->sinceExtra >= SOUND_PACE_EXTRA_WAKES) {
        pace->sinceExtra = 0;
        calls++;
    }
    return calls;
}

// The digital sound drivers' mixing in a thread of the game's own. The
// library's background thread wakes every millisecond whatever its drivers
// need; the mixer needs a call a little more often than its buffer's period.
// Drivers installed between Begin and End hand their work to this thread,
// which wakes at that rate, and the library's thread has none of theirs, so
// the input pump can hold it whole.
#pragma once

// Before install_sound: what a sound driver hands the library's thread from
// now on runs here (only where that thread exists, on X).
void platformSoundMixingBegin();
// After install_sound: the period of the driver that started sets the rate.
void platformSoundMixingEnd();
// Whether no digital sound runs in the library's thread.
bool platformSoundMixesApart();
// The time between two calls of the mixer, in microseconds, once a driver
// runs here (0 before).
long platformSoundMixingInterval();
// How many times this thread has called the drivers' work.
unsigned long platformSoundMixingCalls();

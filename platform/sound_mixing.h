// The digital sound drivers' mixing in a thread of the game's own. The
// library's background thread wakes every millisecond whatever its drivers
// need; a driver needs a call for each period of its buffer. Drivers
// installed between Begin and End hand their work to this thread, which wakes
// at the rate platform/sound_pace.h sets, and the library's thread has none of
// theirs, so the input pump can hold it whole.
#pragma once

// Before install_sound: what a sound driver hands the library's thread from
// now on runs here (where the library runs that thread).
void platformSoundMixingBegin();
// After install_sound: the period of the driver that started sets the rate,
// with the periods its device's buffer holds (0 when it does not tell).
void platformSoundMixingEnd(int periods);
// Whether no digital sound runs in the library's thread.
bool platformSoundMixesApart();

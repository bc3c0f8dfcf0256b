// Callbacks that Allegro calls from its own threads, and the flags they set.
#pragma once
#include <atomic>
#include <cstdint>

#include "xo/xoerror.h"

// -1 after the display switched back in; the main loop clears it.
extern std::atomic<int32_t> mainDisplaySwitched;

void mainOnCloseButton();
void mainOnLogicTimer();
void mainOnFpsTimer();
void mainOnDisplaySwitchIn();
void mainOnDisplaySwitchOut();
int mainOnAllegroAssert(const char* text);
void mainOnDatafileError(const char* path, xoError code);

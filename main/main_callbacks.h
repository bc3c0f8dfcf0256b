// Callbacks that Allegro calls from its own threads, and the flags they set.
#pragma once
#include <atomic>
#include <cstdint>

#include "xo/xoerror.h"

void mainOnCloseButton();
void mainOnLogicTimer();
void mainOnFpsTimer();
int mainOnAllegroAssert(const char* text);
void mainOnDatafileError(const char* path, xoError code);

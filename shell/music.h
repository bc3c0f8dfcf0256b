// Tunes: see shell/audio.h.
#pragma once
#include "shell/audio.h"

// What the editor needs from the game screen, the quit transition and the
// level-group file dialogs.
#pragma once
#include "frontend/quit_transition.h"
#include "game/game.h"
#include "level/lvg_dialogs.h"
#include "xo/xoerror.h"

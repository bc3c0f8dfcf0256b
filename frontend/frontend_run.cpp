// The front-end's run entry: the title screen until the player leaves.
#include "frontend/frontend_run.h"

#include "frontend/frontend.h"

const char* frontendCommandLineGroup = nullptr;
const char* frontendCommandLinePassword = nullptr;

xoError frontendRun() {
    xoError r = screenRun(&frontendScreenOps, nullptr);
    return r < 0 ? r : XO_OK;
}

// The front-end's run entry: the title screen until the player leaves.
#include "frontend/frontend_run.h"

#include "frontend/frontend.h"

const char* frontendCommandLineGroup = nullptr;
const char* frontendCommandLinePassword = nullptr;

xoError frontendRun() {
    // Without its start-up stage there is no title screen to run.
    if (!frontendData) return XO_ERR_SANITY;
    xoError r = screenRun(&frontendScreenOps, nullptr);
    return r < 0 ? r : XO_OK;
}

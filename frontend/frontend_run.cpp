// The front-end's run entry; the title screen is not there yet, so nothing runs.
#include "frontend/frontend_run.h"

const char* frontendCommandLineGroup = nullptr;
const char* frontendCommandLinePassword = nullptr;

xoError frontendRun() {
    return XO_OK;
}

// Stage 0: the library, settings, keyboard, timers and mouse.
#include <allegro.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "main/main_callbacks.h"
#include "main/main_stages.h"
#include "platform/debug_output.h"
#include "platform/process_end.h"
#include "shell/display.h"
#include "shell/screen.h"
#include "shell/settings.h"
#include "xo/xofile.h"
#include "xo/xoinput.h"

constexpr xoError MAIN_INFO_SALVAGED = 0x10000000;

// 60 Hz and 10 Hz in ticks of the library's 1193181 Hz timer clock.
constexpr long MAIN_LOGIC_TIMER_SPEED = 19886;
constexpr long MAIN_FPS_TIMER_SPEED = 119318;

static void mainStopLogicTimer() { remove_int(mainOnLogicTimer); }
static void mainStartLogicTimer() { install_int_ex(mainOnLogicTimer, MAIN_LOGIC_TIMER_SPEED); }

// What stage 0 has set up so far; the teardown undoes exactly that.
static struct {
    bool allegro;
    bool keyboard;
    bool timer;
    bool closeButton;
    bool logicTimer;
    bool fpsTimer;
    bool mouse;
} mainGeneral;

// A library call of this stage failed. No log is shown yet, so the debug
// output names the call and the library's own reason, which the stage's
// message cannot tell apart.
static xoError mainGeneralFailed(const char* call) {
    char line[ALLEGRO_ERROR_SIZE + 64];
    std::snprintf(line, sizeof line, "POCKLETS (general): %s failed: %s\n", call,
                  allegro_error[0] ? allegro_error : "no reason given");
    platformOutputDebugString(line);
    return XO_ERR_GENERIC;
}

xoError mainGeneralInit() {
    mainGeneral = {};
    xoLog("Setting up Pocklets.");
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    register_assert_handler(mainOnAllegroAssert);
    // The library puts its own signal handlers in; ours replace them.
    platformHoldEndSignals();
    int failed = allegro_init();
    platformEndPromptly();
    if (failed != 0) return mainGeneralFailed("allegro_init");
    mainGeneral.allegro = true;

    xoError r = xoRegisterError(MAIN_INFO_SALVAGED,
                                "POCKLETS: A 'salvage' was performed when loading this group. The resulting group "
                                "does not contain all of the data from the original group, but at least the "
                                "resulting group is not corrupt.");
    if (r < 0) return r;
    r = settingsLoad();
    if (r != 0) return r < 0 ? r : XO_ERR_GENERIC;
    settingsValidate();
    displayApplyVistaWorkaround();

    r = xoInputRegisterErrors();
    if (r < 0) return r;
    r = xoInstallKeyboard();
    if (r < 0) return r;
    mainGeneral.keyboard = true;

    if (install_timer() != 0) return mainGeneralFailed("install_timer");
    mainGeneral.timer = true;
    set_close_button_callback(mainOnCloseButton);
    mainGeneral.closeButton = true;
    if (install_int_ex(mainOnLogicTimer, MAIN_LOGIC_TIMER_SPEED) != 0) return mainGeneralFailed("install_int_ex");
    mainGeneral.logicTimer = true;
    screenSetTickTimer(mainStopLogicTimer, mainStartLogicTimer);
    if (enablefpsmeasurement) {
        if (install_int_ex(mainOnFpsTimer, MAIN_FPS_TIMER_SPEED) != 0) return mainGeneralFailed("install_int_ex");
        mainGeneral.fpsTimer = true;
    }

    r = xoInstallMouse(usevirtualpointerdevicebuttons);
    if (r < 0) return r;
    mainGeneral.mouse = true;
    xoSetDatafileErrorHandler(mainOnDatafileError);
    return XO_OK;
}

void mainGeneralTeardown() {
    if (mainGeneral.keyboard) clear_keybuf();
    if (mainGeneral.mouse) xoRemoveMouse();
    if (mainGeneral.fpsTimer) remove_int(mainOnFpsTimer);
    if (mainGeneral.logicTimer) {
        screenSetTickTimer(nullptr, nullptr);
        remove_int(mainOnLogicTimer);
    }
    if (mainGeneral.closeButton) set_close_button_callback(nullptr);
    if (mainGeneral.timer) remove_timer();
    if (mainGeneral.keyboard) xoRemoveKeyboard();
    if (mainGeneral.allegro) allegro_exit();
    mainGeneral = {};
}

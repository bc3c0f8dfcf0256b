// The title screen's commands that are not group play.
#include "frontend/frontend_commands.h"

#include "frontend/aboutbox.h"
#include "frontend/credits.h"
#include "frontend/frontend.h"
#include "frontend/frontend_links.h"
#include "shell/audio.h"
#include "shell/display.h"
#include "shell/guistyle.h"
#include "shell/screen.h"
#include "xo/xogfx.h"

namespace {

// The same flags value that aboutShow passes to its box.
constexpr uint32_t BOX_FLAGS = 0x10000;

typedef void (*ColourSetter)(xoguiInstance*, int32_t);
// Entry k of this table is paired with entry k of FIXED_NORMAL and FIXED_ERROR; all three tables
// must stay 11 long and in step.
const ColourSetter COLOUR_SETTERS[11] = {
    xoguiSetColourControlsMedium,    xoguiSetColourControlsLight,    xoguiSetColourControlsDark,
    xoguiSetColourControlsLightVery, xoguiSetColourControlsDarkVery, xoguiSetColourDialogBodyText,
    xoguiSetColourTitleBar,          xoguiSetColourTitleBarText,     xoguiSetColourTooltipBackground,
    xoguiSetColourTooltipBorder,     xoguiSetColourTooltipText,
};
const int32_t FIXED_NORMAL[11] = {9, 12, 6, 13, 5, 0, 135, 15, 254, 0, 0};
const int32_t FIXED_ERROR[11] = {55, 58, 52, 61, 49, 28, 29, 0, 28, 55, 55};

// After a nested screen, unless the program is on its way out.
void backToTitle() {
    ScreenNode* top = screenTop();
    // Does nothing during a quit or when no screen remains.
    if (screenQuitRequest || !top) return;
    frontendRestoreTitle(top);
    musicPlayTune(0);
}

}  // namespace

void frontendApplyFixedGuiColours() {
    for (int32_t k = 0; k < 11; k++) {
        // Each style is checked separately, so a missing one is simply skipped.
        if (guiStyleNormal) COLOUR_SETTERS[k](guiStyleNormal, FIXED_NORMAL[k]);
        if (guiStyleError) COLOUR_SETTERS[k](guiStyleError, FIXED_ERROR[k]);
    }
    // Background 9 and middle 13 match the normal style's medium and very light control values, so
    // the library's own dialogs blend with the GUI.
    gui_fg_color = xoColourFromPaletteIndex(0, displayPaletteInterlude);
    gui_bg_color = xoColourFromPaletteIndex(9, displayPaletteInterlude);
    gui_mg_color = xoColourFromPaletteIndex(13, displayPaletteInterlude);
}

xoError frontendCmdPlay(xoguiComponent*, intptr_t, xoguiEventInfo*) {
    frontendSinkMainMenu();
    return XO_OK;
}

xoError frontendCmdBack(xoguiComponent*, intptr_t, xoguiEventInfo*) {
    frontendSinkPlayMenu();
    return XO_OK;
}

xoError frontendCmdEditor(xoguiComponent*, intptr_t, xoguiEventInfo*) {
    // The music is stopped for the editor; backToTitle restarts tune 0 afterwards.
    musicStop();
    xoError rc = frontendLinkRunEditor();
    // On failure the title is not restored and the error goes straight back to the caller.
    if (rc < 0) return rc;
    backToTitle();
    return XO_OK;
}

xoError frontendCmdCredits(xoguiComponent*, intptr_t, xoguiEventInfo*) {
    musicStop();
    // The fixed colours are applied before the credits screen runs.
    frontendApplyFixedGuiColours();
    xoError rc = creditsScreenRun();
    if (rc < 0) return rc;
    backToTitle();
    return XO_OK;
}

xoError frontendCmdAbout(xoguiComponent*, intptr_t, xoguiEventInfo*) {
    aboutShow();
    return XO_OK;
}

xoError frontendCmdSettings(xoguiComponent*, intptr_t, xoguiEventInfo*) {
    xoguiMessageBox(guiStyleError, "OK", "Settings not implemented", BOX_FLAGS, "%s",
                    "The built in settings dialog has not yet been implenented.\nSettings can be changed by "
                    "modifying pocklets.ini");
    return XO_OK;
}

xoError frontendCmdHelp(xoguiComponent*, intptr_t, xoguiEventInfo*) {
    xoguiMessageBox(guiStyleError, "OK", "Help not implemented", BOX_FLAGS, "%s",
                    "The built in help has not yet been implenented.\nRead the README that came with Pocklets for "
                    "help.");
    return XO_OK;
}

xoError frontendCmdExit(xoguiComponent*, intptr_t, xoguiEventInfo*) {
    // Ends the top screen the same way a key ends the credits screen, by setting done to -1.
    if (ScreenNode* top = screenTop()) top->done = -1;
    return XO_OK;
}

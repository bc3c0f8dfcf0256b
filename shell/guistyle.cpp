// The GUI styles, their colour schemes and the bridge to the toolkit.
#include "shell/guistyle.h"

#include "platform/input_pump.h"
#include "platform/pointer_timer.h"
#include "platform/process_end.h"
#include "shell/dialogscreen.h"
#include "shell/display.h"
#include "shell/padded_font.h"
#include "shell/screen.h"
#include "shell/settings.h"
#include "xo/xogfx.h"
#include "xo/xoinput.h"

#include <chrono>

xoguiInstance* guiStyleError = nullptr;
xoguiInstance* guiStyleNormal = nullptr;

static GuiPopupDialogFn guiPopupDialogFn = nullptr;
static GuiFileSelectFn guiFileSelectFn = nullptr;

// The eleven COLOURINDICES keys of one scheme, in the instance's colour order.
struct GuiColourScheme {
    const int32_t* colour[11];
};

#define GUI_SCHEME(prefix)                                                                                      \
    GuiColourScheme {                                                                                           \
        {                                                                                                       \
            &prefix##controlsmedium, &prefix##controlslight, &prefix##controlsdark, &prefix##controlslightvery, \
                &prefix##controlsdarkvery, &prefix##dialogbodytext, &prefix##titlebar, &prefix##titlebartext,   \
                &prefix##tooltipbackground, &prefix##tooltipborder, &prefix##tooltiptext                        \
        }                                                                                                       \
    }

static const GuiColourScheme guiSchemeGame = GUI_SCHEME(guigamecolour);
static const GuiColourScheme guiSchemeGameError = GUI_SCHEME(guierrorgamecolour);
static const GuiColourScheme guiSchemeFrontend = GUI_SCHEME(guifrontendcolour);
static const GuiColourScheme guiSchemeFrontendError = GUI_SCHEME(guierrorfrontendcolour);

typedef void (*GuiColourSetter)(xoguiInstance*, int32_t);
static const GuiColourSetter guiColourSetters[11] = {
    xoguiSetColourControlsMedium,    xoguiSetColourControlsLight,    xoguiSetColourControlsDark,
    xoguiSetColourControlsLightVery, xoguiSetColourControlsDarkVery, xoguiSetColourDialogBodyText,
    xoguiSetColourTitleBar,          xoguiSetColourTitleBarText,     xoguiSetColourTooltipBackground,
    xoguiSetColourTooltipBorder,     xoguiSetColourTooltipText,
};

static void guiApplyScheme(xoguiInstance* style, const GuiColourScheme& scheme) {
    if (!style) return;
    for (int i = 0; i < 11; ++i) guiColourSetters[i](style, *scheme.colour[i]);
}

static void guiApplySchemes(const GuiColourScheme& normal, const GuiColourScheme& error, const RGB* palette) {
    guiApplyScheme(guiStyleNormal, normal);
    guiApplyScheme(guiStyleError, error);
    gui_fg_color = xoColourFromPaletteIndex(*normal.colour[5], palette);
    gui_bg_color = xoColourFromPaletteIndex(*normal.colour[0], palette);
    gui_mg_color = xoColourFromPaletteIndex(*normal.colour[3], palette);
}

void guiApplyGameColours() { guiApplySchemes(guiSchemeGame, guiSchemeGameError, displayPaletteGlobal); }

void guiApplyFrontendColours() { guiApplySchemes(guiSchemeFrontend, guiSchemeFrontendError, displayPaletteFrontend); }

static void guiSetUpStyle(xoguiInstance* style, int32_t pages) {
    xoguiSetFont(style, displayFontGui);
    xoguiSetRunDialogHook(style, guiRunDialog);
    xoguiSetOpenWindowHook(style, guiOnWindowOpened);
    xoguiSetCloseWindowHook(style, guiOnWindowClosed);
    xoguiSetEndDialogHook(style, dialogScreenEndWindow);
    xoguiSetTooltipsEnabled(style, enabletooltips ? -1 : 0);
    xoguiSetTooltipDelay(style, tooltiptimetodisplay);
    xoguiSetPageCount(style, pages);
    xoguiSetCurrentPage(style, displayPageIndex);
    xoguiSetTarget(style, displayDrawTarget);
}

xoError guiInit() {
    int32_t pages = displayGetPageCount();
    xoError r = xoguiRegisterErrors();
    if (r < 0) return r;
    r = xoguiInstanceCreate(&guiStyleError);
    if (r < 0) {
        xoguiShutdown();
        return r;
    }
    guiSetUpStyle(guiStyleError, pages);
    r = xoguiInstanceCreate(&guiStyleNormal);
    if (r < 0) {
        xoguiInstanceFree(guiStyleError);
        guiStyleError = nullptr;
        xoguiShutdown();
        return r;
    }
    guiApplyGameColours();
    guiSetUpStyle(guiStyleNormal, pages);
    return XO_OK;
}

void guiShutdown() {
    xoguiInstanceFree(guiStyleNormal);
    guiStyleNormal = nullptr;
    xoguiInstanceFree(guiStyleError);
    guiStyleError = nullptr;
    xoguiShutdown();
}

static void (*guiBeforeBoxFn)() = nullptr;

void guiSetBeforeBoxHook(void (*fn)()) { guiBeforeBoxFn = fn; }

xoError guiRunDialog(xoguiRunParams* params) {
    if (platformEndSignal()) return SCREEN_ERR_ENDED;
    if (guiBeforeBoxFn) guiBeforeBoxFn();
    xoError r = screenRun(&dialogScreenOps, params);
    return r < 0 ? r : XO_OK;
}

void guiOnWindowOpened(xoguiWindow* window) {
    int32_t pages = screenCurrentPageCount();
    for (int32_t p = 0; p < pages; ++p) {
        screenBeginFrame();
        xoguiWindowSaveBackground(window);
        xoguiWindowBlit(window);
        screenEndFrame();
    }
}

void guiOnWindowClosed(xoguiWindow* window) {
    int32_t pages = screenCurrentPageCount();
    for (int32_t p = 0; p < pages; ++p) {
        screenBeginFrame();
        xoguiWindowRestoreBackground(window);
        screenEndFrame();
    }
}

void guiConvertDialogColours(DIALOG* dialog, const RGB* palette) {
    for (DIALOG* d = dialog; d->proc; ++d) {
        d->fg = xoColourFromPaletteIndex(d->fg, palette);
        d->bg = xoColourFromPaletteIndex(d->bg, palette);
    }
}

// The library's dialogs read the buttons through xoLibraryDialogButtons, so
// a click whose press and release came together is not lost on them, and
// the pointer through xoLibraryDialogPointerX and Y: keys typed before a
// move or a click reach them first.
static int (*guiOuterMouseButtons)() = nullptr;
static int (*guiOuterMouseX)() = nullptr;
static int (*guiOuterMouseY)() = nullptr;
static int guiLibraryDialogDepth = 0;

// Library dialogs open now that read the X input in this thread: where
// the game reads it itself, they do not lend the library's thread to read
// it, and sleep at their idle passes until input comes.
static int32_t guiLibraryReading = 0;
constexpr int32_t GUI_LIBRARY_IDLE_WAIT_MS = 250;
static int (*guiLibraryMouseB)() = nullptr;

// The library's loops that follow a held button read it here. Its
// double-click timer asks from a thread of its own, which reads no input.
static int guiReadMouseB() {
    if (xoOnLibraryDialogThread()) platformPumpInput();
    return guiLibraryMouseB();
}

// Nothing came since the last pass: only input can change what the dialog
// shows, so the pass waits for it (an end signal ends the wait at once, and
// each wait is short enough for the dialog to look for the end again).
// A tap held down for the dialog still has passes to go: no wait then. For
// about 0.2 s after a button went down, the library times a possible double
// click on its own clock before the click counts, so the waits are short
// then, or each click would act a quarter second late.
static std::chrono::steady_clock::time_point guiLastTap;
constexpr auto GUI_AFTER_TAP = std::chrono::milliseconds(300);
constexpr int32_t GUI_AFTER_TAP_WAIT_MS = 20;

static void guiLibraryIdle(bool tapPending) {
    platformPumpInput();
    const auto now = std::chrono::steady_clock::now();
    if (tapPending || xoLibraryDialogPending() || mouse_b) guiLastTap = now;
    const int32_t wait = now - guiLastTap < GUI_AFTER_TAP ? GUI_AFTER_TAP_WAIT_MS : GUI_LIBRARY_IDLE_WAIT_MS;
    if (!xoLibraryDialogPending() && !keypressed() && platformWaitForInput(0) == 0) platformWaitForInput(wait);
    platformPumpInput();
}

// The library's dialogs draw on the page on view, over a fresh picture of
// the screen below, with the pointer shown there; once closed, the screen
// below is drawn again on every page, and the key or click that closed them
// is not seen again. *reading tells whether this thread reads the input.
static BITMAP* guiBeginLibraryDialog(bool* reading) {
    screenDrawTopOnEveryPage();
    if (guiBeforeBoxFn) guiBeforeBoxFn();
    BITMAP* guiScreen = gui_get_screen();
    BITMAP* shown = displayShownPage();
    gui_set_screen(shown);
    if (!displaySystemDrawsPointer()) show_mouse(shown);
    clear_keybuf();
    xoLibraryDialogBegin();
    if (guiLibraryDialogDepth++ == 0) {
        guiOuterMouseButtons = gui_mouse_b;
        guiOuterMouseX = gui_mouse_x;
        guiOuterMouseY = gui_mouse_y;
        gui_mouse_b = xoLibraryDialogButtons;
        gui_mouse_x = xoLibraryDialogPointerX;
        gui_mouse_y = xoLibraryDialogPointerY;
    }
    *reading = platformWaitForInput(0) >= 0;
    if (!*reading) {
        platformLendInputThread();
    } else if (guiLibraryReading++ == 0) {
        guiLastTap = {};
        guiLibraryMouseB = gui_mouse_b;
        gui_mouse_b = guiReadMouseB;
    }
    return guiScreen;
}

static void guiEndLibraryDialog(BITMAP* guiScreen, bool reading) {
    if (!reading) {
        platformTakeBackInputThread();
    } else if (--guiLibraryReading == 0) {
        gui_mouse_b = guiLibraryMouseB;
        guiLibraryMouseB = nullptr;
    }
    if (--guiLibraryDialogDepth == 0) {
        gui_mouse_b = guiOuterMouseButtons;
        gui_mouse_x = guiOuterMouseX;
        gui_mouse_y = guiOuterMouseY;
    }
    platformQuietPointer();
    gui_set_screen(guiScreen);
    screenDrawTopOnEveryPage();
    clear_keybuf();
    xoSettleInput();
}

// The proc of a library dialog's frame while it runs; in its place, the
// frame closes the dialog once the program was told to end.
static DIALOG_PROC guiFrameProc = nullptr;

static int guiEndableFrame(int msg, DIALOG* d, int c) {
    const bool tapPending = msg == MSG_IDLE && xoLibraryDialogPending();
    if (msg == MSG_IDLE) xoLibraryDialogIdle();
    int r = guiFrameProc(msg, d, c);
    if (msg == MSG_IDLE && guiLibraryReading > 0 && !platformEndSignal()) guiLibraryIdle(tapPending);
    return msg == MSG_IDLE && platformEndSignal() ? r | D_CLOSE : r;
}

int32_t guiPopupAllegroDialog(DIALOG* dialog, int32_t focus) {
    if (platformEndSignal()) return XOGUI_ID_NEGATIVE;
    bool reading = false;
    BITMAP* guiScreen = guiBeginLibraryDialog(&reading);
    centre_dialog(dialog);
    DIALOG_PROC outer = guiFrameProc;
    guiFrameProc = dialog[0].proc;
    dialog[0].proc = guiEndableFrame;
    int closer = guiPopupDialogFn ? guiPopupDialogFn(dialog, focus) : popup_dialog(dialog, focus);
    dialog[0].proc = guiFrameProc;
    guiFrameProc = outer;
    guiEndLibraryDialog(guiScreen, reading);
    if (platformEndSignal()) return XOGUI_ID_NEGATIVE;
    return closer == 1 ? XOGUI_ID_AFFIRMATIVE : XOGUI_ID_NEGATIVE;
}

// The file selector's frame is the library's shadow box (none: the plain one).
int guiFileSelect(const char* message, char* path, const char* extension, int size, int width, int height) {
    if (platformEndSignal()) return 0;
    bool reading = false;
    BITMAP* guiScreen = guiBeginLibraryDialog(&reading);
    DIALOG_PROC outer = guiFrameProc, shadowBox = gui_shadow_box_proc;
    guiFrameProc = shadowBox ? shadowBox : d_shadow_box_proc;
    gui_shadow_box_proc = guiEndableFrame;
    // The chosen file's name stays readable inside the list's dotted frame.
    FONT* ownFont = font;
    font = guiPaddedFont(ownFont);
    int r = guiFileSelectFn ? guiFileSelectFn(message, path, extension, size, width, height)
                            : file_select_ex(message, path, extension, size, width, height);
    font = ownFont;
    gui_shadow_box_proc = shadowBox;
    guiFrameProc = outer;
    guiEndLibraryDialog(guiScreen, reading);
    return platformEndSignal() ? 0 : r;
}

void guiSetPopupDialogFn(GuiPopupDialogFn fn) { guiPopupDialogFn = fn; }
void guiSetFileSelectFn(GuiFileSelectFn fn) { guiFileSelectFn = fn; }

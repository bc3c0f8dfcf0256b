// The status panel's controls: speed buttons and bar, release eggs, info,
// pause, quit, and their keys.
#include "game/counters.h"
#include "game/game_state.h"
#include "level/lvg_dialogs.h"
#include "level/levelgroup_info.h"
#include "level/levelwindow.h"
#include "shell/guistyle.h"
#include "shell/screen.h"
#include "shell/settings.h"
#include "xo/xoinput.h"

// Speeds are clamped to [gameMinimumSpeed, GAME_MAXIMUM_SPEED]. The minimum is applied first, so
// if it ever exceeds the maximum, the maximum wins.
int32_t gameClampSpeed(int32_t speed) {
    if (speed < gameMinimumSpeed) speed = gameMinimumSpeed;
    if (speed > GAME_MAXIMUM_SPEED) speed = GAME_MAXIMUM_SPEED;
    return speed;
}

void gameChangeSpeed(int32_t delta, int32_t fast) {
    // A fast change moves four times as far: a requested 60 with delta +1 becomes 64, before
    // clamping.
    gameRequestedSpeed = gameClampSpeed(gameRequestedSpeed + (fast ? delta * 4 : delta));
}

void gameSpeedToMinimum() { gameRequestedSpeed = gameMinimumSpeed; }
void gameSpeedToMaximum() { gameRequestedSpeed = GAME_MAXIMUM_SPEED; }
// No clamping happens here; speedBarAction clamps before it calls this.
void gameSetRequestedSpeed(int32_t speed) { gameRequestedSpeed = speed; }

void gameShowInfo() {
    if (gameLevel) levelShowInfoBox(gameLevel);
    xoPollInput();
    screenResetTicks();
}

void gamePause() {
    xoguiMessageBox(guiStyleNormal, "Press to continue!", "Game Paused", XOGUI_WINDOW_CENTRE, "Game Paused.");
    xoPollInput();
    screenResetTicks();
}

void gameViewToStart() {
    if (gameLevel) viewScrollTo(gameLevel->startViewX, gameLevel->startViewY);
}

void gameSaveLevelImage() {
    levelSaveImage();
    xoPollInput();
    screenResetTicks();
}

// Does nothing when a quit is already under way. A confirmed quit sets gameQuit and starts the end
// countdown; a refusal clears the screen's pending quit request.
void gameRequestQuit() {
    if (gameQuit) return;
    if (screenConfirmQuit()) {
        gameQuit = -1;
        gameStartEndCountdown();
    } else {
        screenQuitRequest = 0;
    }
    screenResetTicks();
}

// Paints the speed bar into its button face, whose bitmap spans columns 0 to 61 and rows 0 to 6,
// at one pixel per 3 speed units. The level speed fills columns 1 to L/3 in dark green, speed
// above it follows in light green, and the rest up to column 60 is white.
void gameDrawSpeedBar(int32_t s) {
    if (!gameSpeedBar || !gameLevel) return;
    xoguiPicture* face = xoguiButtonGetFace(gameSpeedBar);
    BITMAP* b = face ? xoguiPictureGetBitmap(face) : nullptr;
    if (!b) return;
    const int32_t L = gameLevel->speed;
    const int32_t base = L / 3;
    rectfill(b, 0, 0, 61, 6, black);
    rectfill(b, 1, 1, base, 5, greendark);
    int32_t g = (s - L) / 3;
    // When L is not a multiple of 3, any speed other than L gets one more pixel. For L = 62 and s
    // = 65, (65-62)/3 gives 1, which becomes 2.
    if (s != L && L % 3 != 0) ++g;
    if (g > 0) rectfill(b, base + 1, 1, base + g, 5, green);
    // With L = 60 and s = 90, base is 20 and g is 10, so green covers columns 21 to 30 and white
    // covers 31 to 60; a bar filled to column 60 draws no white.
    if (base + g != 60) rectfill(b, base + g + 1, 1, 60, 5, white);
    // A raised minimum is marked by a brown line from base+1 to the minimum's column, with ticks
    // on rows 2 to 4 at both ends.
    if (gameMinimumSpeed > L) {
        const int32_t x0 = base + 1, x1 = base + (gameMinimumSpeed - L) / 3;
        hline(b, x0, 3, x1, brown);
        vline(b, x0, 2, 4, brown);
        vline(b, x1, 2, 4, brown);
    }
    // The button is told to redraw because its face bitmap has changed.
    xoguiButtonSendMessage(gameSpeedBar, XOGUI_MSG_REDRAW);
}

namespace {

// These values are both the buttons' user values and the indexes into speedButtons.
constexpr intptr_t SPEED_DECREASE = 0;
constexpr intptr_t SPEED_INCREASE = 1;

xoError speedButtonAction(xoguiComponent*, intptr_t, xoguiEventInfo* info);

// Arrow keys give ±1 per event, flipped when invertmousewheelspeedchangedir is set, and either
// Shift key makes the change fast. Mouse presses are fast only with button 2, and a null info
// gives a slow change.
xoError speedButtonActionOf(intptr_t which, const xoguiEventInfo* info) {
    int32_t delta = which == SPEED_INCREASE ? 1 : -1;
    int32_t fast = 0;
    if (info && (info->key == KEY_UP || info->key == KEY_DOWN)) {
        if (invertmousewheelspeedchangedir) delta = -delta;
        fast = xoKeyHeldDown(KEY_LSHIFT) || xoKeyHeldDown(KEY_RSHIFT);
    } else {
        fast = info && info->button == 2;
    }
    gameChangeSpeed(delta, fast);
    return XO_OK;
}

// Filled by gameBuildGui and cleared by gameDestroyGui. Both speed buttons share one action, so
// this array is how the action tells them apart.
xoguiButton* speedButtons[2];

xoError speedButtonAction(xoguiComponent* c, intptr_t, xoguiEventInfo* info) {
    xoguiButton* b = xoguiButtonFromComponent(c);
    // The user value passed in is ignored. Any button that is not the stored increase button
    // decreases the speed, including every button while the array is empty.
    return speedButtonActionOf(b == speedButtons[SPEED_INCREASE] ? SPEED_INCREASE : SPEED_DECREASE, info);
}

xoError speedBarAction(xoguiComponent*, intptr_t, xoguiEventInfo* info) {
    // This is the inverse of the bar drawing: a click at x = 23 asks for 3 × 20 = 60 before
    // clamping.
    gameSetRequestedSpeed(gameClampSpeed(3 * ((info ? info->x : 0) - 3)));
    return XO_OK;
}

xoError minimumAction(xoguiComponent*, intptr_t, xoguiEventInfo*) {
    gameSpeedToMinimum();
    return XO_OK;
}
xoError maximumAction(xoguiComponent*, intptr_t, xoguiEventInfo*) {
    gameSpeedToMaximum();
    return XO_OK;
}
xoError releaseAction(xoguiComponent*, intptr_t, xoguiEventInfo*) {
    if (gameLevel) gameReleaseDelayedEggs();
    return XO_OK;
}
xoError infoAction(xoguiComponent*, intptr_t, xoguiEventInfo*) {
    gameShowInfo();
    return XO_OK;
}
xoError pauseAction(xoguiComponent*, intptr_t, xoguiEventInfo*) {
    gamePause();
    return XO_OK;
}
xoError quitAction(xoguiComponent*, intptr_t, xoguiEventInfo*) {
    gameRequestQuit();
    return XO_OK;
}
xoError viewToStartKey(xoguiComponent*, intptr_t, xoguiEventInfo*) {
    gameViewToStart();
    return XO_OK;
}
xoError saveImageKey(xoguiComponent*, intptr_t, xoguiEventInfo*) {
    gameSaveLevelImage();
    return XO_OK;
}

// One panel button: its screen rectangle, its click action, the value passed to that action, and
// its tooltip.
struct PanelButton {
    xoRect rect;
    xoguiButtonAction action;
    intptr_t userValue;
    const char* tooltip;
};

// clang-format off
const PanelButton BUTTONS[] = {
    {{537, 462, 11, 11}, speedButtonAction, SPEED_DECREASE,
     "Decrease level speed:\nPressing this decreases the level-speed. Level speed can only be decreased if above "
     "minimum. Press with right mousebutton to increase rate of change."},
    {{616, 462, 11, 11}, speedButtonAction, SPEED_INCREASE,
     "Increase level speed:\nPressing this increases the level-speed. Level speed can only be increased if below "
     "maximum. Press with right mousebutton to increase rate of change."},
    {{525, 462, 11, 11}, minimumAction, 0,
     "Minimum level speed:\nPressing resets the level-speed to the minimum speed for this level."},
    {{628, 462, 11, 11}, maximumAction, 0,
     "Maximum level speed:\nPressing sets the level-speed to the maximum speed for this level."},
    {{549, 462, 66, 11}, speedBarAction, 0,
     "Speed-bar:\nDisplays the current speed (light-green), and the minimum speed for this level (dark green).\nIf "
     "one or more 'Increase Minimum Selectable Speed' obstacles are collected, a brown marker appears after the "
     "minimum level-speed. The minimum selectable speed is at the right end of the brown marker rather than the "
     "start of the light green area.\nPressing this button sets the speed to the value represented by the position "
     "of the mouse-click on the speedbar."},
    {{525, 445, 16, 16}, releaseAction, 0,
     "Release all delayed eggs:\nIf any eggs are being held by delay-egg squares, pressing this button will release "
     "them."},
    {{542, 450, 20, 11}, infoAction, 0, "Info:\nBrings up the information and hints about the level."},
    {{599, 450, 28, 11}, pauseAction, 0, "Pause:\nPauses the game."},
    {{628, 450, 11, 11}, quitAction, 0, "Quit:\nQuits the level."},
};
// clang-format on
constexpr int32_t BUTTON_DECREASE = 0, BUTTON_INCREASE = 1, BUTTON_MINIMUM = 2, BUTTON_MAXIMUM = 3,
                  BUTTON_SPEED_BAR = 4, BUTTON_RELEASE = 5, BUTTON_INFO = 6, BUTTON_PAUSE = 7, BUTTON_QUIT = 8;
// BUTTON_COUNT must equal the number of BUTTONS entries, and the BUTTON_ indexes must follow their
// order; gameBuildGui and KEYS index BUTTONS with them.
constexpr int32_t BUTTON_COUNT = 9;

struct PanelKey {
    int32_t key;
    int32_t modifiers;
    int32_t trigger;
    // A shortcut with a button index presses that button's component; -1 calls the callback
    // instead.
    int32_t button;  // -1: the callback
    xoguiKeyShortcutCallback callback;
};

// Listing every modifier lets these shortcuts fire whatever modifier keys are held.
constexpr int32_t ANY = XOGUI_MOD_ANY | XOGUI_MOD_NONE | XOGUI_MOD_SHIFT | XOGUI_MOD_CTRL | XOGUI_MOD_ALT;

const PanelKey KEYS[] = {
    {KEY_UP, ANY, XOGUI_TRIGGER_HELD_DOWN, BUTTON_DECREASE, nullptr},
    {KEY_DOWN, ANY, XOGUI_TRIGGER_HELD_DOWN, BUTTON_INCREASE, nullptr},
    {KEY_Z, ANY, XOGUI_TRIGGER_PRESSED, BUTTON_MINIMUM, nullptr},
    {KEY_X, ANY, XOGUI_TRIGGER_PRESSED, BUTTON_MAXIMUM, nullptr},
    {KEY_BACKSPACE, ANY, XOGUI_TRIGGER_HELD_DOWN, BUTTON_RELEASE, nullptr},
    {KEY_CAPSLOCK, ANY, XOGUI_TRIGGER_HELD_DOWN, BUTTON_RELEASE, nullptr},
    {KEY_I, ANY, XOGUI_TRIGGER_PRESSED, BUTTON_INFO, nullptr},
    {KEY_SPACE, ANY, XOGUI_TRIGGER_PRESSED, BUTTON_PAUSE, nullptr},
    {KEY_ESC, ANY, XOGUI_TRIGGER_PRESSED, BUTTON_QUIT, nullptr},
    {KEY_W, XOGUI_MOD_NONE, XOGUI_TRIGGER_PRESSED, -1, viewToStartKey},
    {KEY_K, XOGUI_MOD_CTRL, XOGUI_TRIGGER_PRESSED, -1, saveImageKey},
};

// Set once gameGui has been initialised, so gameDestroyGui destroys the list only when it exists.
bool gameGuiMade = false;

}  // namespace

// Builds the panel: the button list, then one button per BUTTONS entry in order, then the counter
// widgets, then the key shortcuts. The first failure returns its error at once, leaving whatever
// was already built for gameDestroyGui.
xoError gameBuildGui() {
    guiApplyGameColours();
    xoError e = xoguiListInit(&gameGui, guiStyleNormal);
    if (e < 0) return e;
    // The flag is set right after the list exists, so even a build that fails later still gets the
    // list destroyed.
    gameGuiMade = true;
    xoguiButton* buttons[BUTTON_COUNT] = {};
    for (int32_t i = 0; i < BUTTON_COUNT; ++i) {
        const PanelButton& p = BUTTONS[i];
        const bool bar = i == BUTTON_SPEED_BAR;
        e = xoguiButtonCreate(&buttons[i], guiStyleNormal, &p.rect, 0, 0, p.action, p.userValue, nullptr, bar ? -1 : 0,
                              bar ? 62 : 0, bar ? 7 : 0, p.tooltip, nullptr, 0);
        if (e < 0) return e;
        xoguiListAddButton(&gameGui, buttons[i]);
    }
    speedButtons[SPEED_DECREASE] = buttons[BUTTON_DECREASE];
    speedButtons[SPEED_INCREASE] = buttons[BUTTON_INCREASE];
    gameSpeedBar = buttons[BUTTON_SPEED_BAR];
    countersBuildWidgets(&gameGui);
    for (const PanelKey& k : KEYS) {
        xoguiKeyShortcut* s = nullptr;
        if (k.button >= 0) {
            // A button shortcut targets the button's base component, so pressing the key acts like
            // pressing the button.
            xoguiComponent* target = buttons[k.button]->base;
            e = xoguiKeyShortcutCreate(&s, guiStyleNormal, k.key, k.modifiers, k.trigger, -1, &target, 0, 0);
        } else {
            xoguiKeyShortcutCallback cb = k.callback;
            e = xoguiKeyShortcutCreate(&s, guiStyleNormal, k.key, k.modifiers, k.trigger, 0, &cb, 0, 0);
        }
        if (e < 0) return e;
        xoguiListAddKeyShortcut(&gameGui, s);
    }
    return XO_OK;
}

// Clearing gameSpeedBar and speedButtons makes gameDrawSpeedBar return early and leaves
// speedButtonAction with no button to match after teardown.
void gameDestroyGui() {
    countersForgetWidgets();
    if (gameGuiMade) xoguiListDestroy(&gameGui);
    gameGuiMade = false;
    gameSpeedBar = nullptr;
    speedButtons[0] = speedButtons[1] = nullptr;
}

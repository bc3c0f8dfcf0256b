// Keyboard and pointer-device state.
#include "xo/xoinput.h"

#include <allegro.h>

#include <atomic>
#include <cstring>
#include <thread>

#include "platform/input_pump.h"

int32_t xoMouseX = 0;
int32_t xoMouseY = 0;
int32_t xoMouseZ = 0;
int32_t xoMickeyX = 0;
int32_t xoMickeyY = 0;
int32_t xoMickeyZ = 0;
uint32_t xoPDButtonStateFlags = 0;

static xoKeyState inputKeys[XO_KEY_COUNT];
static int32_t inputButtonCount = 1;
static int32_t inputVirtualButtons = 0;
static int32_t inputPreviousZ = 0;
static int32_t inputDivisor = 1;
static xoInputRaw* inputRaw = nullptr;

// What went down since the last poll, told by the library's input thread: a
// press and release that both fall between two polls still count as a press
// (seen down in one poll, up in the next).
static std::atomic<uint32_t> inputButtonsWentDown{0};
// Keys count every press, so that several taps between two polls are each
// seen once, one poll down and the next up. A press of a key the callback
// already saw down is the system's repeat and does not count.
static std::atomic<int32_t> inputKeyPresses[XO_KEY_COUNT];
static std::atomic<bool> inputKeyCallbackDown[XO_KEY_COUNT];
// The keys held when a waiting press went down, one bit a scancode: they
// read as held in the poll that sees the press, so Ctrl+K tapped between
// two polls is Ctrl+K even when Ctrl was let go before that poll.
static std::atomic<uint64_t> inputKeysHeldAtPress[XO_KEY_COUNT][2];
static uint32_t inputPhysicalBefore = 0;  // the buttons the last poll saw down
static uint32_t inputPhysicalNow = 0;     // the physical buttons of the last poll
// Buttons held through a settle: their press belongs to the screen that
// ended, so the screen below sees them up until they are let go or pressed
// again; their release is no release for it.
static uint32_t inputButtonsSwallowed = 0;

// Where the pointer was at the last press or release since the last poll: a
// click followed at once by a move is seen where it happened.
static std::atomic<uint64_t> inputButtonEventAt{0};
constexpr uint64_t INPUT_EVENT_SEEN = 1ull << 63;

// Until the mouse tells something the library's position is a guess (the
// middle of the screen), not the pointer.
static std::atomic<bool> inputPointerTold{false};
static int32_t inputPointerKnown = 0;
static bool inputMouseInstalled = false;  // else the position is whatever was put there
static bool inputRawPointerKnown = true;

// The library's dialogs: presses they have not looked at yet, and presses
// they have seen but not yet gone idle after.
static std::atomic<uint32_t> inputDialogWentDown{0};
static std::atomic<uint32_t> inputDialogShown{0};
// Presses that came while keys waited in the buffer: the dialog reads a
// press before the keys of its pass, so they wait, hidden from it, until it
// has read the keys that came before them.
static std::atomic<uint32_t> inputDialogBehindKeys{0};
// Where the pointer was when the first of the keys in the buffer came: the
// dialog sees it there until it has read them, or a move that came after
// them would take the focus (it follows the pointer) from the field they
// were typed into.
static std::atomic<bool> inputDialogPointerHeld{false};
static std::atomic<int32_t> inputDialogHeldX{0}, inputDialogHeldY{0};
static std::atomic<std::thread::id> inputDialogThread{};  // the thread that runs them

// The library's pointer as the last poll read it: a change since then was
// read from the window but not yet seen by the game.
static int inputPolledX = 0, inputPolledY = 0, inputPolledZ = 0, inputPolledButtons = 0;

static void inputOnMouse(int flags) {
    if (flags & (MOUSE_FLAG_LEFT_DOWN | MOUSE_FLAG_LEFT_UP | MOUSE_FLAG_RIGHT_DOWN | MOUSE_FLAG_RIGHT_UP |
                 MOUSE_FLAG_MIDDLE_DOWN | MOUSE_FLAG_MIDDLE_UP))
        inputButtonEventAt = INPUT_EVENT_SEEN | (static_cast<uint64_t>(static_cast<uint32_t>(mouse_x)) << 32) |
                             static_cast<uint32_t>(mouse_y);
    uint32_t bits = 0;
    if (flags & MOUSE_FLAG_LEFT_DOWN) bits |= 1u;
    if (flags & MOUSE_FLAG_RIGHT_DOWN) bits |= 2u;
    if (flags & MOUSE_FLAG_MIDDLE_DOWN) bits |= 4u;
    if (bits) {
        inputButtonsWentDown.fetch_or(bits);
        if (keypressed()) inputDialogBehindKeys.fetch_or(bits);
        inputDialogWentDown.fetch_or(bits);
    }
    inputPointerTold = true;
}

static void inputOnKey(int scancode) {
    const int k = scancode & 0x7F;
    if (k <= 0 || k >= XO_KEY_COUNT) return;
    const bool down = (scancode & 0x80) == 0;
    if (down && !keypressed()) {
        inputDialogHeldX = inputRaw ? inputRaw->x : mouse_x;
        inputDialogHeldY = inputRaw ? inputRaw->y : mouse_y;
        inputDialogPointerHeld = true;
    }
    if (down && !inputKeyCallbackDown[k]) {
        uint64_t held[2] = {0, 0};
        for (int j = 1; j < XO_KEY_COUNT; j++)
            if (j != k && inputKeyCallbackDown[j]) held[j >> 6] |= 1ull << (j & 63);
        inputKeysHeldAtPress[k][0].fetch_or(held[0]);
        inputKeysHeldAtPress[k][1].fetch_or(held[1]);
        inputKeyPresses[k]++;
    }
    inputKeyCallbackDown[k] = down;
}

static void inputForgetLatches() {
    inputButtonEventAt = 0;
    inputButtonsWentDown = 0;
    inputPhysicalBefore = 0;
    for (auto& presses : inputKeyPresses) presses = 0;
    for (auto& held : inputKeysHeldAtPress) held[0] = held[1] = 0;
}

static void inputForgetKeys() {
    std::memset(inputKeys, 0, sizeof inputKeys);
    inputForgetLatches();
    for (auto& down : inputKeyCallbackDown) down = false;
}

static const xoErrorText inputErrors[] = {
    {XO_ERR_KEYBOARD_SETUP, "Could not setup the keyboard."},
    {XO_ERR_MOUSE_SETUP, "Could not setup the mouse."},
    {XO_ERR_MOUSE_ALREADY_SETUP, "Attempting to setup the mouse when it has already been setup."},
};

xoError xoInputRegisterErrors() {
    return xoRegisterErrorTable(inputErrors, static_cast<int32_t>(sizeof inputErrors / sizeof inputErrors[0]));
}

xoError xoInstallKeyboard() {
    if (install_keyboard() != 0) return XO_ERR_KEYBOARD_SETUP;
    inputForgetKeys();
    keyboard_lowlevel_callback = inputOnKey;
    return XO_OK;
}

void xoRemoveKeyboard() {
    keyboard_lowlevel_callback = nullptr;
    remove_keyboard();
}

static void inputResetPointer() {
    xoMouseX = xoMouseY = xoMouseZ = 0;
    xoMickeyX = xoMickeyY = 0;
    xoPDButtonStateFlags = 0;
    inputPreviousZ = 0;
    inputPhysicalNow = inputButtonsSwallowed = 0;
}

static int32_t inputButtonCountFor(int32_t physical, int32_t virtualButtons) {
    int32_t count = physical > XO_PD_MAX_BUTTONS ? XO_PD_MAX_BUTTONS : physical;
    if (virtualButtons && count < 4) count = 4;
    return count;
}

xoError xoInstallMouse(int32_t virtualButtons) {
    int r = install_mouse();
    if (r == -1 || r == 0) return XO_ERR_MOUSE_SETUP;
    inputButtonCount = inputButtonCountFor(r, virtualButtons);
    inputVirtualButtons = virtualButtons;
    inputResetPointer();
    inputForgetLatches();
    inputPointerTold = false;
    inputPointerKnown = 0;
    inputMouseInstalled = true;
    mouse_callback = inputOnMouse;
    return XO_OK;
}

void xoRemoveMouse() {
    mouse_callback = nullptr;
    inputMouseInstalled = false;
    remove_mouse();
}

void xoSetMouseDivisor(int32_t divisor) { inputDivisor = divisor < 1 ? 1 : divisor; }

void xoInputTestUse(xoInputRaw* raw, int32_t buttonCount, int32_t virtualButtons) {
    inputRaw = raw;
    inputButtonCount = inputButtonCountFor(buttonCount < 1 ? 1 : buttonCount, virtualButtons);
    inputVirtualButtons = virtualButtons;
    inputDivisor = 1;
    inputForgetKeys();
    inputResetPointer();
    xoMickeyZ = 0;
    inputRawPointerKnown = true;
    inputDialogWentDown = inputDialogShown = 0;
}

void xoInputTestKeyEvent(int32_t scancode) { inputOnKey(scancode); }

void xoInputTestMouseEvent(int32_t flags) { inputOnMouse(flags); }

void xoInputTestPointerKnown(bool known) { inputRawPointerKnown = known; }

static int32_t inputRawKey(int32_t scancode) { return inputRaw ? inputRaw->key[scancode] : key[scancode]; }

// Whether button n (1-8) is down now, physical or virtual.
static bool inputButtonDown(int32_t n, int32_t physical) {
    auto phys = [physical](int32_t b) { return (physical & (1 << (b - 1))) != 0; };
    if (!inputVirtualButtons || n > 4) return phys(n);
    bool shift = inputRawKey(KEY_LSHIFT) || inputRawKey(KEY_RSHIFT);
    bool ctrl = inputRawKey(KEY_LCONTROL) || inputRawKey(KEY_RCONTROL);
    bool left = phys(1);
    switch (n) {
        case 1: return left && !shift && !ctrl;
        case 2: return phys(2) || (left && shift && !ctrl);
        case 3: return phys(3) || (left && ctrl && !shift);
        default: return phys(4) || (left && shift && ctrl);
    }
}

// The window system, asked where the pointer is while it is unknown: one
// that came in at the very place the library guessed told the mouse
// nothing. One that is elsewhere stays unknown until it moves (the
// library's own positioning would take the pointer over for a while).
static bool inputAskedOnScreen = false;  // since the pointer last came in
// In the window when the mode was set: where the player left it before the
// game showed, so no place the player points at until it moves, and not
// asked for until it has left the window once.
static bool inputPointerResting = false;
static bool inputWasOnScreen = false;  // at the last poll
static void inputFindPointer() {
    int x = 0, y = 0;
    if (platformPointerInWindow(&x, &y) > 0 && x == mouse_x && y == mouse_y) inputPointerTold = true;
}

void xoPollInput() {
    if (!inputRaw) platformPumpInput();
    if (!inputRaw && keyboard_needs_poll()) poll_keyboard();
    // The keys that were held when a press still to be seen went down.
    uint64_t heldAlong[2] = {0, 0};
    for (int32_t k = 0; k < XO_KEY_COUNT; k++) {
        if (inputKeyPresses[k] == 0) continue;
        heldAlong[0] |= inputKeysHeldAtPress[k][0];
        heldAlong[1] |= inputKeysHeldAtPress[k][1];
    }
    for (int32_t k = 0; k < XO_KEY_COUNT; k++) {
        xoKeyState& s = inputKeys[k];
        s.previous = s.down;
        const bool raw = inputRawKey(k) != 0 || ((heldAlong[k >> 6] >> (k & 63)) & 1u);
        // Let go with no word to the callback (the window lost the focus).
        if (!inputRawKey(k)) inputKeyCallbackDown[k] = false;
        const bool waiting = inputKeyPresses[k] > 0;
        if (waiting && s.previous) {
            s.down = 0;  // pressed again since the last poll: up first
        } else if (waiting) {
            s.down = 1;
            if (--inputKeyPresses[k] == 0) inputKeysHeldAtPress[k][0] = inputKeysHeldAtPress[k][1] = 0;
        } else {
            s.down = raw;
        }
        s.pressed = (s.down && !s.previous) ? 1 : 0;
        s.released = (!s.down && s.previous) ? 1 : 0;
    }

    int32_t physical;
    if (inputRaw) {
        xoMouseZ = inputRaw->z;
        xoMouseX = inputRaw->x;
        xoMouseY = inputRaw->y;
        xoMickeyX = inputRaw->mickeyX;
        xoMickeyY = inputRaw->mickeyY;
        physical = inputRaw->buttons;
        inputButtonsSwallowed &= static_cast<uint32_t>(physical);
        inputPointerKnown = inputRawPointerKnown ? -1 : 0;
    } else {
        if (mouse_needs_poll()) poll_mouse();
        // Come into the window at the very place the library guessed: asked
        // once, not at every poll.
        const bool onScreen = mouse_on_screen() != 0;
        if (!onScreen) {
            if (inputWasOnScreen) inputPointerResting = false;
            inputAskedOnScreen = false;
        } else if (inputMouseInstalled && !inputPointerTold && !inputAskedOnScreen && !inputPointerResting) {
            inputAskedOnScreen = true;
            inputFindPointer();
        }
        inputWasOnScreen = onScreen;
        inputPointerKnown = inputPointerTold || !inputMouseInstalled ? -1 : 0;
        inputPolledX = mouse_x;
        inputPolledY = mouse_y;
        inputPolledZ = mouse_z;
        inputPolledButtons = mouse_b;
        xoMouseZ = mouse_z;
        xoMouseX = mouse_x;
        xoMouseY = mouse_y;
        const uint64_t at = inputButtonEventAt.exchange(0);
        if (at & INPUT_EVENT_SEEN) {
            xoMouseX = static_cast<int32_t>(static_cast<uint32_t>(at >> 32) & 0x7FFFFFFFu);
            xoMouseY = static_cast<int32_t>(static_cast<uint32_t>(at));
        }
        int mx = 0, my = 0;
        get_mouse_mickeys(&mx, &my);
        xoMickeyX = mx;
        xoMickeyY = my;
        const uint32_t raw = static_cast<uint32_t>(mouse_b);
        const uint32_t went = inputButtonsWentDown.exchange(0);
        const uint32_t again = went & inputPhysicalBefore & ~raw;
        if (again) inputButtonsWentDown.fetch_or(again);
        inputPhysicalBefore = (raw | went) & ~again;
        physical = static_cast<int32_t>(inputPhysicalBefore);
        // Up since, or down again: a press of its own.
        inputButtonsSwallowed &= raw & ~went;
    }
    inputPhysicalNow = static_cast<uint32_t>(physical);
    physical &= ~static_cast<int32_t>(inputButtonsSwallowed);
    xoMickeyZ = xoMouseZ - inputPreviousZ;
    inputPreviousZ = xoMouseZ;

    for (int32_t n = 1; n <= inputButtonCount; n++) {
        int32_t shift = 4 * (n - 1);
        uint32_t old = (xoPDButtonStateFlags >> shift) & 0xFu;
        uint32_t nib = (old & 1u) << 1;
        if (inputButtonDown(n, physical)) nib |= 1u;
        if ((nib & 1u) && !(nib & 2u)) nib |= 4u;
        if (!(nib & 1u) && (nib & 2u)) nib |= 8u;
        xoPDButtonStateFlags = (xoPDButtonStateFlags & ~(0xFu << shift)) | (nib << shift);
    }

    if (inputDivisor != 1) {
        xoMouseX /= inputDivisor;
        xoMouseY /= inputDivisor;
        xoMickeyX /= inputDivisor;
        xoMickeyY /= inputDivisor;
    }
}

void xoSettleInput() {
    // What the nested loop's own input went through is its own.
    inputForgetLatches();
    xoPollInput();
    for (xoKeyState& s : inputKeys) {
        s.previous = s.down;
        s.pressed = s.released = 0;
    }
    // A button still held was pressed on the screen that ended.
    inputButtonsSwallowed |= inputPhysicalNow;
    xoPDButtonStateFlags = 0;
    xoMickeyX = xoMickeyY = xoMickeyZ = 0;
}

void xoConsumeInputEdges() {
    for (xoKeyState& s : inputKeys) s.pressed = s.released = 0;
    // Bits 2 and 3 of every button's nibble.
    xoPDButtonStateFlags &= ~0xCCCCCCCCu;
    xoMickeyX = xoMickeyY = xoMickeyZ = 0;
}

bool xoInputIsQuiet() {
    if (!inputRaw && (mouse_x != inputPolledX || mouse_y != inputPolledY || mouse_z != inputPolledZ ||
                      mouse_b != inputPolledButtons))
        return false;
    if (xoPDButtonStateFlags != 0 || inputButtonsWentDown != 0 || inputButtonEventAt != 0) return false;
    if (xoMickeyX != 0 || xoMickeyY != 0 || xoMickeyZ != 0) return false;
    for (int32_t k = 0; k < XO_KEY_COUNT; k++) {
        const xoKeyState& s = inputKeys[k];
        if (s.down || s.pressed || s.released || inputKeyPresses[k] != 0 || inputRawKey(k) != 0) return false;
    }
    return true;
}

int32_t xoPointerKnown() { return inputPointerKnown; }

void xoForgetPointer() {
    inputPointerTold = false;
    inputAskedOnScreen = false;
    inputWasOnScreen = false;
    int x = 0, y = 0;
    inputPointerResting = inputMouseInstalled && platformPointerInWindow(&x, &y) > 0;
}

void xoLibraryDialogBegin() {
    inputDialogWentDown = inputDialogShown = inputDialogBehindKeys = 0;
    inputDialogPointerHeld = false;
    inputDialogThread = std::this_thread::get_id();
}

int xoLibraryDialogButtons() {
    uint32_t behind = inputDialogBehindKeys;
    if (behind && !keypressed()) behind = inputDialogBehindKeys.fetch_and(~behind) & ~behind;
    const uint32_t raw = static_cast<uint32_t>(inputRaw ? inputRaw->buttons : mouse_b) & ~behind;
    // The library's double-click timer looks too, from its own thread:
    // only the dialog's own look counts as seen.
    if (!xoOnLibraryDialogThread()) return static_cast<int>((raw | inputDialogShown | inputDialogWentDown) & ~behind);
    const uint32_t went = inputDialogWentDown.fetch_and(behind) & ~behind;
    if (went) inputDialogShown.fetch_or(went);
    return static_cast<int>(raw | inputDialogShown);
}

static bool inputDialogPointerWaits() {
    if (!inputDialogPointerHeld) return false;
    if (keypressed()) return true;
    inputDialogPointerHeld = false;
    return false;
}

int xoLibraryDialogPointerX() {
    if (inputDialogPointerWaits()) return inputDialogHeldX;
    return inputRaw ? inputRaw->x : mouse_x;
}

int xoLibraryDialogPointerY() {
    if (inputDialogPointerWaits()) return inputDialogHeldY;
    return inputRaw ? inputRaw->y : mouse_y;
}

void xoLibraryDialogIdle() { inputDialogShown = 0; }

int32_t xoOnLibraryDialogThread() { return std::this_thread::get_id() == inputDialogThread ? -1 : 0; }

int32_t xoLibraryDialogPending() { return (inputDialogShown | inputDialogWentDown) != 0 ? -1 : 0; }

static bool inputKeyValid(int32_t scancode) { return scancode >= 0 && scancode < XO_KEY_COUNT; }

int32_t xoKeyHeldDown(int32_t scancode) { return inputKeyValid(scancode) ? inputKeys[scancode].down : 0; }

int32_t xoKeyHeldUp(int32_t scancode) { return inputKeyValid(scancode) && inputKeys[scancode].down == 0 ? 1 : 0; }

int32_t xoKeyPressed(int32_t scancode) { return inputKeyValid(scancode) ? inputKeys[scancode].pressed : 0; }

int32_t xoKeyReleased(int32_t scancode) { return inputKeyValid(scancode) ? inputKeys[scancode].released : 0; }

// Button n (1-8) whose given nibble bit is set, or for n = 0 the lowest such button.
static int32_t inputButtonWithBit(int32_t n, uint32_t bit) {
    if (n < 0 || n > XO_PD_MAX_BUTTONS) return 0;
    if (n >= 1) return ((xoPDButtonStateFlags >> (4 * (n - 1))) & bit) ? n : 0;
    for (int32_t b = 1; b <= inputButtonCount; b++)
        if ((xoPDButtonStateFlags >> (4 * (b - 1))) & bit) return b;
    return 0;
}

int32_t xoPDButtonHeldDown(int32_t n) { return inputButtonWithBit(n, 1u); }

int32_t xoPDButtonPressed(int32_t n) { return inputButtonWithBit(n, 4u); }

int32_t xoPDButtonReleased(int32_t n) { return inputButtonWithBit(n, 8u); }

int32_t xoPDButtonHeldUp(int32_t n) {
    if (n < 1 || n > XO_PD_MAX_BUTTONS) return 0;
    return ((xoPDButtonStateFlags >> (4 * (n - 1))) & 1u) ? 0 : n;
}

// Keyboard and pointer-device state: one snapshot per poll, with edges.
#pragma once
#include <cstdint>

#include "xo/xoerror.h"

constexpr xoError XO_ERR_KEYBOARD_SETUP = static_cast<xoError>(0x80001000u);
constexpr xoError XO_ERR_MOUSE_SETUP = static_cast<xoError>(0x80001001u);
constexpr xoError XO_ERR_MOUSE_ALREADY_SETUP = static_cast<xoError>(0x80001002u);

constexpr int32_t XO_KEY_COUNT = 127;
constexpr int32_t XO_PD_MAX_BUTTONS = 8;

// Pointer-device buttons as the queries number them. With virtual buttons
// on, right, middle and fourth are also the left button with shift, with
// ctrl, and with both.
enum xoPDButton : int32_t {
    XO_PD_BUTTON_ANY = 0,  // the lowest-numbered button that answers
    XO_PD_BUTTON_LEFT = 1,
    XO_PD_BUTTON_RIGHT = 2,
    XO_PD_BUTTON_MIDDLE = 3,
    XO_PD_BUTTON_FOURTH = 4,
};

struct xoKeyState {
    int32_t down;
    int32_t previous;
    int32_t pressed;
    int32_t released;
};

// Pointer snapshot; changes only inside xoPollInput.
extern int32_t xoMouseX;
extern int32_t xoMouseY;
extern int32_t xoMouseZ;
extern int32_t xoMickeyX;
extern int32_t xoMickeyY;
extern int32_t xoMickeyZ;
// Four bits per button n (1-8) at bit 4(n-1): down, down before, went down, went up.
extern uint32_t xoPDButtonStateFlags;

xoError xoInputRegisterErrors();
xoError xoInstallKeyboard();
void xoRemoveKeyboard();
xoError xoInstallMouse(int32_t virtualButtons);
void xoRemoveMouse();
void xoSetMouseDivisor(int32_t divisor);
void xoPollInput();
// A fresh snapshot with no edges: what is held now counts as held before, so
// a key or click that ended a nested loop does not act again.
void xoSettleInput();
// The edges of the last poll are used up: the rest of the pass sees no key
// or button go down or up and no movement, while what came since the poll
// waits for the next one. A second poll in one pass would take those presses
// where nothing reads them any more.
void xoConsumeInputEdges();

// No key or pointer button is down or changed and the pointer did not move
// at the last poll, and no press waits for the next one.
bool xoInputIsQuiet();
// Whether the pointer is known to be where xoMouseX and xoMouseY say: -1
// once the mouse told of a move or a button, or the window system has it
// come into the window where the library says, since the mouse was
// installed or the graphics mode set; else 0 (the position is then only the
// library's guess, or where the pointer rested before the game showed).
int32_t xoPointerKnown();
// After a graphics mode was set: unknown again until the mouse tells; a
// pointer that rests in the window meanwhile is not where the player points
// until it moves.
void xoForgetPointer();
int32_t xoKeyHeldDown(int32_t scancode);
int32_t xoKeyHeldUp(int32_t scancode);
int32_t xoKeyPressed(int32_t scancode);
int32_t xoKeyReleased(int32_t scancode);

int32_t xoPDButtonHeldDown(int32_t n);
int32_t xoPDButtonPressed(int32_t n);
int32_t xoPDButtonReleased(int32_t n);
int32_t xoPDButtonHeldUp(int32_t n);

// The buttons for the library's own dialogs, which look at them whenever
// they like rather than once a poll: a button that went down since is held
// down for them until the dialog has seen it and then gone idle, so a press
// and release that came together still click. A press that came while keys
// waited in the buffer stays hidden until the dialog has read them, so the
// keys typed before a click reach it first. Begin before such a dialog
// runs; its idle message calls xoLibraryDialogIdle.
void xoLibraryDialogBegin();
int xoLibraryDialogButtons();
// The pointer for those dialogs: where it was when the first key still in
// the buffer came, until the dialog has read the keys (the focus follows the
// pointer there).
int xoLibraryDialogPointerX();
int xoLibraryDialogPointerY();
void xoLibraryDialogIdle();
// True while a press is held down for the library's dialogs or waits for
// their look: an idle pass then goes on without waiting for input.
int32_t xoLibraryDialogPending();
// True on the thread that began the library's dialog (their own loops run
// there; the library's timers do not).
int32_t xoOnLibraryDialogThread();

// Test seam: the raw device state the poll reads instead of Allegro's.
struct xoInputRaw {
    char key[XO_KEY_COUNT];
    int32_t x, y, z;
    int32_t mickeyX, mickeyY;
    int32_t buttons;  // bit n-1: physical button n
};
// raw = null returns the poll to Allegro's devices.
void xoInputTestUse(xoInputRaw* raw, int32_t buttonCount, int32_t virtualButtons);
// What the keyboard tells between polls: scancode going down, or | 0x80 up.
void xoInputTestKeyEvent(int32_t scancode);
// What the mouse tells between polls: the library's MOUSE_FLAG_... bits.
void xoInputTestMouseEvent(int32_t flags);
// Whether the raw pointer counts as known (it does after xoInputTestUse).
void xoInputTestPointerKnown(bool known);

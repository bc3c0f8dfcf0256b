// Keyboard and pointer-device state: one snapshot per poll, with edges.
#pragma once
#include <cstdint>

#include "xo/xoerror.h"

constexpr xoError XO_ERR_KEYBOARD_SETUP = static_cast<xoError>(0x80001000u);
constexpr xoError XO_ERR_MOUSE_SETUP = static_cast<xoError>(0x80001001u);
constexpr xoError XO_ERR_MOUSE_ALREADY_SETUP = static_cast<xoError>(0x80001002u);

constexpr int32_t XO_KEY_COUNT = 127;
constexpr int32_t XO_PD_MAX_BUTTONS = 8;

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
int32_t xoKeyHeldDown(int32_t scancode);
int32_t xoKeyHeldUp(int32_t scancode);
int32_t xoKeyPressed(int32_t scancode);
int32_t xoKeyReleased(int32_t scancode);

int32_t xoPDButtonHeldDown(int32_t n);
int32_t xoPDButtonPressed(int32_t n);
int32_t xoPDButtonReleased(int32_t n);
int32_t xoPDButtonHeldUp(int32_t n);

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

// The super-pocklet and the super-duck under the boards: their charge in
// from the screen edges and the things they throw when clicked.
#include <allegro.h>

#include "frontend/frontend.h"
#include "frontend/title.h"
#include "shell/audio.h"
#include "shell/settings.h"
#include "xo/xogeom.h"
#include "xo/xogfx.h"
#include "xo/xoinput.h"

// Both start as already arrived, at x = 0, until frontendChargeRestart places them.
SuperFowlState frontendSuperFowl = {0, 0, FOWL_ARRIVED, FOWL_ARRIVED};
// Slot 0 holds the pocklet's throw and slot 1 the duck's.
ThrownSprite frontendThrown[2];

namespace {

BITMAP* picture(int32_t object) { return static_cast<BITMAP*>(frontendData[object].dat); }

// A press of button 1 inside the hit area on a drawn pixel of the picture.
bool clickedOn(const xoRect& area, BITMAP* image, int32_t left, int32_t top) {
    if (!xoPDButtonPressed(XO_PD_BUTTON_LEFT) || !xoRectContainsPoint(&area, xoMouseX, xoMouseY)) return false;
    // The mouse is turned into picture coordinates. Allegro's getpixel gives -1 outside the
    // bitmap, so points there count as a miss, just like clear pixels.
    return getpixel(image, xoMouseX - left, xoMouseY - top) > 0;
}

void throwFrom(ThrownSprite* t, int32_t x, int32_t y, int32_t vx, int32_t vy, SoundSlot sound) {
    t->x = x;
    t->y = y;
    t->vx = vx;
    t->vy = vy;
    t->active = 1;
    soundPlayAt(sound, x, y);
}

}  // namespace

// The pocklet starts the travel distance to the right of its end point and the duck the same
// distance to the left, so they meet in the same number of ticks.
void frontendChargeRestart() {
    frontendSuperFowl.pockletX = frontendsuperpockletposend.x + frontendsuperfowlxdisttotravel;
    frontendSuperFowl.duckX = frontendsuperduckposend.x - frontendsuperfowlxdisttotravel;
    frontendSuperFowl.pockletCharge = FOWL_CHARGING;
    frontendSuperFowl.duckCharge = FOWL_CHARGING;
}

xoError frontendRestartCharge(xoguiComponent*, intptr_t, xoguiEventInfo*) {
    frontendChargeRestart();
    return XO_OK;
}

void frontendUpdateFowl(int32_t n) {
    SuperFowlState& f = frontendSuperFowl;
    const int32_t pockletY = frontendsuperpockletposend.y;
    const int32_t duckY = frontendsuperduckposend.y;
    // Only the pocklet's state and position are checked, and the duck moves by the same amount.
    // With a distance of 300 and a speed of 10, the pocklet reaches its end point after 30 ticks,
    // goes past it on tick 31, and both snap to their end points.
    if (f.pockletCharge == FOWL_CHARGING) {
        int32_t d = frontendsuperfowlchargesequencechargespeed * n;
        f.duckX += d;
        f.pockletX -= d;
        if (f.pockletX < frontendsuperpockletposend.x) {
            f.pockletX = frontendsuperpockletposend.x;
            f.duckX = frontendsuperduckposend.x;
            f.pockletCharge = f.duckCharge = FOWL_ARRIVED;
            soundPlayAt(SOUND_CHARGE_END, frontendsuperpockletposend.x, frontendsuperpockletposend.y);
        }
    }
    const xoRect pocklet = {f.pockletX + 82, pockletY + 25, 50, 99};
    const xoRect duck = {f.duckX, duckY + 17, 43, 78};
    // Each fowl has at most one throw in flight, and a new one can start only after the old one
    // has fallen off the screen.
    if (!frontendThrown[0].active && clickedOn(pocklet, picture(FRONTDATA_SUPERPOCKLET), f.pockletX, pockletY))
        throwFrom(&frontendThrown[0], f.pockletX + 83, pockletY + 28, 4, 2, SOUND_THROW_POCKLET);
    if (!frontendThrown[1].active && clickedOn(duck, picture(FRONTDATA_SUPERDUCK), f.duckX, duckY))
        throwFrom(&frontendThrown[1], f.duckX + 21, duckY + 24, -3, 2, SOUND_THROW_DUCK);
    for (ThrownSprite& t : frontendThrown) {
        if (!t.active) continue;
        // Each tick moves a throw by five times its velocity: 20 pixels sideways for the pocklet's
        // vx of 4. A throw is dropped only once it is below the screen's bottom edge.
        t.x += 5 * n * t.vx;
        t.y += 5 * n * t.vy;
        if (t.y > xoGetScreenHeight()) t.active = 0;
    }
}

void frontendDrawFowl(BITMAP* target) {
    // Throws are drawn first, so the fowl cover them.
    if (frontendThrown[0].active)
        draw_sprite(target, picture(FRONTDATA_THROWN_POCKLET), frontendThrown[0].x, frontendThrown[0].y);
    if (frontendThrown[1].active)
        draw_sprite(target, picture(FRONTDATA_THROWN_DUCK), frontendThrown[1].x, frontendThrown[1].y);
    draw_sprite(target, picture(FRONTDATA_SUPERPOCKLET), frontendSuperFowl.pockletX, frontendsuperpockletposend.y);
    draw_sprite(target, picture(FRONTDATA_SUPERDUCK), frontendSuperFowl.duckX, frontendsuperduckposend.y);
}

// The duck's picture height sets how far down the area reaches.
int32_t frontendFowlAreaBottom() { return frontendsuperduckposend.y + picture(FRONTDATA_SUPERDUCK)->h; }

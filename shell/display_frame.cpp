// Frame brackets, presentation in each rendering mode, deferred palette
// switches and the start-up line writer.
#include <allegro.h>
#include <allegro/internal/aintern.h>

#include <cstdio>

#include "shell/display.h"
#include "shell/settings.h"

namespace {

PaletteId displayCurrentPalette = 0;
PaletteId displayPaletteRequested = 0;
int32_t displayPaletteCountdown = 0;
int32_t displayPreviousLineWidth = 0;

const RGB* paletteOf(PaletteId id) {
    switch (id) {
        case DISPLAY_PALETTE_GLOBAL: return displayPaletteGlobal;
        case DISPLAY_PALETTE_FRONTEND: return displayPaletteFrontend;
        case DISPLAY_PALETTE_INTERLUDE: return displayPaletteInterlude;
        default: return nullptr;
    }
}

bool softwarePointerScared() { return !forcedisablemousescare && !displaySystemDrawsPointer(); }

}  // namespace

void displayResetPalettes() {
    displayCurrentPalette = 0;
    displayPaletteRequested = 0;
    displayPaletteCountdown = 0;
    displayPreviousLineWidth = 0;
}

void displayRequestPalette(PaletteId id) {
    displayPaletteRequested = id;
    displayPaletteCountdown = 1;
}

PaletteId displayGetRequestedPalette() { return displayPaletteRequested; }
PaletteId displayGetCurrentPalette() { return displayCurrentPalette; }

void displaySetPaletteNow(PaletteId id) {
    const RGB* pal = paletteOf(id);
    if (!pal || id == displayCurrentPalette) return;
    set_palette(pal);
    displayCurrentPalette = id;
}

void displayDeferredPaletteSwitch() {
    if (displayPaletteCountdown <= 0) return;
    if (--displayPaletteCountdown == 0 && displayPaletteRequested != displayCurrentPalette)
        displaySetPaletteNow(displayPaletteRequested);
}

void displayBeginFrame() {
    if (renderingtype == DISPLAY_MODE_STRAIGHT) {
        if (_wait_for_vsync) vsync();
        displayDeferredPaletteSwitch();
        if (softwarePointerScared()) scare_mouse();
    }
    if (!forcedisableacquire && displayDrawTarget) acquire_bitmap(displayDrawTarget);
}

void displayEndFrame() {
    if (!forcedisableacquire && displayDrawTarget) release_bitmap(displayDrawTarget);
    switch (renderingtype) {
        case DISPLAY_MODE_STRAIGHT:
            if (softwarePointerScared()) unscare_mouse();
            break;
        case DISPLAY_MODE_DOUBLE_BUFFER:
            if (_wait_for_vsync) vsync();
            displayPresentDoubleBuffer();
            break;
        case DISPLAY_MODE_PAGE_FLIP: displayPresentPageFlip(); break;
        case DISPLAY_MODE_TRIPLE_BUFFER: displayPresentTripleBuffer(); break;
        default: break;
    }
}

void displayPresentDoubleBuffer() {
    displayDeferredPaletteSwitch();
    if (!displayBackBuffer) return;
    if (softwarePointerScared()) scare_mouse();
    acquire_bitmap(screen);
    if (displayWindowMagnified) {
        if (bitmap_color_depth(screen) == 8) {
            stretch_blit(displayBackBuffer, screen, 0, 0, 640, 480, 0, 0, SCREEN_W, SCREEN_H);
        } else if (displayStretchBitmap) {
            blit(displayBackBuffer, displayStretchBitmap, 0, 0, 0, 0, 640, 480);
            stretch_blit(displayStretchBitmap, screen, 0, 0, 640, 480, 0, 0, SCREEN_W, SCREEN_H);
        }
    } else {
        blit(displayBackBuffer, screen, 0, 0, 0, 0, 640, 480);
    }
    release_bitmap(screen);
    if (softwarePointerScared()) unscare_mouse();
}

void displayPresentPageFlip() {
    BITMAP* page = displayVideoPages[displayPageIndex];
    if (!page) return;
    if (show_video_bitmap(page) != 0) {
        rest(40);
        show_video_bitmap(page);
    }
    displayDeferredPaletteSwitch();
    if (!displaySystemDrawsPointer()) show_mouse(page);
    displayPageIndex = 1 - displayPageIndex;
    displayDrawTarget = displayVideoPages[displayPageIndex];
}

void displayPresentTripleBuffer() {
    BITMAP* page = displayVideoPages[displayPageIndex];
    if (!page) return;
    while (poll_scroll()) rest(0);
    request_video_bitmap(page);
    displayDeferredPaletteSwitch();
    if (!displaySystemDrawsPointer()) show_mouse(page);
    displayPageIndex = (displayPageIndex + 1) % 3;
    displayDrawTarget = displayVideoPages[displayPageIndex];
}

int displayLogToScreen(const char* format, va_list args) {
    char line[4097];
    int n = std::vsnprintf(line, sizeof line, format, args);
    if (!displayDrawTarget) return n;
    const int h = text_height(font);
    for (int32_t page = 0; page < displayGetPageCount(); ++page) {
        displayBeginFrame();
        if (displayPreviousLineWidth > 0)
            rectfill(displayDrawTarget, 320 - displayPreviousLineWidth / 2, 240,
                     320 - displayPreviousLineWidth / 2 + displayPreviousLineWidth - 1, 240 + h - 1, black);
        textout_centre_ex(displayDrawTarget, font, line, 320, 240, white, -1);
        displayEndFrame();
    }
    displayPreviousLineWidth = text_length(font, line);
    return n;
}

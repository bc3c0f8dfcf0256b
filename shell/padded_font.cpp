// A font that draws each line of another one row lower, one row taller.
#include "shell/padded_font.h"

#include <allegro/internal/aintern.h>

namespace {

// The wrapped font lives in the data field, which guiPaddedFont sets.
FONT* innerOf(const FONT* f) { return static_cast<FONT*>(f->data); }

// The inner font's height plus two, stored by guiPaddedFont.
int paddedHeight(const FONT* f) { return f->height; }

// Widths are the inner font's own; the padding is only vertical.
int paddedCharLength(const FONT* f, int ch) { return innerOf(f)->vtable->char_length(innerOf(f), ch); }

int paddedTextLength(const FONT* f, const char* text) { return innerOf(f)->vtable->text_length(innerOf(f), text); }

// With a background the blank rows are filled as the letters' cells are.
void fillPads(BITMAP* bmp, int x, int y, int w, int h, int bg) {
    // A negative bg draws text without a background, so the pad rows stay untouched; nothing is
    // filled for zero width.
    if (bg < 0 || w <= 0) return;
    // The top row y and the bottom row y + h - 1, across the drawn width; the inner cell fills the
    // rows between.
    rectfill(bmp, x, y, x + w - 1, y, bg);
    rectfill(bmp, x, y + h - 1, x + w - 1, y + h - 1, bg);
}

int paddedRenderChar(const FONT* f, int ch, int fg, int bg, BITMAP* bmp, int x, int y) {
    FONT* inner = innerOf(f);
    // Drawn one row lower, leaving row y for the top pad.
    int w = inner->vtable->render_char(inner, ch, fg, bg, bmp, x, y + 1);
    fillPads(bmp, x, y, w, f->height, bg);
    return w;
}

void paddedRender(const FONT* f, const char* text, int fg, int bg, BITMAP* bmp, int x, int y) {
    FONT* inner = innerOf(f);
    inner->vtable->render(inner, text, fg, bg, bmp, x, y + 1);
    fillPads(bmp, x, y, inner->vtable->text_length(inner, text), f->height, bg);
}

// Nothing to free: the inner font belongs to the caller and paddedFont is static.
void paddedDestroy(FONT*) {}
int paddedRanges(FONT* f) { return innerOf(f)->vtable->get_font_ranges(innerOf(f)); }
int paddedRangeBegin(FONT* f, int range) { return innerOf(f)->vtable->get_font_range_begin(innerOf(f), range); }
int paddedRangeEnd(FONT* f, int range) { return innerOf(f)->vtable->get_font_range_end(innerOf(f), range); }
FONT* paddedExtract(FONT*, int, int) { return nullptr; }
FONT* paddedMerge(FONT*, FONT*) { return nullptr; }
int paddedTranspose(FONT*, int) { return -1; }

FONT_VTABLE paddedVtable = {
    paddedHeight, paddedCharLength, paddedTextLength, paddedRenderChar, paddedRender, paddedDestroy,
    paddedRanges, paddedRangeBegin, paddedRangeEnd,   paddedExtract,    paddedMerge,  paddedTranspose,
};

// The one shared instance; each guiPaddedFont call re-points it.
FONT paddedFont = {nullptr, 0, &paddedVtable};

}  // namespace

FONT* guiPaddedFont(FONT* inner) {
    // Null passes through unchanged.
    if (!inner) return inner;
    paddedFont.data = inner;
    // One row above and one below, e.g. an 8-row font becomes 10 rows.
    paddedFont.height = text_height(inner) + 2;
    return &paddedFont;
}

// Checks a loaded datafile against the objects a stage reads from it.
#include "xo/xodatafile_layout.h"

#include <allegro.h>

#include <cstdio>
#include <string>

#include "xo/xofile.h"
#include "xo/xomidi.h"

namespace {

bool within(int64_t value, int32_t least, int32_t most) { return value >= least && (most == 0 || value <= most); }

// Writes the range text used in the messages below: most 0 gives "at least 3", equal bounds give
// "8", and 16 and 64 give "16 to 64".
void bounds(char* out, size_t room, int32_t least, int32_t most) {
    if (most == 0) std::snprintf(out, room, "at least %d", static_cast<int>(least));
    else if (least == most) std::snprintf(out, room, "%d", static_cast<int>(least));
    else std::snprintf(out, room, "%d to %d", static_cast<int>(least), static_cast<int>(most));
}

// Whether one object fits its group; otherwise why, after the file's name.
bool objectFits(const DATAFILE& d, const xoDatafileObjects& g, const char* path, char* why, size_t room) {
    // Both range texts are formatted before the switch because every case's message names one of
    // them; two ints with the wording fit well within 40 bytes.
    char w[40], h[40];
    bounds(w, sizeof w, g.minW, g.maxW);
    bounds(h, sizeof h, g.minH, g.maxH);
    switch (g.type) {
        case DAT_BITMAP: {
            BITMAP* b = static_cast<BITMAP*>(d.dat);
            // A heightStep of 0 or 1 sets no divisibility rule; with a step of 16 a height of 48
            // passes and 50 fails. Any colour depth other than 8 fails whatever the sides.
            bool fits = within(b->w, g.minW, g.maxW) && within(b->h, g.minH, g.maxH) &&
                        (g.heightStep <= 1 || b->h % g.heightStep == 0) && bitmap_color_depth(b) == 8;
            // The last two %s add the divisibility clause only when heightStep is above 1; the
            // std::to_string temporary lasts until the end of the full expression, so its c_str
            // stays valid through snprintf.
            if (!fits)
                std::snprintf(why, room, "%s: %s is %dx%d in %d bits, not %s by %s pixels in 8 bits%s%s.", path, g.what,
                              b->w, b->h, bitmap_color_depth(b), w, h,
                              g.heightStep > 1 ? ", its height divisible by " : "",
                              g.heightStep > 1 ? std::to_string(g.heightStep).c_str() : "");
            return fits;
        }
        case DAT_FONT: {
            // Only the font's text height is checked; minW and maxW play no part for fonts.
            int height = text_height(static_cast<FONT*>(d.dat));
            if (within(height, g.minH, g.maxH)) return true;
            std::snprintf(why, room, "%s: %s is %d pixels high, not %s.", path, g.what, height, h);
            return false;
        }
        case DAT_SAMPLE: {
            const SAMPLE* s = static_cast<const SAMPLE*>(d.dat);
            // The point count is checked against minW..maxW, but a zero or negative frequency or a
            // depth other than 8 or 16 bits also fails, though the message names only points and
            // frequency.
            if (within(static_cast<int64_t>(s->len), g.minW, g.maxW) && s->freq > 0 && (s->bits == 8 || s->bits == 16))
                return true;
            std::snprintf(why, room, "%s: %s holds %lu points at %d Hz, not %s points.", path, g.what,
                          static_cast<unsigned long>(s->len), s->freq, w);
            return false;
        }
        case DAT_MIDI: {
            // The player divides by the beat division and reads each track up to its end event.
            const MIDI* m = static_cast<const MIDI*>(d.dat);
            bool events = false;
            // One track holding data of positive length is enough for the file to count as having
            // events.
            for (const auto& t : m->track) events = events || (t.data && t.len > 0);
            if (m->divisions > 0 && events && xoMidiWellFormed(m)) return true;
            std::snprintf(why, room, "%s: %s has no beat division, no events or a track without its end.", path,
                          g.what);
            return false;
        }
        case DAT_PALETTE:
            // Only the stored byte size is compared with a whole PALETTE; the entries themselves
            // are not read here.
            if (d.size >= static_cast<long>(sizeof(PALETTE))) return true;
            std::snprintf(why, room, "%s: %s has fewer than 256 entries.", path, g.what);
            return false;
        default:
            // Any other type, such as binary data, is measured by its stored size in bytes against
            // minW..maxW.
            if (within(d.size, g.minW, g.maxW)) return true;
            std::snprintf(why, room, "%s: %s is %ld bytes long, not %s.", path, g.what, d.size, w);
            return false;
    }
}

}  // namespace

xoError xoCheckDatafileObjects(const DATAFILE* data, const xoDatafileLayout* layout, char* why, int32_t room) {
    if (!layout) return XO_ERR_SANITY;
    // A layout failure of 0 falls back to XO_ERR_DAT_CONTENT for every refusal below.
    const xoError failure = layout->failure ? layout->failure : XO_ERR_DAT_CONTENT;
    const size_t n = static_cast<size_t>(room);
    // Only moves forward, so each entry is confirmed not to be the DAT_END terminator once, before
    // any object at or below it is read; groups with lower indices than an earlier one need no new
    // scan. A null data fails at the first object a group needs.
    int32_t at = 0;  // objects known to be there
    for (int32_t k = 0; k < layout->groups; ++k) {
        const xoDatafileObjects& g = layout->objects[k];
        for (int32_t i = g.first; i <= g.last; ++i) {
            for (; at <= i; ++at) {
                if (!data || data[at].type == DAT_END) {
                    std::snprintf(why, n, "%s has no object %d (%s).", layout->path, static_cast<int>(i), g.what);
                    return failure;
                }
            }
            if (data[i].type != g.type || !data[i].dat) {
                std::snprintf(why, n, "%s: object %d is not %s.", layout->path, static_cast<int>(i), g.what);
                return failure;
            }
            if (!objectFits(data[i], g, layout->path, why, n)) return failure;
        }
    }
    // The grabber's own info object, kept unless the file was stripped, is no object of the game's.
    int32_t count = 0;
    // A null data counts as 0 objects, so a layout with no groups and a count of 0 accepts it.
    for (int32_t i = 0; data && data[i].type != DAT_END; ++i)
        if (data[i].type != DAT_ID('i', 'n', 'f', 'o')) ++count;
    if (count != layout->count) {
        std::snprintf(why, n, "%s has %d objects, not %d.", layout->path, static_cast<int>(count),
                      static_cast<int>(layout->count));
        return failure;
    }
    return XO_OK;
}

xoError xoLoadDatafileAs(DATAFILE** result, const xoDatafileLayout* layout) {
    if (!result || !layout) return XO_ERR_SANITY;
    DATAFILE* data = nullptr;
    xoError r = xoLoadDatafile(&data, layout->path);
    if (r < 0) {
        *result = nullptr;
        return r;
    }
    char why[512];
    r = xoCheckDatafileObjects(data, layout, why, sizeof why);
    if (r < 0) {
        xoLog("%s", why);
        // A refused file is unloaded before returning, so the caller never holds data that failed
        // the check.
        xoUnloadDatafile(data);
        *result = nullptr;
        xoReportDatafileError(layout->path, r);
        return r;
    }
    *result = data;
    return XO_OK;
}

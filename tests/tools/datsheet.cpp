// datsheet DATFILE OUT.bmp [--from N] [--to N] [--scale S] [--frames F]
//          [--modes M,M,...] [--palette DATFILE] [--back COLOUR]
//
// Draws the bitmaps of a datafile into one picture for looking at: a row per
// object with its index, the picture at 1x and at S x (default 3) on a
// backdrop of palette colour COLOUR (default 242, board wood), once for every
// recolour mode given (default none). --frames F cuts a strip into F frames
// of equal height and lays them side by side. The palette is object 0 of
// --palette (default: the datafile's own first palette, else pkglobal.dat
// beside it). The output format follows the extension (bmp, pcx, tga).
#include <allegro.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "shell/colourmap.h"

namespace {

int usage(const char* why) {
    std::fprintf(stderr,
                 "datsheet: %s\nusage: datsheet DATFILE OUT.bmp [--from N] [--to N] [--scale S] [--frames F] "
                 "[--modes M,M] [--palette DATFILE] [--back COLOUR]\n",
                 why);
    return 2;
}

// Copies the picture at scale s in recolour mode m (-1 for none) onto dst.
void drawScaled(BITMAP* dst, BITMAP* src, int sx, int sy, int w, int h, int x, int y, int s, int mode) {
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
            int c = getpixel(src, sx + i, sy + j);
            if (c == 0) continue;
            if (mode >= 0) c = colourMapTargetIndex(mode, c) & 255;
            rectfill(dst, x + i * s, y + j * s, x + i * s + s - 1, y + j * s + s - 1, c);
        }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return usage("two file names needed");
    const char* datName = argv[1];
    const char* outName = argv[2];
    int from = 0, to = 1 << 20, scale = 3, frames = 1, back = 242;
    std::string palName;
    std::vector<int> modes;
    for (int i = 3; i < argc; ++i) {
        std::string a = argv[i];
        if (i + 1 >= argc) return usage("option without a value");
        const char* v = argv[++i];
        if (a == "--from") from = std::atoi(v);
        else if (a == "--to") to = std::atoi(v);
        else if (a == "--scale") scale = std::atoi(v);
        else if (a == "--frames") frames = std::atoi(v);
        else if (a == "--back") back = std::atoi(v);
        else if (a == "--palette") palName = v;
        else if (a == "--modes") {
            for (const char* p = v; *p;) {
                modes.push_back(std::atoi(p));
                while (*p && *p != ',') ++p;
                if (*p == ',') ++p;
            }
        } else return usage("unknown option");
    }
    if (scale < 1 || scale > 16 || frames < 1) return usage("bad scale or frame count");
    if (modes.empty()) modes.push_back(-1);

    if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0) return 1;
    set_color_conversion(COLORCONV_NONE);
    DATAFILE* dat = load_datafile(datName);
    if (!dat) return usage("cannot read the datafile");

    PALETTE pal;
    bool havePal = false;
    DATAFILE* palDat = nullptr;
    if (palName.empty()) {
        for (DATAFILE* d = dat; d->type != DAT_END && !havePal; ++d)
            if (d->type == DAT_PALETTE) {
                std::memcpy(pal, d->dat, sizeof(PALETTE));
                havePal = true;
            }
        if (!havePal) {
            std::string dir = datName;
            size_t slash = dir.find_last_of('/');
            palName = (slash == std::string::npos ? std::string(".") : dir.substr(0, slash)) + "/pkglobal.dat";
        }
    }
    if (!havePal) {
        palDat = load_datafile(palName.c_str());
        if (!palDat || palDat[0].type != DAT_PALETTE) return usage("no palette found");
        std::memcpy(pal, palDat[0].dat, sizeof(PALETTE));
    }

    // Lay the rows out first.
    struct Row {
        int index;
        BITMAP* bmp;
        int fw, fh;
    };
    std::vector<Row> rows;
    int count = 0;
    while (dat[count].type != DAT_END) ++count;
    for (int i = from; i <= to && i < count; ++i)
        if (dat[i].type == DAT_BITMAP) {
            BITMAP* b = static_cast<BITMAP*>(dat[i].dat);
            int fh = frames > 1 && b->h % frames == 0 ? b->h / frames : b->h;
            rows.push_back({i, b, b->w, fh});
        }
    if (rows.empty()) return usage("no bitmaps in that range");
    const int gap = 4, label = 32;
    int width = 0, height = gap;
    for (const Row& r : rows) {
        int n = r.bmp->h / r.fh;
        int w = label + static_cast<int>(modes.size()) * (n * (r.fw + gap) + n * (r.fw * scale + gap) + gap * 2);
        if (w > width) width = w;
        height += r.fh * scale + gap;
    }
    BITMAP* sheet = create_bitmap_ex(8, width + gap, height);
    clear_to_color(sheet, back);
    int y = gap;
    for (const Row& r : rows) {
        int n = r.bmp->h / r.fh;
        textprintf_ex(sheet, font, 2, y, 1, -1, "%d", r.index);
        int x = label;
        for (int mode : modes) {
            for (int f = 0; f < n; ++f, x += r.fw + gap)
                drawScaled(sheet, r.bmp, 0, f * r.fh, r.fw, r.fh, x, y, 1, mode);
            for (int f = 0; f < n; ++f, x += r.fw * scale + gap)
                drawScaled(sheet, r.bmp, 0, f * r.fh, r.fw, r.fh, x, y, scale, mode);
            x += gap * 2;
        }
        y += r.fh * scale + gap;
    }
    int rc = save_bitmap(outName, sheet, pal) == 0 ? 0 : 1;
    destroy_bitmap(sheet);
    if (palDat) unload_datafile(palDat);
    unload_datafile(dat);
    return rc;
}
END_OF_MAIN()

// Walks a picture file the way the library's decoder of its type reads it,
// with the bounds the decoder leaves out: the bitmap's sides, the rows and
// packets against the bytes there are, every packet inside its row or the
// bitmap. The library reads the header's words as unsigned, so a BMP's
// negative (top-down) height reaches its bitmap maker as a negative side.
#include "xo/xopicture_layout.h"

namespace {

struct Bytes {
    const unsigned char* p;
    int64_t n;
    int64_t at;

    bool has(int64_t k) const { return k >= 0 && k <= n - at; }
    bool skip(int64_t k) {
        if (!has(k)) return false;
        at += k;
        return true;
    }
    int32_t le16(int64_t from) const { return p[from] | (p[from + 1] << 8); }
    uint32_t le32(int64_t from) const {
        return static_cast<uint32_t>(p[from]) | (static_cast<uint32_t>(p[from + 1]) << 8) |
               (static_cast<uint32_t>(p[from + 2]) << 16) | (static_cast<uint32_t>(p[from + 3]) << 24);
    }
};

bool side(int64_t v) { return v >= 1 && v <= XO_PICTURE_MOST_SIDE; }

int64_t paddedRow(int64_t bytes) { return (bytes + 3) / 4 * 4; }

// The library's RLE8 and RLE4 decoders: pixels counted from the last row up;
// an escape ends the row or the picture or moves the place.
bool bmpRle(Bytes b, int64_t w, int64_t h, bool four) {
    int64_t line = h - 1;
    for (bool end = false; !end;) {
        int64_t pos = 0;
        for (bool rowEnd = false; !rowEnd && !end;) {
            if (!b.has(2)) return false;
            const int32_t count = b.p[b.at], value = b.p[b.at + 1];
            b.at += 2;
            int64_t written = 0;
            if (count > 0) {
                written = count;
            } else if (value == 0) {
                rowEnd = true;
            } else if (value == 1) {
                end = true;
            } else if (value == 2) {
                if (!b.has(2)) return false;
                pos += b.p[b.at];
                line -= b.p[b.at + 1];
                b.at += 2;
            } else {
                written = value;
                if (!b.skip(four ? (value + 3) / 4 * 2 : value + value % 2)) return false;
            }
            if (written > 0 && (line < 0 || line >= h || pos + written > w)) return false;
            pos += written;
            if (pos - 1 > w) rowEnd = true;
        }
        if (--line < 0) end = true;
    }
    return true;
}

// The library's TGA run-length rows: each row's packets decoded into the row
// alone, so none may reach past its end.
bool tgaRle(Bytes b, int64_t w, int64_t h, int64_t pixel) {
    for (int64_t y = 0; y < h; ++y) {
        int64_t c = 0;
        while (c < w) {
            if (!b.has(1)) return false;
            const int32_t count = b.p[b.at++];
            const int64_t k = (count & 0x80) ? (count & 0x7F) + 1 : count + 1;
            if (!b.skip((count & 0x80) ? pixel : k * pixel)) return false;
            c += k;
        }
        if (c != w) return false;
    }
    return true;
}

}  // namespace

bool xoPcxLayout(const unsigned char* p, int64_t n) {
    Bytes b = {p, n, 0};
    if (!p || !b.has(128) || p[3] != 8) return false;
    const int64_t w = b.le16(8) - b.le16(4) + 1, h = b.le16(10) - b.le16(6) + 1;
    const int32_t planes = p[65];
    const int64_t perLine = b.le16(66);
    if (!side(w) || !side(h) || (planes != 1 && planes != 3) || perLine < w) return false;
    b.at = 128;
    for (int64_t y = 0; y < h; ++y) {
        for (int64_t x = 0; x < perLine * planes;) {
            if (!b.has(1)) return false;
            const int32_t ch = p[b.at++];
            if ((ch & 0xC0) != 0xC0) {
                ++x;
            } else {
                if (!b.skip(1)) return false;
                x += ch & 0x3F;
            }
        }
    }
    return true;
}

bool xoBmpLayout(const unsigned char* p, int64_t n) {
    Bytes b = {p, n, 0};
    if (!p || !b.has(18) || p[0] != 'B' || p[1] != 'M') return false;
    const int64_t offset = b.le32(10);
    int64_t w, h, header;
    int32_t bits;
    uint32_t compression = 0;
    if (b.le32(14) == 40 && b.has(54)) {
        header = 54;
        w = b.le32(18);
        h = static_cast<int32_t>(b.le32(22));
        bits = b.le16(28);
        compression = b.le32(30);
    } else if (b.le32(14) == 12 && b.has(26)) {
        header = 26;
        w = b.le16(18);
        h = b.le16(20);
        bits = b.le16(24);
    } else {
        return false;
    }
    if (!side(w) || !side(h)) return false;
    // The colours are read up to the offset, and the rows straight after.
    b.at = header;
    if (compression != 3 && (offset < header || !b.skip(offset - header))) return false;
    switch (compression) {
        case 0: {
            int64_t row;
            switch (bits) {
                case 1: row = (w + 31) / 32 * 4; break;
                case 4: row = (w + 7) / 8 * 4; break;
                case 8: row = (w + 3) / 4 * 4; break;
                case 16: row = paddedRow(w * 2); break;
                case 24: row = paddedRow(w * 3); break;
                case 32: row = w * 4; break;
                default: return false;
            }
            return b.has(row * h);
        }
        case 1: return bits == 8 && bmpRle(b, w, h, false);
        case 2: return bits == 4 && bmpRle(b, w, h, true);
        case 3: {
            // The masks name the depth; the rows follow them.
            if (!b.has(12)) return false;
            const uint32_t red = b.le32(b.at), blue = b.le32(b.at + 8);
            b.at += 12;
            int64_t pixel = 0;
            if (bits == 16 && blue == 0x1F && (red == 0x7C00 || red == 0xF800)) pixel = 2;
            if (bits == 32 && blue == 0xFF && red == 0xFF0000) pixel = 4;
            return pixel != 0 && b.has(paddedRow(w * pixel) * h);
        }
        default: return false;
    }
}

bool xoTgaLayout(const unsigned char* p, int64_t n) {
    Bytes b = {p, n, 0};
    if (!p || !b.has(18)) return false;
    const int32_t mapType = p[1], type = p[2], entry = p[7], bits = p[16];
    const int64_t mapLength = b.le16(5), w = b.le16(12), h = b.le16(14);
    if (!side(w) || !side(h)) return false;
    // The library reads the whole colour map into 256 entries, and skips
    // none of it when the file says it has no map.
    if (mapType == 1) {
        if (mapLength < 1 || mapLength > 256 || (entry != 16 && entry != 24 && entry != 32)) return false;
    } else if (mapType != 0 || mapLength != 0) {
        return false;
    }
    int64_t pixel;
    switch (type & ~8) {
        case 1: pixel = mapType == 1 && bits == 8 ? 1 : 0; break;
        case 2: pixel = mapType == 0 ? (bits == 15 || bits == 16 ? 2 : bits == 24 ? 3 : bits == 32 ? 4 : 0) : 0; break;
        case 3: pixel = mapType == 0 && bits == 8 ? 1 : 0; break;
        default: pixel = 0;
    }
    if (pixel == 0 || !b.skip(18 + p[0] + mapLength * (entry / 8))) return false;
    return (type & 8) ? tgaRle(b, w, h, pixel) : b.has(w * h * pixel);
}

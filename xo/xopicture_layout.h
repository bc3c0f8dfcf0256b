// The layout of a picture file as the library's decoders read it, walked
// before they see it: they write where the header and the packets say,
// without looking at the bitmap's size or the end of the data.
#pragma once
#include <cstdint>

// Sides of 1 to this many pixels; more is refused as damage.
constexpr int32_t XO_PICTURE_MOST_SIDE = 16384;

// A PCX file: 8-bit planes, one or three of them, each row's packets
// within the bytes there are.
bool xoPcxLayout(const unsigned char* p, int64_t n);
// A BMP file: the Windows or OS/2 header, a depth the compression allows
// (RLE8 at 8 bits, RLE4 at 4, bit fields at 16 or 32 with their masks),
// the rows in the bytes, every RLE packet inside the bitmap.
bool xoBmpLayout(const unsigned char* p, int64_t n);
// A TGA file: an image type the library reads, a colour map of at most 256
// entries where the type wants one, the rows in the bytes, no RLE packet
// past its row's end.
bool xoTgaLayout(const unsigned char* p, int64_t n);

// Checks that a run-length coded picture draws exactly what the picture
// draws masked, whole and cut by the target's clip on every side.
#pragma once
#include <allegro.h>

#include <string>

// Empty when they agree, else where the first difference lies.
inline std::string codedPictureDifference(BITMAP* picture, RLE_SPRITE* coded) {
    if (!picture || !coded) return "no picture";
    if (coded->w != picture->w || coded->h != picture->h) return "size";
    const int w = picture->w, h = picture->h;
    BITMAP* a = create_bitmap_ex(bitmap_color_depth(picture), w * 3, h * 3);
    BITMAP* b = create_bitmap_ex(bitmap_color_depth(picture), w * 3, h * 3);
    std::string difference;
    // Picture offsets against a clip window of the picture's size in the middle.
    const int offsets[] = {0, 1, -1, w / 2, -w / 2, w - 1, 1 - w};
    for (int dx : offsets)
        for (int dy : offsets) {
            if (!difference.empty()) break;
            for (BITMAP* t : {a, b}) {
                set_clip_rect(t, 0, 0, t->w - 1, t->h - 1);
                for (int y = 0; y < t->h; ++y)
                    for (int x = 0; x < t->w; ++x) putpixel(t, x, y, (x * 7 + y * 13) % 251 + 1);
                set_clip_rect(t, w, h, 2 * w - 1, 2 * h - 1);
            }
            draw_sprite(a, picture, w + dx, h + dy);
            draw_rle_sprite(b, coded, w + dx, h + dy);
            for (int y = 0; y < a->h && difference.empty(); ++y)
                for (int x = 0; x < a->w; ++x)
                    if (getpixel(a, x, y) != getpixel(b, x, y)) {
                        difference = "offset " + std::to_string(dx) + "," + std::to_string(dy) + " pixel " +
                                     std::to_string(x) + "," + std::to_string(y);
                        break;
                    }
        }
    destroy_bitmap(a);
    destroy_bitmap(b);
    return difference;
}

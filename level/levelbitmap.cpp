// Creating and destroying the level bitmap.
#include "level/levelbitmap.h"

#include "level/level.h"
#include "shell/display.h"
#include "shell/settings.h"
#include "xo/xogfx.h"

BITMAP* levelBitmap = nullptr;
// False while the level bitmap is the draw target, which the display owns.
static bool levelBitmapOwned = false;

xoError levelBitmapCreate(const Level* level) {
    levelBitmapDestroy();
    if (leveldrawdirectlyontoscreen) {
        levelBitmap = displayDrawTarget;
        levelBitmapOwned = false;
        return XO_OK;
    }
    if (!level || level->width < 1 || level->height < 1) return XO_ERR_GENERIC;
    levelBitmap =
        create_bitmap_ex(xoGetColourDepth(), static_cast<int>(level->width) * 32, static_cast<int>(level->height) * 32);
    levelBitmapOwned = levelBitmap != nullptr;
    return levelBitmap ? XO_OK : XO_ERR_GENERIC;
}

void levelBitmapDestroy() {
    if (levelBitmap && levelBitmapOwned) destroy_bitmap(levelBitmap);
    levelBitmap = nullptr;
    levelBitmapOwned = false;
}

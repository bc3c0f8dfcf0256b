// Pictures: components that show a bitmap.
#pragma once
#include "xogui/xoguicore.h"

// Joins a generic component to the bitmap it shows; the component's derived pointer leads back
// here.
struct xoguiPicture {
    xoguiComponent* base;
    // The bitmap that gets drawn; when the picture owns its copy, this equals ownBitmap.
    BITMAP* bitmap;
    // Non-null only for pictures created with own, and freed with the picture.
    BITMAP* ownBitmap;
};

xoError xoguiPictureCreate(xoguiPicture** out, xoguiInstance* instance, const xoRect* rect, BITMAP* bitmap, int32_t own,
                           int32_t width, int32_t height, const char* tooltip, xoguiDropCallback drop, uint32_t flags);
// An owned copy keeps its size, and the new bitmap's pixels are copied into it.
void xoguiPictureSetBitmap(xoguiPicture* picture, BITMAP* bitmap);
BITMAP* xoguiPictureGetBitmap(const xoguiPicture* picture);
xoguiPicture* xoguiPictureFromComponent(xoguiComponent* component);
void xoguiListAddPicture(xoguiList* list, xoguiPicture* picture);
xoError xoguiPictureSendMessage(xoguiPicture* picture, uint32_t bits);

// Texts cut to fit a box: at most a number of wrapped lines, the last one
// ending in "..." when something had to go.
#pragma once
#include <allegro.h>

#include <cstdint>
#include <string>

// The text as wrapped at `width` by xoDrawWrappedText, cut after `maxLines`
// lines (at least 1); a cut text's last line ends in "..." and still fits
// the width. *cut tells whether anything was left out.
std::string xoguiFitWrappedText(const char* text, const FONT* f, int32_t width, int32_t maxLines, bool* cut);

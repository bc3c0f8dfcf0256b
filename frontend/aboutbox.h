// The about box: what this build is and what it runs on.
#pragma once
#include <cstdint>

constexpr int32_t ABOUT_TEXT_SIZE = 16384;

// The about text into buffer; what does not fit is cut. Returns buffer.
char* aboutBuildText(char* buffer, int32_t size);
void aboutShow();

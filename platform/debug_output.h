// Messages for a developer watching the program; they go to standard error.
#pragma once

void platformOutputDebugString(const char* text);

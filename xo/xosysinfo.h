// Texts about the build and the running operating system.
#pragma once
#include <cstdint>

// A four-character driver id as text, most significant byte first;
// "auto" when that byte is 0. buf holds at least 5 characters.
char* xoIdToString(char* buf, uint32_t id);
const char* xoGetBuildType();
char* xoGetBuildSuffix(char* buf);
// The name of Allegro's os_type.
const char* xoGetOSTypeString();
// -1 on Windows Vista and later, else 0.
int32_t xoIsVistaOrLater();

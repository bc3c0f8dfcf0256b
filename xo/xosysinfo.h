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
// True when bytes is at most half the machine's memory (or the memory cannot
// be told): an allocation larger than that is refused up front, because the
// system may pretend to grant it and end the program later.
bool xoFitsInHalfMemory(unsigned long long bytes);

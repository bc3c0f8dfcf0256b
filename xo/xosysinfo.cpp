// Texts about the build and the running system.
#include "xo/xosysinfo.h"

#include <unistd.h>

#include <allegro.h>

// A zero top byte gives "auto" whatever the other bytes hold; otherwise each byte from the top
// becomes one character, so AL_ID('T','U','X',' ') gives "TUX ".
char* xoIdToString(char* buf, uint32_t id) {
    if ((id >> 24) == 0) {
        buf[0] = 'a';
        buf[1] = 'u';
        buf[2] = 't';
        buf[3] = 'o';
        buf[4] = 0;
        return buf;
    }
    for (int i = 0; i < 4; i++) buf[i] = (char)((id >> (24 - 8 * i)) & 0xFF);
    buf[4] = 0;
    return buf;
}

const char* xoGetBuildType() { return "Static-build"; }

char* xoGetBuildSuffix(char* buf) {
    // Writes only the terminator, so the suffix is empty.
    buf[0] = 0;
    return buf;
}

struct OsName {
    uint32_t id;
    const char* name;
};

// Searched in order; the entry with id 0 matches an os_type of 0.
static const OsName osNames[] = {
    {0, "unknown, or regular MSDOS"},
    {AL_ID('W', 'I', 'N', '3'), "Windows 3.1 or earlier"},
    {AL_ID('W', '9', '5', ' '), "Windows 95"},
    {AL_ID('W', '9', '8', ' '), "Windows 98"},
    {AL_ID('W', 'M', 'E', ' '), "Windows ME"},
    {AL_ID('W', 'N', 'T', ' '), "Windows NT"},
    {AL_ID('W', '2', 'K', ' '), "Windows 2000"},
    {AL_ID('W', 'X', 'P', ' '), "Windows XP"},
    {AL_ID('W', '2', 'K', '3'), "Windows 2003"},
    {AL_ID('W', 'V', 'S', 'T'), "Windows Vista (or above)"},
    {AL_ID('O', 'S', '2', ' '), "OS/2"},
    {AL_ID('W', 'A', 'R', 'P'), "OS/2 Warp 3"},
    {AL_ID('D', 'E', 'M', 'U'), "Linux DOSEMU"},
    {AL_ID('O', 'D', 'O', 'S'), "Caldera OpenDOS"},
    {AL_ID('T', 'U', 'X', ' '), "Linux"},
    {AL_ID('F', 'B', 'S', 'D'), "FreeBSD"},
    {AL_ID('N', 'B', 'S', 'D'), "NetBSD"},
    {AL_ID('I', 'R', 'I', 'X'), "IRIX"},
    {AL_ID('D', 'A', 'R', 'W'), "Darwin"},
    {AL_ID('S', 'U', 'N', ' '), "SunOS/Solaris"},
    {AL_ID('Q', 'N', 'X', ' '), "QNX"},
    {AL_ID('U', 'N', 'I', 'X'), "Unknown Unix variant"},
    {AL_ID('B', 'E', 'O', 'S'), "BeOS"},
    {AL_ID('M', 'A', 'C', ' '), "MacOS"},
    {AL_ID('M', 'A', 'C', 'X'), "MacOS X"},
};

const char* xoGetOSTypeString() {
    for (const OsName& o : osNames)
        if ((uint32_t)os_type == o.id) return o.name;
    // Reached when os_type matches no entry.
    return "OS type needs to be added to xoGetOSTypeString()";
}

int32_t xoIsVistaOrLater() {
    uint32_t t = (uint32_t)os_type;
    // Only these two ids give -1.
    return (t == AL_ID('W', 'V', 'S', 'T') || t == AL_ID('W', 'I', 'N', '7')) ? -1 : 0;
}

bool xoFitsInHalfMemory(unsigned long long bytes) {
    long pages = sysconf(_SC_PHYS_PAGES), pageSize = sysconf(_SC_PAGESIZE);
    // When sysconf cannot report the page count or page size, the allocation is allowed rather
    // than refused.
    if (pages <= 0 || pageSize <= 0) return true;
    // Multiplied as unsigned long long so that the product of the two longs does not wrap.
    const unsigned long long memory =
        static_cast<unsigned long long>(pages) * static_cast<unsigned long long>(pageSize);
    // With 2,000,000 pages of 4096 bytes, memory is 8,192,000,000 bytes and the limit is
    // 4,096,000,000.
    return bytes <= memory / 2;
}

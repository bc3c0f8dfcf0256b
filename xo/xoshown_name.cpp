// A file name as a box or a log line shows it, on one line.
#include "xo/xoshown_name.h"

#include <cstdio>
#include <string>

const char* xoShownName(const char* name) {
    static std::string shown[4];
    static int next = 0;
    std::string& out = shown[next];
    next = (next + 1) % 4;
    out.clear();
    for (const char* p = name ? name : ""; *p; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c == '\n') out += "\\n";
        else if (c == '\r') out += "\\r";
        else if (c == '\t') out += "\\t";
        else if (c < 0x20 || c == 0x7F) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out.c_str();
}

// pkini SETTINGS.DEF OUT.INI
//
// Writes the settings file the game folder ships: every key at its built-in
// value, written by the game's own settings table. A comment of the table
// on a key's line, or on the lines just above it, goes above the key as a
// "#" line; the table's file header and section banners stay behind. A
// key's guard is told in words after the first part of its comment. The
// file is written whole or not at all; when it cannot be, pkini says why
// and fails.
#include <allegro.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "shell/settings.h"
#include "xo/xofile.h"
#include "xo/xofile_safe.h"

namespace {

std::string trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return std::string();
    size_t b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

// The key a table line writes first: its second argument, or the first
// key of a family of slots.
std::string keyOf(const std::string& line) {
    if (line.compare(0, 23, "PK_SETTING_SOUNDEFFECTS") == 0) return "soundeffect000settings";
    if (line.compare(0, 17, "PK_SETTING_TUNES(") == 0) return "tune000settings";
    size_t comma = line.find(',');
    if (comma == std::string::npos) return std::string();
    size_t end = line.find_first_of(",)", comma + 1);
    return end == std::string::npos ? std::string() : trim(line.substr(comma + 1, end - comma - 1));
}

// Comment lines of the table by the key they stand with; false when the
// table cannot be read.
bool commentsOf(const std::string& defPath, std::map<std::string, std::vector<std::string>>* out) {
    std::ifstream in(defPath);
    if (!in) return false;
    std::vector<std::string> pending;
    bool atTop = true;  // the file's own header comes first
    for (std::string raw; std::getline(in, raw);) {
        std::string line = trim(raw);
        if (line.compare(0, 2, "//") == 0) {
            std::string text = trim(line.substr(2));
            if (!atTop && text.compare(0, 4, "----") != 0) pending.push_back(text);
            continue;
        }
        atTop = false;
        if (line.compare(0, 11, "PK_SETTING_") != 0) {
            pending.clear();
            continue;
        }
        std::string key = keyOf(line);
        size_t trailing = line.find("//");
        if (trailing != std::string::npos) pending.push_back(trim(line.substr(trailing + 2)));
        if (!key.empty() && !pending.empty()) (*out)[key] = pending;
        pending.clear();
    }
    return !in.bad();
}

std::string number(int64_t v, int32_t kind) {
    char text[40];
    // 16.16 fixed point as a fraction, "1.0" for 0x10000.
    if (kind == SETTING_HEX && v % 0x10000 == 0) std::snprintf(text, sizeof text, "%lld.0", (long long)(v / 0x10000));
    else if (kind == SETTING_HEX) std::snprintf(text, sizeof text, "%g", static_cast<double>(v) / 0x10000);
    else std::snprintf(text, sizeof text, "%lld", static_cast<long long>(v));
    return text;
}

// The smallest value the key's kind holds.
int64_t kindLeast(int32_t kind) {
    return kind == SETTING_INT || kind == SETTING_HEX || kind == SETTING_COORD ? INT32_MIN : 0;
}

// What settingsValidate does with the key, in words; empty for nothing.
std::string guardText(const SettingEntry& e) {
    const SettingGuard& g = e.guard;
    // A slot's two guards are told in its own comment.
    if (e.kind == SETTING_SOUNDEFFECTS) return std::string();
    if (g.mode == SETTING_GUARD_FILE_EXTENSION)
        return std::string("no \"/\" or \"..\", not ending in \"pksave\", else \"") + e.defText + "\"";
    if (g.mode != SETTING_GUARD_RANGE && g.mode != SETTING_GUARD_RANGE_ELSE && g.mode != SETTING_GUARD_CLAMP)
        return std::string();
    const bool several = e.kind == SETTING_COORD || e.kind == SETTING_ANIMPAIR || e.kind == SETTING_UNSIGNEDLIST;
    std::string text = number(g.lo, e.kind);
    if (g.hi >= INT32_MAX) text += " or more";
    else text += (g.lo < 0 ? " to " : "-") + number(g.hi, e.kind);
    if (several) text += " each";
    if (g.mode == SETTING_GUARD_RANGE_ELSE) return text + ", else " + number(g.fallback, e.kind);
    if (g.mode == SETTING_GUARD_RANGE) {
        const bool single =
            e.kind == SETTING_INT || e.kind == SETTING_UNSIGNED || e.kind == SETTING_BYTE || e.kind == SETTING_WORD;
        return text + ", else " + (single ? number(e.def0, e.kind) : std::string("built-in"));
    }
    // Clamped: the ends that a value of the kind can pass.
    const int64_t most = e.kind == SETTING_BYTE ? 0xFF : e.kind == SETTING_WORD ? 0xFFFF : INT32_MAX;
    if (g.lo > kindLeast(e.kind))
        text += g.lo == 1 && kindLeast(e.kind) == 0 ? ", 0 is 1" : ", below is " + number(g.lo, e.kind);
    if (g.hi < most) text += ", above is " + number(g.hi, e.kind);
    return text;
}

// The comment with the guard's words after its first part.
std::vector<std::string> withGuard(std::vector<std::string> lines, const std::string& guard) {
    if (guard.empty() || lines.empty()) return lines;
    std::string& last = lines.back();
    size_t semi = last.find("; ");
    if (semi == std::string::npos) last += "; " + guard;
    else last.insert(semi, "; " + guard);
    return lines;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: pkini SETTINGS.DEF OUT.INI\n");
        return 2;
    }
    // A limit on file sizes fails the write, which says so, instead of
    // ending the program half way.
    std::signal(SIGXFSZ, SIG_IGN);
    if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0) {
        std::fprintf(stderr, "pkini: the library cannot be started\n");
        return 1;
    }
    xoInitErrors();
    xoIoRegisterErrors();
    const char* out = argv[2];
    std::map<std::string, std::vector<std::string>> comments;
    if (!commentsOf(argv[1], &comments)) {
        std::fprintf(stderr, "pkini: the settings table %s cannot be read\n", argv[1]);
        return 1;
    }
    int32_t count = 0;
    const SettingEntry* entries = settingsEntries(&count);
    for (int32_t i = 0; i < count; ++i) {
        auto c = comments.find(entries[i].key);
        if (c != comments.end()) c->second = withGuard(c->second, guardText(entries[i]));
    }
    settingsRestoreDefaults();
    std::string plain;
    xoError r = settingsFileText(nullptr, &plain);
    if (r >= 0) {
        std::istringstream in(plain);
        std::ostringstream text;
        text << "# The settings of Pocklets, every one at its built-in value. Change a value\n"
                "# and start the game again; remove a line to have its built-in value.\n";
        for (std::string line; std::getline(in, line);) {
            size_t eq = line.find(" = ");
            if (eq != std::string::npos) {
                auto c = comments.find(trim(line.substr(0, eq)));
                if (c != comments.end())
                    for (const std::string& t : c->second) text << "# " << t << "\n";
            }
            text << line << "\n";
        }
        const std::string whole = text.str();
        r = xoWriteBytesSafely(out, whole.data(), whole.size());
    }
    if (r < 0) {
        std::fprintf(stderr, "pkini: %s was not written (any old file is left as it was): %s\n", out,
                     xoGetErrorString(r));
        return 1;
    }
    return 0;
}
END_OF_MAIN()

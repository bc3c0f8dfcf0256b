// pkini SETTINGS.DEF OUT.INI
//
// Writes the settings file the game folder ships: every key at its built-in
// value, written by the game's own settings table. A comment of the table
// on a key's line, or on the lines just above it, goes above the key as a
// "#" line; the table's file header and section banners stay behind.
#include <allegro.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "shell/settings.h"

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

// Comment lines of the table by the key they stand with.
std::map<std::string, std::vector<std::string>> commentsOf(const std::string& defPath) {
    std::map<std::string, std::vector<std::string>> out;
    std::ifstream in(defPath);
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
        if (!key.empty() && !pending.empty()) out[key] = pending;
        pending.clear();
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: pkini SETTINGS.DEF OUT.INI\n");
        return 2;
    }
    if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0) return 1;
    const std::string out = argv[2];
    const std::string plain = out + ".plain";
    std::remove(plain.c_str());
    settingsRestoreDefaults();
    if (settingsSaveFile(plain.c_str()) < 0) return 1;
    override_config_file(nullptr);

    std::map<std::string, std::vector<std::string>> comments = commentsOf(argv[1]);
    std::ifstream in(plain);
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
    std::remove(plain.c_str());
    std::ofstream f(out);
    f << text.str();
    f.close();
    return f ? 0 : 1;
}
END_OF_MAIN()

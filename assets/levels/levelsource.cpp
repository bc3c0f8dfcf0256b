#include "assets/levels/levelsource.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "level/tilekind.h"
#include "level/tiles.h"
#include "xo/xoutil.h"

namespace {

struct Parser {
    std::string path;
    int32_t line = 0;
    std::string error;

    bool fail(const std::string& what) {
        error = path + ":" + std::to_string(line) + ": " + what;
        return false;
    }
};

std::string trim(const std::string& s) {
    size_t a = 0, b = s.size();
    while (a < b && std::isspace(static_cast<unsigned char>(s[a]))) ++a;
    while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1]))) --b;
    return s.substr(a, b - a);
}

// "\n" in a text value is a line break.
std::string unescape(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 1 < s.size() && s[i + 1] == 'n') {
            out += '\n';
            ++i;
        } else {
            out += s[i];
        }
    }
    return out;
}

bool setText(char** field, const std::string& value) {
    std::free(*field);
    *field = static_cast<char*>(std::malloc(value.size() + 1));
    if (!*field) return false;
    std::memcpy(*field, value.c_str(), value.size() + 1);
    return true;
}

bool parseInts(const std::string& value, std::vector<long long>* out) {
    std::istringstream in(value);
    std::string word;
    while (in >> word) {
        char* end = nullptr;
        long long v = std::strtoll(word.c_str(), &end, 10);
        if (!end || *end) return false;
        out->push_back(v);
    }
    return !out->empty();
}

Direction directionByName(const std::string& name) {
    static const char* const names[8] = {"UL", "UR", "DL", "DR", "L", "R", "U", "D"};
    for (int32_t d = 0; d < 8; ++d)
        if (name == names[d]) return d;
    return DIR_NONE;
}

// "pipe:L-R", a named kind or a number.
bool parseKind(const std::string& text, TileKind* kind) {
    static const std::map<std::string, TileKind> named = {
        {"tap", TILE_POCKLET_TAP}, {"ducktap", TILE_DUCK_EGG_TAP}, {"exit", TILE_EXIT},
        {"deadend", TILE_DEAD_END}, {"splitter", TILE_SPLITTER}, {"empty", TILE_EMPTY}};
    auto it = named.find(text);
    if (it != named.end()) {
        *kind = it->second;
        return true;
    }
    if (text.compare(0, 5, "pipe:") == 0) {
        DirectionMask mask = 0;
        std::string rest = text.substr(5);
        size_t dash = rest.find('-');
        if (dash == std::string::npos) return false;
        Direction a = directionByName(rest.substr(0, dash));
        Direction b = directionByName(rest.substr(dash + 1));
        if (a == DIR_NONE || b == DIR_NONE || a == b) return false;
        mask = static_cast<DirectionMask>((1u << a) | (1u << b));
        *kind = tileFindPipeByExits(mask);
        return *kind != TILE_KIND_NONE;
    }
    char* end = nullptr;
    long v = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end || v < 0 || v >= TILE_PLACEABLE_COUNT || v == TILE_UNUSED) return false;
    *kind = static_cast<TileKind>(v);
    return true;
}

// Layers "kind[.type]" joined by '+', then an optional "/obstacle".
bool parseSquare(Parser& p, const std::string& code, Square* square) {
    squareClear(square);
    std::string layers = code;
    size_t slash = code.find('/');
    if (slash != std::string::npos) {
        layers = trim(code.substr(0, slash));
        char* end = nullptr;
        std::string ob = trim(code.substr(slash + 1));
        long v = std::strtol(ob.c_str(), &end, 10);
        if (ob.empty() || *end || v < 1 || v > OBSTACLE_LAST) return p.fail("bad obstacle '" + ob + "'");
        square->obstacle = static_cast<Obstacle>(v);
    }
    std::istringstream in(layers);
    std::string part;
    int32_t n = 0;
    while (std::getline(in, part, '+')) {
        part = trim(part);
        if (part.empty()) continue;
        if (n == SQUARE_LAYER_COUNT) return p.fail("more than four layers in '" + code + "'");
        std::string kindText = part;
        int32_t type = 0;
        size_t dot = part.find('.');
        if (dot != std::string::npos) {
            kindText = part.substr(0, dot);
            type = std::atoi(part.c_str() + dot + 1);
        }
        TileKind kind;
        if (!parseKind(kindText, &kind)) return p.fail("unknown kind '" + kindText + "'");
        if (type < 0 || type >= tileKindStateCount(kind)) return p.fail("bad tile-type in '" + part + "'");
        if (kind == TILE_EMPTY) continue;
        squareLayerSetKind(&square->layers[n], kind);
        square->layers[n].tileType = type;
        ++n;
    }
    if (square->obstacle && !squareObstacleFitsTop(square, square->obstacle))
        return p.fail("obstacle does not fit its square in '" + code + "'");
    return true;
}

bool setParam(Parser& p, Level* level, LevelSourceLevel* info, const std::string& key, const std::string& value) {
    static const std::map<std::string, uint16_t Level::*> params = {
        {"pocklets", &Level::pockletsAtStart},   {"target", &Level::pockletTarget},
        {"releasedelay", &Level::releaseDelay},  {"constipation", &Level::duckConstipation},
        {"time", &Level::timeLimit},             {"speed", &Level::speed},
        {"incubatoreggs", &Level::maxIncubatorEggs}, {"hatch", &Level::hatchTime},
        {"lay", &Level::layTime},                {"superlay", &Level::superfowlLayTime}};
    static const std::map<std::string, char* Level::*> texts = {
        {"name", &Level::name},         {"author", &Level::author},
        {"password", &Level::password}, {"text", &Level::text},
        {"finished", &Level::finishedMessage}};
    auto t = texts.find(key);
    if (t != texts.end()) {
        if (!setText(&(level->*(t->second)), unescape(value))) return p.fail("out of memory");
        return true;
    }
    if (key == "playsitself") {
        info->playsItself = value == "yes";
        return true;
    }
    std::vector<long long> v;
    if (!parseInts(value, &v)) return p.fail("'" + key + "' needs numbers");
    auto q = params.find(key);
    if (q != params.end()) {
        if (v.size() != 1 || v[0] < 0 || v[0] > 0xffff) return p.fail("bad value of '" + key + "'");
        level->*(q->second) = static_cast<uint16_t>(v[0]);
    } else if (key == "keys") {
        if (v.size() != LEVEL_KEY_COLOURS) return p.fail("'keys' needs four numbers");
        for (int32_t i = 0; i < LEVEL_KEY_COLOURS; ++i) level->keys[i] = static_cast<int32_t>(v[i]);
    } else if (key == "tune") {
        if (v.size() != 1 || v[0] < 0 || v[0] > 254) return p.fail("bad tune");
        level->tune = static_cast<uint8_t>(v[0]);
    } else if (key == "pool") {
        if (v.size() != 1 || v[0] < 256 || v[0] > 20000000) return p.fail("bad pool size");
        level->spritePoolSize = static_cast<int32_t>(v[0]);
    } else if (key == "view") {
        if (v.size() != 2) return p.fail("'view' needs two numbers");
        level->startViewX = static_cast<int32_t>(v[0]);
        level->startViewY = static_cast<int32_t>(v[1]);
    } else {
        return p.fail("unknown key '" + key + "'");
    }
    return true;
}

bool setGroupText(Parser& p, LevelGroup* group, const std::string& key, const std::string& value) {
    static const std::map<std::string, char* LevelGroup::*> texts = {
        {"name", &LevelGroup::name},         {"author", &LevelGroup::author},
        {"text", &LevelGroup::text},         {"password", &LevelGroup::password},
        {"finished", &LevelGroup::finishedMessage}};
    auto t = texts.find(key);
    if (t == texts.end()) return p.fail("unknown group key '" + key + "'");
    if (!setText(&(group->*(t->second)), unescape(value))) return p.fail("out of memory");
    return true;
}

bool buildGrid(Parser& p, Level* level, const std::vector<std::string>& map,
               const std::map<char, std::string>& legend) {
    if (map.empty()) return p.fail("level without a map");
    size_t width = map[0].size();
    if (width < 3 || width > LEVEL_MAX_SIDE || map.size() < 3 || map.size() > LEVEL_MAX_SIDE)
        return p.fail("a map is 3 to 128 squares on each side");
    for (const std::string& row : map)
        if (row.size() != width) return p.fail("map rows differ in length");
    gridFree(&level->rows);
    level->width = static_cast<uint32_t>(width);
    level->height = static_cast<uint32_t>(map.size());
    if (gridAlloc(&level->rows, level->width, level->height) < 0) return p.fail("out of memory");
    gridClearRect(level->rows, 0, 0, static_cast<int32_t>(level->width), static_cast<int32_t>(level->height));
    for (size_t r = 0; r < map.size(); ++r)
        for (size_t c = 0; c < width; ++c) {
            char code = map[r][c];
            Square* square = &level->rows[r][c];
            if (code == '.') continue;
            auto it = legend.find(code);
            if (it == legend.end()) return p.fail(std::string("code '") + code + "' not in the legend");
            if (!parseSquare(p, it->second, square)) return false;
        }
    return true;
}

}  // namespace

bool levelSourceParse(const std::string& path, LevelGroup** out, LevelSource* source, std::string* error) {
    Parser p;
    p.path = path;
    *out = nullptr;
    std::ifstream in(path);
    if (!in) {
        *error = path + ": cannot be read";
        return false;
    }
    LevelGroup* group = nullptr;
    if (groupCreate(&group) < 0 || groupDefaultTexts(group) < 0) {
        *error = "out of memory";
        return false;
    }
    group->groupWord = 1;
    group->extraLength = 0;

    enum { NONE, GROUP, LEVEL, LEGEND, MAP, SOLUTION } section = NONE;
    Level* level = nullptr;
    LevelSourceLevel info;
    std::map<char, std::string> legend;
    std::vector<std::string> map;
    bool ok = true;

    auto finishLevel = [&]() -> bool {
        if (!level) return true;
        if (!buildGrid(p, level, map, legend)) return false;
        groupAppendLevel(group, level);
        source->levels.push_back(info);
        level = nullptr;
        return true;
    };

    std::string raw;
    while (ok && std::getline(in, raw)) {
        ++p.line;
        std::string text = section == MAP ? raw : trim(raw);
        if (section != MAP && (text.empty() || text[0] == '#')) continue;
        if (section == MAP) {
            std::string t = trim(raw);
            if (t.empty()) continue;
            if (t != "solution" && t != "end") {
                map.push_back(t);
                continue;
            }
            text = t;
        }
        if (text == "group") {
            section = GROUP;
        } else if (text == "level") {
            if (!(ok = finishLevel())) break;
            if (levelCreate(&level) < 0 || levelInitDefaults(level) < 0) {
                ok = p.fail("out of memory");
                break;
            }
            info = LevelSourceLevel();
            info.line = p.line;
            legend.clear();
            map.clear();
            section = LEVEL;
        } else if (text == "legend" && level) {
            section = LEGEND;
        } else if (text == "map" && level) {
            section = MAP;
        } else if (text == "solution" && level) {
            section = SOLUTION;
        } else if (text == "end" && level) {
            ok = finishLevel();
            section = NONE;
        } else if (section == LEGEND) {
            if (text.size() < 3 || text[1] != ' ' || text.find('=') == std::string::npos) {
                ok = p.fail("legend lines read 'C = layers/obstacle'");
                break;
            }
            legend[text[0]] = trim(text.substr(text.find('=') + 1));
        } else if (section == SOLUTION) {
            char* end = nullptr;
            long long step = std::strtoll(text.c_str(), &end, 10);
            if (end == text.c_str() || step < 0) {
                ok = p.fail("a solution line starts with its step");
                break;
            }
            info.solution.push_back({step, text});
        } else if (section == GROUP || section == LEVEL) {
            size_t colon = text.find(':');
            if (colon == std::string::npos) {
                ok = p.fail("expected 'key: value'");
                break;
            }
            std::string key = trim(text.substr(0, colon));
            std::string value = trim(text.substr(colon + 1));
            ok = section == GROUP ? setGroupText(p, group, key, value) : setParam(p, level, &info, key, value);
        } else {
            ok = p.fail("unexpected '" + text + "'");
        }
    }
    if (ok) ok = finishLevel();
    if (level) levelFree(level);
    if (ok && !groupFirstLevel(group)) ok = p.fail("a group needs levels");
    if (!ok) {
        *error = p.error;
        groupFree(group);
        return false;
    }
    group->current = groupFirstLevel(group);
    *out = group;
    return true;
}

bool levelSourceCheck(LevelGroup* group, const std::string& path, std::string* error) {
    std::set<std::string> seen;
    int32_t index = 0;
    for (Level* level = groupFirstLevel(group); level; level = groupNextLevel(group, level), ++index) {
        std::string where = path + ": level " + std::to_string(index + 1) + " (" + level->name + ")";
        if (!levelIsComplete(level)) {
            *error = where + " is not complete";
            return false;
        }
        std::string pw = level->password ? level->password : "";
        if (index > 0 && pw.empty()) {
            *error = where + " has no password";
            return false;
        }
        if (pw.size() > 38) {
            *error = where + ": password longer than 38 characters";
            return false;
        }
        for (char& ch : pw) {
            if (static_cast<unsigned char>(ch) > 127) {
                *error = where + ": password not ASCII";
                return false;
            }
            ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        }
        if (!pw.empty() && !seen.insert(pw).second) {
            *error = where + ": password used twice";
            return false;
        }
    }
    return true;
}

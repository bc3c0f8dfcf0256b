// Parsing the text form of a level group, and the names its messages give kinds and obstacles.
#include "assets/levels/levelsource.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "level/leveledit.h"
#include "level/levelwindow.h"
#include "level/tilekind.h"
#include "level/tiles.h"
#include "xo/xoutil.h"

namespace {

// Holds the reading position and error of one parse. view keeps a level's view values until its
// map has been read.
struct Parser {
    std::string path;
    int32_t line = 0;
    int32_t viewLine = 0;  // the current level's 'view' line, 0 when none
    long long view[2] = {0, 0};
    std::string error;

    // Records "path:line: what" with the line being read now, and returns false so callers can
    // write return p.fail(...).
    bool fail(const std::string& what) {
        error = path + ":" + std::to_string(line) + ": " + what;
        return false;
    }
};

std::string trim(const std::string& s) {
    // Each char is cast to unsigned char before isspace, whose behaviour is undefined for negative
    // values.
    size_t a = 0, b = s.size();
    while (a < b && std::isspace(static_cast<unsigned char>(s[a]))) ++a;
    while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1]))) --b;
    return s.substr(a, b - a);
}

// "\n" in a text value is a line break.
std::string unescape(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        // Only a backslash followed by n is rewritten. Any other backslash, including a trailing
        // one, is kept. Example: a\nb becomes a, a line break, then b.
        if (s[i] == '\\' && i + 1 < s.size() && s[i + 1] == 'n') {
            out += '\n';
            ++i;
        } else {
            out += s[i];
        }
    }
    return out;
}

bool setText(char** field, const std::string& value) { return xoStrReplace(field, value.c_str()) >= 0; }

bool parseInts(const std::string& value, std::vector<long long>* out) {
    std::istringstream in(value);
    std::string word;
    while (in >> word) {
        char* end = nullptr;
        long long v = std::strtoll(word.c_str(), &end, 10);
        // A word with anything after its digits, such as 12x, fails the whole value. An empty
        // value fails too, since nothing was pushed.
        if (!end || *end) return false;
        out->push_back(v);
    }
    return !out->empty();
}

Direction directionByName(const std::string& name) {
    // Index d is the direction's bit in an exit mask, in the same order as DIRECTION_NAMES below.
    static const char* const names[8] = {"UL", "UR", "DL", "DR", "L", "R", "U", "D"};
    for (int32_t d = 0; d < 8; ++d)
        if (name == names[d]) return d;
    return DIR_NONE;
}

// "pipe:L-R", a named kind or a number.
bool parseKind(const std::string& text, TileKind* kind) {
    static const std::map<std::string, TileKind> named = {{"tap", TILE_POCKLET_TAP},   {"ducktap", TILE_DUCK_EGG_TAP},
                                                          {"exit", TILE_EXIT},         {"deadend", TILE_DEAD_END},
                                                          {"splitter", TILE_SPLITTER}, {"empty", TILE_EMPTY}};
    auto it = named.find(text);
    if (it != named.end()) {
        *kind = it->second;
        return true;
    }
    // Two distinct directions make a two-bit mask, and the pipe with exactly those exits is looked
    // up. Example: pipe:L-R sets bits 4 and 5. The order of the two names does not matter.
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
    // The empty check is needed because strtol converts nothing from an empty string and leaves
    // end at the terminator, which would otherwise pass as kind 0.
    if (text.empty() || *end || v < 0 || v >= TILE_PLACEABLE_COUNT || v == TILE_UNUSED) return false;
    *kind = static_cast<TileKind>(v);
    return true;
}

// One layer as read from the legend: the tile kind and its tile-type.
struct ParsedLayer {
    TileKind kind;
    int32_t type;
};

// Layers in legend order, plus the obstacle, which is OBSTACLE_NONE when there is none.
struct ParsedSquare {
    std::vector<ParsedLayer> layers;
    Obstacle obstacle = OBSTACLE_NONE;
};

// Layers "kind[.type]" joined by '+', then an optional "/obstacle".
bool parseSquare(Parser& p, const std::string& code, ParsedSquare* square) {
    *square = ParsedSquare();
    std::string layers = code;
    size_t slash = code.find('/');
    if (slash != std::string::npos) {
        layers = trim(code.substr(0, slash));
        char* end = nullptr;
        std::string ob = trim(code.substr(slash + 1));
        long v = std::strtol(ob.c_str(), &end, 10);
        // The round trip through Obstacle rejects numbers the type cannot hold, and the family
        // check rejects codes that belong to no obstacle family.
        if (ob.empty() || *end || v != static_cast<Obstacle>(v) ||
            obstacleFamily(static_cast<Obstacle>(v)) == OBSTACLE_FAMILY_NONE)
            return p.fail("bad obstacle '" + ob + "'");
        square->obstacle = static_cast<Obstacle>(v);
    }
    std::istringstream in(layers);
    std::string part;
    // Example: pipe:L-R.1+pipe:U-D gives two layers, the first of tile-type 1 and the second of
    // type 0. Empty parts from a doubled '+' are skipped.
    while (std::getline(in, part, '+')) {
        part = trim(part);
        if (part.empty()) continue;
        std::string kindText = part;
        int32_t type = 0;
        size_t dot = part.find('.');
        if (dot != std::string::npos) {
            kindText = part.substr(0, dot);
            // Only the first dot splits the kind from the type. atoi reads the leading digits and
            // gives 0 when there are none.
            type = std::atoi(part.c_str() + dot + 1);
        }
        TileKind kind;
        if (!parseKind(kindText, &kind)) return p.fail("unknown kind '" + kindText + "'");
        // The type must be below the kind's state count, so a kind with a single state only takes
        // type 0.
        if (type < 0 || type >= tileKindStateCount(kind)) return p.fail("bad tile-type in '" + part + "'");
        // An empty layer is checked but never stored, so it does not count toward the layer limit.
        if (kind == TILE_EMPTY) continue;
        if (square->layers.size() == SQUARE_LAYER_COUNT) return p.fail("more than four layers in '" + code + "'");
        square->layers.push_back({kind, type});
    }
    return true;
}

// Bit d of an exit mask prints as DIRECTION_NAMES[d], matching directionByName.
const char* const DIRECTION_NAMES[8] = {"UL", "UR", "DL", "DR", "L", "R", "U", "D"};

std::string exitsText(TileKind kind) {
    std::string out;
    for (int32_t d = 0; d < 8; ++d)
        if (tileDefs[kind].exitMask & (1u << d)) out += (out.empty() ? "" : "-") + std::string(DIRECTION_NAMES[d]);
    return out;
}

// The placement rule a layer breaks in its square, empty when none: the
// editor's rules of edges, spacewarp sets and what may share a square.
std::string placementFault(const Level* level, int32_t column, int32_t row, const ParsedLayer& layer) {
    const Square* square = &level->rows[row][column];
    const TileKind kind = layer.kind;
    const std::string name = levelSourceKindName(kind);
    // The checks run in this order: edges, then spacewarp set size, then what the square already
    // holds. The first rule broken is the one reported.
    if (!levelKindFitsEdges(level->width, level->height, column, row, kind)) {
        if (kind == TILE_POCKLET_TAP) return "a pocklet tap stands only in the first column";
        if (kind == TILE_DUCK_EGG_TAP) return "a ducks'-eggs tap stands only in the first row";
        // An exit that does stand in the last column but still fails the edge test falls through
        // to the general message below.
        if (kind == TILE_EXIT && column != static_cast<int32_t>(level->width) - 1)
            return "an exit stands only in the last column";
        return name + " has an exit that points off the level";
    }
    // A refusal here is reported as a full spacewarp set, with layer.type as the set number.
    if (!levelCanPlaceKindAt(level, column, row, kind, layer.type))
        return "a third spacewarp of set " + std::to_string(layer.type) + ": a set has at most two";
    if (!squareCanTakeKind(square, kind)) {
        // The message is built from the lowest non-empty layer the square holds. It tells of the
        // same kind twice, a non-pipe on either side, or else a clash of exits.
        for (int32_t i = 0; i < SQUARE_LAYER_COUNT; ++i) {
            TileKind held = squareKindAt(square, i);
            if (held == TILE_EMPTY) continue;
            if (held == kind) return name + " twice in one square";
            if (tileKindIsNonPipe(held) || tileKindIsNonPipe(kind))
                return name + " cannot share a square with " + levelSourceKindName(held) +
                       ": only plain pipes share squares";
            return name + " shares an exit with " + levelSourceKindName(held) + " in one square";
        }
    }
    return "";
}

bool buildGrid(Parser& p, Level* level, int32_t levelNumber, const std::vector<std::string>& map,
               const std::vector<int32_t>& mapLines, const std::map<char, std::string>& legend) {
    if (map.empty()) return p.fail("level without a map");
    size_t width = map[0].size();
    // The width comes from the first row, and every other row must match it. Both sides run from 3
    // to LEVEL_MAX_SIDE.
    if (width < 3 || width > LEVEL_MAX_SIDE || map.size() < 3 || map.size() > LEVEL_MAX_SIDE)
        return p.fail("a map is 3 to 128 squares on each side");
    for (const std::string& row : map)
        if (row.size() != width) return p.fail("map rows differ in length");
    // Any earlier grid is freed and the new one cleared, so squares coded '.' stay empty.
    gridFree(&level->rows);
    level->width = static_cast<uint32_t>(width);
    level->height = static_cast<uint32_t>(map.size());
    if (gridAlloc(&level->rows, level->width, level->height) < 0) return p.fail("out of memory");
    gridClearRect(level->rows, 0, 0, static_cast<int32_t>(level->width), static_cast<int32_t>(level->height));
    SquareGrid grid = levelGrid(level);
    for (size_t r = 0; r < map.size(); ++r)
        for (size_t c = 0; c < width; ++c) {
            char code = map[r][c];
            if (code == '.') continue;
            // Errors from here on carry the file line of this map row.
            p.line = mapLines[r];
            auto it = legend.find(code);
            if (it == legend.end()) return p.fail(std::string("code '") + code + "' not in the legend");
            ParsedSquare parsed;
            if (!parseSquare(p, it->second, &parsed)) return false;
            const std::string where = "level " + std::to_string(levelNumber) + " (" + (level->name ? level->name : "") +
                                      "), square (" + std::to_string(c) + "," + std::to_string(r) + "): ";
            int32_t column = static_cast<int32_t>(c), row = static_cast<int32_t>(r);
            for (const ParsedLayer& layer : parsed.layers) {
                // Each layer is checked against the layers already stored in this square. So the
                // order in the legend decides which layer a fault is reported for.
                std::string fault = placementFault(level, column, row, layer);
                if (!fault.empty()) return p.fail(where + fault);
                // The layer goes into whichever layer slot squareFreeLayer reports for the square.
                gridStoreTile(&grid, column, row, layer.kind, squareFreeLayer(&level->rows[r][c], SQUARE_NO_LAYER),
                              layer.type);
            }
            Square* square = &level->rows[r][c];
            if (parsed.obstacle) {
                // The obstacle is checked against the top layer only after all the square's layers
                // are stored.
                if (!squareObstacleFitsTop(square, parsed.obstacle)) {
                    TileKind top = squareKindAt(square, squareTopLayerIndex(square));
                    return p.fail(where + levelSourceObstacleName(parsed.obstacle) +
                                  (parsed.layers.empty() ? " needs a tile under it"
                                                         : " cannot stand on " + levelSourceKindName(top)));
                }
                square->obstacle = parsed.obstacle;
            }
        }
    return true;
}

}  // namespace

std::string levelSourceKindName(TileKind kind) {
    const TileFamily* f = tileFamilyOf(kind);
    // A kind outside its family's range, or in a family without words, is named only by its
    // number, as "kind N".
    if (!f->words || kind < f->first || kind > f->last) return "kind " + std::to_string(kind);
    std::string name = std::string(f->words) + " " + std::to_string(kind);
    // Families of several kinds add their exits, so a pipe with exits L and R gets " (L-R)"
    // appended. This needs tileDefs, which exitsText reads.
    if (f->first != f->last && tileDefs) name += " (" + exitsText(kind) + ")";
    return name;
}

std::string levelSourceObstacleName(Obstacle obstacle) {
    static const char* const directions[8] = {"up-left", "up-right", "down-left", "down-right",
                                              "left",    "right",    "up",        "down"};
    static const char* const colours[4] = {"green", "red", "blue", "yellow"};
    const ObstacleFamily* f = obstacleFamilyOf(obstacle);
    if (!f->words) return "obstacle " + std::to_string(obstacle);
    std::string what = f->words;
    // Directional families put the direction after their words, and coloured families put the
    // colour before them. The whole is wrapped as "obstacle N (...)".
    if (f->index == OBSTACLE_INDEX_DIRECTION) what += std::string(" ") + directions[obstacleIndex(obstacle)];
    else if (f->index == OBSTACLE_INDEX_COLOUR) what = std::string(colours[obstacleIndex(obstacle)]) + " " + what;
    return "obstacle " + std::to_string(obstacle) + " (" + what + ")";
}

namespace {

// A number key's value must lie in the range the game plays it in.
bool inRange(Parser& p, const std::string& key, long long v, LevelRange r) {
    // Both ends of the range are inclusive.
    if (v >= r.low && v <= r.high) return true;
    return p.fail("'" + key + "' " + std::to_string(v) + " is out of its range " + std::to_string(r.low) + " to " +
                  std::to_string(r.high));
}

// "<group> <n>: <reason>"; the group's name may hold spaces.
bool parseVariation(Parser& p, LevelSourceLevel* info, const std::string& value) {
    const size_t colon = value.find(':');
    const std::string head = trim(value.substr(0, colon));
    // The last space splits the number from the group name. Example: "Easy Ones 12: shorter" gives
    // group "Easy Ones", level 12 and reason "shorter".
    const size_t space = head.find_last_of(' ');
    LevelSourceVariation v;
    v.reason = colon == std::string::npos ? "" : trim(value.substr(colon + 1));
    v.group = space == std::string::npos ? "" : trim(head.substr(0, space));
    const std::string number = space == std::string::npos ? "" : head.substr(space + 1);
    char* end = nullptr;
    const long n = std::strtol(number.c_str(), &end, 10);
    // Without a colon the reason is empty, so the line fails. The level must lie from 1 to 255.
    if (v.group.empty() || number.empty() || *end || n < 1 || n > 255 || v.reason.empty())
        return p.fail("'variation' reads '<group> <level>: <reason>'");
    v.level = static_cast<int32_t>(n);
    info->variations.push_back(v);
    return true;
}

// "(column,row): <reason>"
bool parseSkippable(Parser& p, LevelSourceLevel* info, const std::string& value) {
    const size_t colon = value.find("):");
    LevelSourceSkip k{{-1, -1}, colon == std::string::npos ? "" : trim(value.substr(colon + 2))};
    char tail = 0;
    // Exactly two conversions means nothing follows the closing parenthesis. Example: "(3,4)x):
    // why" passes "(3,4)x)" to sscanf, which fills %c with 'x', returns 3 and fails. Negative
    // coordinates fail as well.
    if (colon == std::string::npos || k.reason.empty() ||
        std::sscanf(value.substr(0, colon + 1).c_str(), "(%d,%d)%c", &k.square.column, &k.square.row, &tail) != 2 ||
        k.square.column < 0 || k.square.row < 0)
        return p.fail("'skippable' reads '(<column>,<row>): <reason>'");
    info->skippable.push_back(k);
    return true;
}

}  // namespace

std::string levelSourceSkipReason(const LevelSourceLevel& level, const PlaySquare& square) {
    // The first entry for the square wins. An empty string means the square is not skippable.
    for (const LevelSourceSkip& k : level.skippable)
        if (k.square.column == square.column && k.square.row == square.row) return k.reason;
    return "";
}

namespace {

bool setParam(Parser& p, Level* level, LevelSourceLevel* info, const std::string& key, const std::string& value) {
    struct Param {
        const char* key;
        // Points to a uint16_t member of Level, so one table line can set its field through
        // level->*field.
        uint16_t Level::*field;
        int32_t index;  // in levelParamRanges
    };
    static const Param params[] = {{"pocklets", &Level::pockletsAtStart, 0},
                                   {"target", &Level::pockletTarget, 1},
                                   {"releasedelay", &Level::releaseDelay, 2},
                                   {"constipation", &Level::duckConstipation, 3},
                                   {"time", &Level::timeLimit, 4},
                                   {"speed", &Level::speed, 5},
                                   {"incubatoreggs", &Level::maxIncubatorEggs, 6},
                                   {"hatch", &Level::hatchTime, 7},
                                   {"lay", &Level::layTime, 8},
                                   {"superlay", &Level::superfowlLayTime, 9}};
    static const std::map<std::string, char* Level::*> texts = {{"name", &Level::name},
                                                                {"author", &Level::author},
                                                                {"password", &Level::password},
                                                                {"text", &Level::text},
                                                                {"finished", &Level::finishedMessage}};
    // Keys are tried in this order: texts, then the solution flags and notes, then variation and
    // skippable, then the number keys. A key that matches none of them ends at the unknown-key
    // failure.
    auto t = texts.find(key);
    if (t != texts.end()) {
        if (!setText(&(level->*(t->second)), unescape(value))) return p.fail("out of memory");
        return true;
    }
    if (key == "expect") {
        info->expected = value;
        return true;
    }
    if (key == "playsitself") {
        // Any value other than exactly "yes" clears the flag.
        info->playsItself = value == "yes";
        return true;
    }
    if (key == "lazywin") {
        info->lazyWin = value == "yes";
        return true;
    }
    if (key == "exacttiming") {
        // The value must be the reason itself, so a bare yes or no is refused.
        if (value.empty() || value == "yes" || value == "no") return p.fail("'exacttiming' needs the reason");
        info->exactTiming = value;
        return true;
    }
    if (key == "variation") return parseVariation(p, info, value);
    if (key == "skippable") return parseSkippable(p, info, value);
    std::vector<long long> v;
    // Every remaining key must hold numbers. So a misspelt key with a text value is reported as
    // needing numbers, not as unknown.
    if (!parseInts(value, &v)) return p.fail("'" + key + "' needs numbers");
    const Param* param = nullptr;
    for (const Param& q : params)
        if (key == q.key) param = &q;
    if (param) {
        if (v.size() != 1) return p.fail("'" + key + "' needs one number");
        if (!inRange(p, key, v[0], levelParamRanges[param->index])) return false;
        // The value is stored only after its range check has passed.
        level->*(param->field) = static_cast<uint16_t>(v[0]);
    } else if (key == "keys") {
        if (v.size() != LEVEL_KEY_COLOURS) return p.fail("'keys' needs four numbers");
        for (int32_t i = 0; i < LEVEL_KEY_COLOURS; ++i) {
            if (!inRange(p, key, v[i], LEVEL_KEY_RANGE)) return false;
            level->keys[i] = static_cast<int32_t>(v[i]);
        }
    } else if (key == "tune") {
        if (v.size() != 1) return p.fail("'tune' needs one number");
        if (!inRange(p, key, v[0], LEVEL_TUNE_RANGE)) return false;
        level->tune = static_cast<uint8_t>(v[0]);
    } else if (key == "pool") {
        if (v.size() != 1) return p.fail("'pool' needs one number");
        if (!inRange(p, key, v[0], LEVEL_POOL_RANGE)) return false;
        level->spritePoolSize = static_cast<int32_t>(v[0]);
    } else if (key == "view") {
        if (v.size() != 2) return p.fail("'view' needs two numbers");
        // Checked against the map's scroll range once the map is read.
        p.view[0] = v[0];
        p.view[1] = v[1];
        // The line is kept so that a later range failure points at the view line, not at the line
        // where the level ends.
        p.viewLine = p.line;
    } else {
        return p.fail("unknown key '" + key + "'");
    }
    return true;
}

bool setGroupText(Parser& p, LevelGroup* group, const std::string& key, const std::string& value) {
    static const std::map<std::string, char* LevelGroup::*> texts = {{"name", &LevelGroup::name},
                                                                     {"author", &LevelGroup::author},
                                                                     {"text", &LevelGroup::text},
                                                                     {"password", &LevelGroup::password},
                                                                     {"finished", &LevelGroup::finishedMessage}};
    auto t = texts.find(key);
    // Group sections accept only these text keys, while number keys belong to levels.
    if (t == texts.end()) return p.fail("unknown group key '" + key + "'");
    if (!setText(&(group->*(t->second)), unescape(value))) return p.fail("out of memory");
    return true;
}

}  // namespace

bool levelSourceParse(const std::string& path, LevelGroup** out, LevelSource* source, std::string* error) {
    Parser p;
    p.path = path;
    *out = nullptr;
    // *out was cleared above, so every failure return leaves the caller with no group.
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

    // The section decides how the next line is read, and keyword lines change it. legend, map,
    // solution and end count as keywords only while a level is open.
    enum { NONE, GROUP, LEVEL, LEGEND, MAP, SOLUTION } section = NONE;
    Level* level = nullptr;
    LevelSourceLevel info;
    std::map<char, std::string> legend;
    std::vector<std::string> map;
    std::vector<int32_t> mapLines;
    bool ok = true;

    // Closes the open level, if there is one: it builds the grid, checks the view, hands the level
    // to the group and records its info. level is then reset to null, so the cleanup below never
    // frees a level the group holds.
    auto finishLevel = [&]() -> bool {
        if (!level) return true;
        const int32_t readingLine = p.line;
        // The level number used in messages is one more than the count of levels already in the
        // group.
        if (!buildGrid(p, level, groupCountLevels(group) + 1, map, mapLines, legend)) return false;
        if (p.viewLine) {
            int32_t limitX, limitY;
            // The view can only be checked now, because its limit depends on the map's size in
            // pixels. p.line points at the view line for the message and is restored afterwards.
            viewScrollLimit(&limitX, &limitY, static_cast<int32_t>(level->width) * SQUARE_SIZE,
                            static_cast<int32_t>(level->height) * SQUARE_SIZE, VIEW_PLAY_WIDTH, VIEW_PLAY_HEIGHT);
            p.line = p.viewLine;
            if (!inRange(p, "view", p.view[0], LevelRange{0, limitX}) ||
                !inRange(p, "view", p.view[1], LevelRange{0, limitY}))
                return false;
            level->startViewX = static_cast<int32_t>(p.view[0]);
            level->startViewY = static_cast<int32_t>(p.view[1]);
        }
        p.line = readingLine;
        groupAppendLevel(group, level);
        // The solution is sorted once the level is complete.
        playScriptSort(&info.solution);
        // source->levels grows in step with the group's levels, so index i in each belongs to the
        // same level. levelSourceCheck relies on this for its line numbers.
        source->levels.push_back(info);
        level = nullptr;
        return true;
    };

    std::string raw;
    while (ok && std::getline(in, raw)) {
        ++p.line;
        // Outside the map, blank lines and '#' lines are skipped.
        std::string text = section == MAP ? raw : trim(raw);
        if (section != MAP && (text.empty() || text[0] == '#')) continue;
        // Inside a map only "solution" and "end" close it. Any other non-blank line is a map row,
        // even one that starts with '#' or reads "legend".
        if (section == MAP) {
            std::string t = trim(raw);
            if (t.empty()) continue;
            if (t != "solution" && t != "end") {
                map.push_back(t);
                mapLines.push_back(p.line);
                continue;
            }
            text = t;
        }
        if (text == "group") {
            section = GROUP;
        } else if (text == "level") {
            // A new "level" line closes the previous level, so "end" between levels may be left
            // out.
            if (!(ok = finishLevel())) break;
            if (levelCreate(&level) < 0 || levelInitDefaults(level) < 0) {
                ok = p.fail("out of memory");
                break;
            }
            // Per-level state is reset, so the new level starts without the earlier legend, map or
            // view.
            info = LevelSourceLevel();
            info.line = p.line;
            p.viewLine = 0;
            legend.clear();
            map.clear();
            mapLines.clear();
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
            // A legend line is one code character, a space, then text with an '=', as in "A =
            // pipe:L-R". A repeated code replaces the earlier entry.
            if (text.size() < 3 || text[1] != ' ' || text.find('=') == std::string::npos) {
                ok = p.fail("legend lines read 'C = layers/obstacle'");
                break;
            }
            legend[text[0]] = trim(text.substr(text.find('=') + 1));
        } else if (section == SOLUTION && text.compare(0, 7, "expect:") == 0) {
            info.expected = trim(text.substr(7));
        } else if (section == SOLUTION) {
            PlayAction action;
            std::string why;
            if (playScriptParseLine(text, &action, &why) < 0) {
                ok = p.fail("solution: " + why);
                break;
            }
            info.solution.push_back(action);
        } else if (section == GROUP || section == LEVEL) {
            size_t colon = text.find(':');
            if (colon == std::string::npos) {
                ok = p.fail("expected 'key: value'");
                break;
            }
            std::string key = trim(text.substr(0, colon));
            std::string value = trim(text.substr(colon + 1));
            // Group keys and level keys go through different setters. A false ok ends the loop at
            // its next test.
            ok = section == GROUP ? setGroupText(p, group, key, value) : setParam(p, level, &info, key, value);
        } else {
            ok = p.fail("unexpected '" + text + "'");
        }
    }
    // End of file closes a level still left open, just as "end" would.
    if (ok) ok = finishLevel();
    // Only a level that failed to close is still held here.
    if (level) levelFree(level);
    // A file with no level fails even when every line was valid.
    if (ok && !groupFirstLevel(group)) ok = p.fail("a group needs levels");
    if (!ok) {
        *error = p.error;
        groupFree(group);
        return false;
    }
    // The group starts with its first level as the current one.
    group->current = groupFirstLevel(group);
    *out = group;
    return true;
}

namespace {

// The completeness rule a level breaks, with its square; empty when none.
std::string incompleteness(const Level* level) {
    LevelIncompleteness f;
    std::string square;
    // Any code without its own case reads as a level with no squares.
    switch (levelFindIncompleteness(level, &f)) {
        case LEVEL_COMPLETE: return "";
        case LEVEL_UNMATCHED_EXIT:
            return "square (" + std::to_string(f.column) + "," + std::to_string(f.row) + "): its exit " +
                   DIRECTION_NAMES[f.exit] + " meets no matching exit (level not complete)";
        case LEVEL_LONE_SPACEWARP:
            return "square (" + std::to_string(f.column) + "," + std::to_string(f.row) + "): the spacewarp of set " +
                   std::to_string(f.spacewarpSet) + " has no twin (level not complete)";
        case LEVEL_NO_POCKLET_TAP: return "no pocklet tap (level not complete)";
        case LEVEL_NO_EXIT: return "no exit (level not complete)";
        default: return "no squares (level not complete)";
    }
}

}  // namespace

bool levelSourceCheck(LevelGroup* group, const std::string& path, std::string* error, const LevelSource* source) {
    std::set<std::string> seen;
    int32_t index = 0;
    for (Level* level = groupFirstLevel(group); level; level = groupNextLevel(group, level), ++index) {
        std::string at = path;
        // source may be null or shorter than the group, and then messages carry only the path.
        if (source && index < static_cast<int32_t>(source->levels.size()))
            at += ":" + std::to_string(source->levels[index].line);
        std::string where = at + ": level " + std::to_string(index + 1) + " (" + level->name + ")";
        std::string fault = incompleteness(level);
        if (!fault.empty()) {
            *error = where + ", " + fault;
            return false;
        }
        std::string pw = level->password ? level->password : "";
        // Only the first level may go without a password.
        if (index > 0 && pw.empty()) {
            *error = where + " has no password";
            return false;
        }
        if (pw.size() > 38) {
            *error = where + ": password longer than 38 characters";
            return false;
        }
        // The checks and uppercasing work on a copy. So passwords that differ only in case count
        // as the same, and the second is refused as used twice.
        for (char& ch : pw) {
            if (static_cast<unsigned char>(ch) > 127) {
                *error = where + ": password not ASCII";
                return false;
            }
            ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        }
        // Empty passwords are not recorded, so they never count as used twice.
        if (!pw.empty() && !seen.insert(pw).second) {
            *error = where + ": password used twice";
            return false;
        }
    }
    return true;
}

// The tooltip texts of the editor objects, as the palettes show them.
#include "cset/cset_gui.h"
#include "level/leveledit.h"
#include "level/tilekind.h"

namespace {

// Shared by the empty, pipe and unused families, and indexed by tileType & 3, so each colour
// scheme 0 to 3 gets its own line.
const char* const PIPE[] = {
    "Ordinary pipe (colour scheme #1).",
    "Ordinary pipe (colour scheme #2).",
    "Ordinary pipe (colour scheme #3).",
    "Ordinary pipe (colour scheme #4).",
};
// Indexed by tileType & 3: type 0 is static, 1 player-controlled, 2 object-controlled and 3
// fullness-controlled.
const char* const INTERCHANGE[] = {
    "Static Interchange:\nThe state of this interchange does not change throughout the game.",
    "Player Controlled Interchange (PCI):\nThis interchange changes state if activated (clicked on) by the player.",
    "Object Controlled Interchange (OCI):\nThis interchange changes whenever an object enters this interchange.)",
    "Fullness Controlled Interchange (FCI):\nThis interchange switches to it's changed state whenever there is at least one object in this interchange.)",
};
// Has only two entries and is indexed by tileType & 1, so an odd tile type shows the second text
// and an even one the first.
const char* const CONTROL_PIPE[] = {
    "Nearby Object Controlled Interchange with a Fullness Controlled Control-Pipe (NOCI/FCCP):\n The state of this interchange depends on whether or not there is at least one object passing through the red control-pipe underneath.",
    "Nearby Object Controlled Interchange with a Object Controlled Control-Pipe (NOCI/OCCP):\n The state of this interchange changes whenever an object enters the cyan control-pipe underneath.",
};
// One text per egg colour, chosen by tileType & 3 in the order green, red, blue, yellow.
const char* const NEST[] = {
    "Lay-Egg (produces green eggs):\nIf a non-radioactive pocklet or duck enters the nest in this tile when it is not occupied, it stops to lay a green egg (or grey egg if a duck).",
    "Lay-Egg (produces red eggs):\nIf a non-radioactive pocklet or duck enters the nest in this tile when it is not occupied, it stops to lay a red egg (or grey egg if a duck).",
    "Lay-Egg (produces blue eggs)\nIf a non-radioactive pocklet or duck enters the nest in this tile when it is not occupied, it stops to lay a blue egg (or grey egg if a duck).",
    "Lay-Egg (produces yellow eggs)\nIf a non-radioactive pocklet or duck enters the nest in this tile when it is not occupied, it stops to lay a yellow egg (or grey egg if a duck).",
};
// Has three entries. csetObjectTooltip sends any tile type of 3 or more to entry 0, so the random
// text covers every type outside 0 to 2.
const char* const CYCLING_NEST[] = {
    "Lay-Egg (produces randomly coloured eggs)\nIf a non-radioactive pocklet or duck enters the nest in this tile when it is not occupied, it stops to lay a randomly-coloured egg (or grey egg if a duck).\nAn egg-obstacle may be placed to state the initial egg-colour. With no egg-obstacle, the initial egg-colour will be random.",
    "Lay-Egg (produces eggs coloured in a forwardly-cycling sequence)\nIf a non-radioactive pocklet or duck enters the nest in this tile when it is not occupied, it stops to lay an egg in whatever colour is the next in the cyclic sequence green-red-blue-yellow (or grey egg if a duck).\nAn egg-obstacle may be placed to state the initial egg-colour. With no egg-obstacle, the initial egg-colour will be random.",
    "Lay-Egg (produces eggs coloured in a backwardly-cycling sequence)\nIf a non-radioactive pocklet or duck enters the nest in this tile when it is not occupied, it stops to lay an egg in whatever colour is the next in the cyclic sequence yellow-blue-red-green (or grey egg if a duck).\nAn egg-obstacle may be placed to state the initial egg-colour. With no egg-obstacle, the initial egg-colour will be random.",
};
// One text per egg colour, chosen by tileType & 3 in the same colour order as the nests.
const char* const INCUBATOR[] = {
    "Incubator (for green eggs):\nGreen eggs and ducks' eggs go here to hatch. Eggs of an incompatible colour are destroyed on entry.",
    "Incubator (for red eggs):\nRed eggs and ducks' eggs go here to hatch. Eggs of an incompatible colour are destroyed on entry.",
    "Incubator (for blue eggs):\nBlue eggs and ducks' eggs go here to hatch. Eggs of an incompatible colour are destroyed on entry.",
    "Incubator (for yellow eggs):\nYellow eggs and ducks' eggs go here to hatch. Eggs of an incompatible colour are destroyed on entry.",
};
// The tile type picks the spacewarp set, so types 0 to 3 show sets 1 to 4 through tileType & 3.
const char* const SPACEWARP[] = {
    "Spacewarp (set #1):\nAll objects instantly transport between a set of spacewarps of this spacewarp-set. The tile-type (colour) of the spacewarp determines which set it belongs to. A set must contain two spacewarps.",
    "Spacewarp (set #2):\nAll objects instantly transport between a set of spacewarps of this spacewarp-set. The tile-type (colour) of the spacewarp determines which set it belongs to. A set must contain two spacewarps.",
    "Spacewarp (set #3):\nAll objects instantly transport between a set of spacewarps of this spacewarp-set. The tile-type (colour) of the spacewarp determines which set it belongs to. A set must contain two spacewarps.",
    "Spacewarp (set #4):\nAll objects instantly transport between a set of spacewarps of this spacewarp-set. The tile-type (colour) of the spacewarp determines which set it belongs to. A set must contain two spacewarps.",
};
// The tile type picks which objects the counter counts; types 0 to 3 map to counter types 1 to 4
// through tileType & 3.
const char* const COUNTER[] = {
    "Counter (type #1):\nCounts the number of pocklet-related objects, duck-related objects and the total number of objects that have entered the square since the level was started. The tile-type (colour) of the counter determines which types of objects it counts.",
    "Counter (type #2):\nCounts the number of fowl-related objects, egg-related objects and the total number of objects that have entered the square since the level was started. The tile-type (colour) of the counter determines which types of objects it counts.",
    "Counter (type #3):\nCounts the number of ordinary fowl, superfowl, radioactive fowl and radioactive superfowl that have entered the square since the level was started. The tile-type (colour) of the counter determines which types of objects it counts.",
    "Counter (type #4):\nCounts the number of eggs of each colour that have entered the square since the level was started. The tile-type (colour) of the counter determines which types of objects it counts.",
};
// Has three entries: random, clockwise and anticlockwise. A tile type of 3 or more falls back to
// the random text.
const char* const SPLITTER[] = {
    "Random 8-way splitter tile:\nAnything entering the centre of this square is sent off in the direction of the arrow which is set to a random direction each time something passes over it.\nA splitter-arrow obstacle may be placed to state the initial direction. With no arrow, the initial direction will be random.",
    "Clockwise 8-way splitter tile:\nAnything entering the centre of this square is sent off in the direction of the arrow which is rotated 1 step clockwise each time something passes over it.\nA splitter-arrow obstacle may be placed to state the initial direction. With no arrow, the initial direction will be random.",
    "Anticlockwise 8-way splitter tile:\nAnything entering the centre of this square is sent off in the direction of the arrow which is rotated 1 step anticlockwise each time something passes over it.\nA splitter-arrow obstacle may be placed to state the initial direction. With no arrow, the initial direction will be random.",
};
// Chosen by the obstacle's index, not by the tile type, and used for every obstacle family the
// switch in csetObjectTooltip does not list.
const char* const DUCK[] = {
    "Duck facing top-left (the direction it will move when the level starts).",
    "Duck facing top-right (the direction it will move when the level starts).",
    "Duck facing bottom-left (the direction it will move when the level starts).",
    "Duck facing bottom-right (the direction it will move when the level starts).",
    "Duck facing left (the direction it will move when the level starts).",
    "Duck facing right (the direction it will move when the level starts).",
    "Duck facing top (the direction it will move when the level starts).",
    "Duck facing bottom (the direction it will move when the level starts).",
};
// The single-text entries from here down ignore the tile type, so every state of the object shows
// the same tooltip.
const char* const TAP_POCKLETS = "Pocklets tap:\nThis is where the pocklets originate from.";
const char* const TAP_DUCK_EGGS = "Ducks' eggs tap:\nSends a stream of ducks' eggs into the level.";
const char* const DELAY =
    "Delay:\nIf empty, it stores the first passing egg until it is activated (clicked on) or the right-mouse-button is pressed.";
// One text covers both separator kinds and both wall orders that the tile-type menu offers.
const char* const SEPARATOR2 =
    "Separator with two outputs:\nPocklets and ducks go through the brown wall, and eggs go through the grey wall (Fowl/Egg Separator). Pocklets and pocklets' eggs go through the pink wall, and ducks and ducks' eggs go through the purple wall (Species Separator).\nUse the tile-type menu to change between Egg/Fowl and Species Separators and to swap the colours of the coloured walls.";
// One text covers both five-output separator kinds that the tile-type menu offers.
const char* const SEPARATOR5 =
    "Separator with five outputs:\nThe eggs go through the wall of their colour. All non-coloured eggs and fowl exit via the middle pipe (with the grey wall) (Egg separators). Normal fowl go through the brown wall. Superfowl go through the bright-red wall. Radioactive fowl that are also superfowl go through the orange wall. Radioactive fowl that are not superfowl go through the yellow wall. All eggs exit via the middle pipe (with the grey wall) (Super/Radioactive Separators).\nUse the tile-type menu to change between Egg Separators and Super/Radioactive Separators and to swap walls.";
const char* const DEAD_END =
    "Dead-end:\nAnything entering here gets destroyed. Currently, the four dead-end types are the same, but in the future, each one will have a different animation. Don't rely on the colours being preserved.";
const char* const EXIT =
    "Exit:\nThis is where your pocklets should end up. There are 4 types of exit - the types only make a difference when there are keys in the level. If there are keys, a key of a certain colour will only unlock the exit with the same colour.";
const char* const ARROW = "Arrow:\nOnly objects heading in the direction of the arrow can pass through.";
const char* const SPLITTER_ARROW =
    "Splitter-Arrow:\nPlace on a splitter to determine it's initial state.\nA splitter without an arrow-obstacle will start the level with a random initial state.";
const char* const BOMB = "Bomb:\nBlows up any object that touches it (and then disappears).";
const char* const RADIOACTIVE =
    "Radioactive pocklet feed:\nAny pocklet or duck that eats it becomes radioactive (sterile) meaning that it can no longer lay eggs.";
const char* const SUPERFOWL =
    "Superfowl:\nAny pocklet or duck that touches this becomes Super-Pocklet or Super-Duck (and then it disappears).\nSuper-fowl are invincible in fights (unless with another superfowl) and 1.5 times as fast as regular fowl.";
const char* const EXTRA_TIME =
    "Extra time:\nA pocklet collecting this will add on 15 seconds to the time remaining. If a duck collects it, the remaining time is decreased by 15 seconds.";
const char* const MINIMUM_SPEED =
    "Increase minimum selectable speed.\nAny pocklet or duck that takes this increases the minimum selectable level-speed by 10 ticks per second.";
const char* const KEY =
    "Key:\nA pocklet collecting a key of a certain colour decreases the lock count on all exits of that colour. A duck taking it increases the lock count on all exits of that colour.\nIf the lock-count is above 0, the exit is locked. Each key below 0 is considered a surplus.";
// Used for the egg-colour obstacle, whose placement sets a lay-egg tile's starting colour.
const char* const EGG_COLOUR =
    "Lay egg eggcolour:\nPlace on an uncoloured lay-egg to determine it's initial state.\nAn uncoloured lay-egg without a lay egg eggcolour-obstacle will start the level with a random initial state.";

}  // namespace

// Gives null for an object outside 0 to CSET_OBJECT_COUNT - 1. Objects up to TILE_EXIT are tiles
// and take the text of their family and tile type; any larger object is read as an obstacle and
// ignores the tile type.
const char* csetObjectTooltip(int32_t object, int32_t tileType) {
    if (object < 0 || object >= CSET_OBJECT_COUNT) return nullptr;
    // A tile type outside the object's own state count becomes 0. For example, type 7 on a
    // four-state interchange shows the static-interchange text.
    if (object <= TILE_EXIT && (tileType < 0 || tileType >= tileKindStateCount(object))) tileType = 0;
    if (object <= TILE_EXIT) {
        // The family, not the object number, picks the table, so several tile objects of one
        // family share the same texts.
        switch (tileKindFamily(object)) {
            case TILE_FAMILY_EMPTY:
            case TILE_FAMILY_PIPE:
            // These three families all show the ordinary-pipe texts.
            case TILE_FAMILY_UNUSED: return PIPE[tileType & 3];
            case TILE_FAMILY_INTERCHANGE: return INTERCHANGE[tileType & 3];
            case TILE_FAMILY_CONTROL_INTERCHANGE: return CONTROL_PIPE[tileType & 1];
            case TILE_FAMILY_POCKLET_TAP: return TAP_POCKLETS;
            case TILE_FAMILY_DUCK_EGG_TAP: return TAP_DUCK_EGGS;
            case TILE_FAMILY_NEST: return NEST[tileType & 3];
            // The three-entry table is guarded by tileType < 3, whatever state count the kind
            // reports, so type 3 here shows entry 0.
            case TILE_FAMILY_CYCLING_NEST: return CYCLING_NEST[tileType < 3 ? tileType : 0];
            case TILE_FAMILY_INCUBATOR: return INCUBATOR[tileType & 3];
            case TILE_FAMILY_DELAY: return DELAY;
            case TILE_FAMILY_SPACEWARP: return SPACEWARP[tileType & 3];
            case TILE_FAMILY_SEPARATOR2: return SEPARATOR2;
            case TILE_FAMILY_SEPARATOR5: return SEPARATOR5;
            case TILE_FAMILY_COUNTER: return COUNTER[tileType & 3];
            // Guarded like the cycling nest, because the splitter table also has only three
            // entries.
            case TILE_FAMILY_SPLITTER: return SPLITTER[tileType < 3 ? tileType : 0];
            case TILE_FAMILY_DEAD_END: return DEAD_END;
            // Any family not listed above, the exit among them, shows the exit text.
            default: return EXIT;
        }
    }
    // The obstacle code is the object's offset from LEVEL_OBJECT_OBSTACLE_BASE; its family picks
    // the text.
    const Obstacle code = object - LEVEL_OBJECT_OBSTACLE_BASE;
    switch (obstacleFamily(code)) {
        case OBSTACLE_FAMILY_ARROW: return ARROW;
        case OBSTACLE_FAMILY_SPLITTER_ARROW: return SPLITTER_ARROW;
        case OBSTACLE_FAMILY_BOMB: return BOMB;
        case OBSTACLE_FAMILY_RADIOACTIVE_FEED: return RADIOACTIVE;
        case OBSTACLE_FAMILY_SUPERFOWL: return SUPERFOWL;
        case OBSTACLE_FAMILY_EXTRA_TIME: return EXTRA_TIME;
        case OBSTACLE_FAMILY_RAISE_MIN_SPEED: return MINIMUM_SPEED;
        case OBSTACLE_FAMILY_KEY: return KEY;
        case OBSTACLE_FAMILY_EGG_COLOUR: return EGG_COLOUR;
        // Every other obstacle family is shown as a duck, with the facing taken from obstacleIndex
        // of the code.
        default: return DUCK[obstacleIndex(code)];
    }
}

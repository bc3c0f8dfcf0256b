// What happens to sprites and squares during play: the moving turn, fights,
// eggs, square centres, pickups and the run-time words of the squares.
#pragma once
#include <cstdint>

#include "game/game_state.h"

struct Sprite;
struct Square;

// Main states of a sprite.
constexpr int32_t SPRITE_FREE = 0;
constexpr int32_t SPRITE_MOVING = 1;
constexpr int32_t SPRITE_FIGHTING = 2;
constexpr int32_t SPRITE_WINNER = 3;
constexpr int32_t SPRITE_LOSER = 4;
constexpr int32_t SPRITE_SUPER_CLASH = 5;
constexpr int32_t SPRITE_LAYING = 6;
constexpr int32_t SPRITE_INCUBATED = 7;
constexpr int32_t SPRITE_DELAYED = 8;

// Sub-states.
constexpr int32_t SPRITE_SUB_NORMAL = 1;
constexpr int32_t SPRITE_SUB_HATCHING = 2;
constexpr int32_t SPRITE_SUB_ENTERING = 3;  // also: being captured
constexpr int32_t SPRITE_SUB_LEAVING = 4;   // also: being released
constexpr int32_t SPRITE_SUB_BOMB_LIT = 5;
constexpr int32_t SPRITE_SUB_VANISHING = 6;

// Illumination word: bit 16 lit, bit 17 drawn since lit, bits 0-15 count.
constexpr intptr_t SQUARE_LIT = 0x10000;
constexpr intptr_t SQUARE_LIT_DRAWN = 0x20000;
constexpr intptr_t SQUARE_LIT_COUNT = 0xffff;

// Control bits of fullness-switched and control-pipe interchanges.
constexpr intptr_t CONTROL_OCCUPIED_NOW = 1;
constexpr intptr_t CONTROL_OCCUPIED_BEFORE = 2;
constexpr intptr_t CONTROL_TOGGLE_PENDING = 4;
constexpr intptr_t CONTROL_CHANGED = 8;

// Incubator modes (also the tile entries of their pictures).
constexpr int32_t INCUBATOR_MODE_POCKLET = 165;
constexpr int32_t INCUBATOR_MODE_DUCK = 166;
constexpr int32_t INCUBATOR_FACE_FRAMES = 12;

// A square's column and row packed into a run-time word (taps and
// spacewarps keep one in layer 2): column + row * 65536.
inline intptr_t squarePackPosition(int32_t column, int32_t row) {
    return static_cast<intptr_t>(column & 0xffff) + static_cast<intptr_t>(row & 0xffff) * 65536;
}
inline void squareUnpackPosition(intptr_t word, int32_t* column, int32_t* row) {
    *column = static_cast<int32_t>(word & 0xffff);
    *row = static_cast<int32_t>((word >> 16) & 0xffff);
}

// Kinds.
inline int32_t spriteSide(int32_t kind) { return (kind & SPRITE_KIND_BIT_DUCK) ? 1 : 0; }
inline bool spriteKindIsEgg(int32_t kind) { return (kind & SPRITE_KIND_BIT_EGG) != 0; }
inline bool spriteKindIsDuck(int32_t kind) { return (kind & SPRITE_KIND_BIT_DUCK) != 0; }
inline bool spriteKindIsSuper(int32_t kind) { return !spriteKindIsEgg(kind) && (kind & SPRITE_KIND_BIT_SUPER); }
inline bool spriteKindIsRadioactive(int32_t kind) {
    return !spriteKindIsEgg(kind) && (kind & SPRITE_KIND_BIT_RADIOACTIVE);
}
// Colour of an egg: bits 0-1 for pocklet eggs, 0 for the duck egg.
inline int32_t spriteEggColour(int32_t kind) { return kind == SPRITE_KIND_DUCK_EGG ? 0 : (kind & 3); }

// The level's grid while a level is played.
SquareGrid playGrid();
Square* playSquareAt(int32_t column, int32_t row);
int32_t playInGrid(int32_t column, int32_t row);

// Removes a sprite from play: no square layer keeps it as its held sprite.
void spriteRemoveFromPlay(Sprite* sprite);
// Index of the centre marker of a path, or -1.
int32_t pathCentreIndex(const PathPoint* path);
// Restarts on the tile's path for the entry side at its centre marker.
void spriteRestartAtCentre(Sprite* sprite, Direction entrySide, const TileDef* tile);
// The vanishing picture and its size.
void spriteStartVanishing(Sprite* sprite);
BITMAP* spriteVanishBitmap();

// The moving turn and entering the next square.
void spriteMove(Sprite* sprite);
void spriteEnterSquare(Sprite* sprite);
void spriteFightTest(Sprite* sprite);
void spritePunch(Sprite* sprite);
void spriteLay(Sprite* sprite);
void spriteHatch(Sprite* sprite);
void spriteDelayedTurn(Sprite* sprite);
void spriteEggEntersIncubator(Sprite* egg, Square* incubator);
void spriteAtSquareCentre(Sprite* sprite);
void squarePickupCollect(Sprite* sprite);
// Frees the delay layer holding the sprite and sends it back; -1 when released.
int32_t squareDelayRelease(Square* square, int32_t layer);

// Run-time words.
void squareLight(Square* square, uint32_t count);
void squareIlluminationTick(Square* square);
void squareIncubatorRestartFace(Square* square);
int32_t squareIncubatorFaceFrame(const Square* square);
// Counts a sprite entering a counter square.
void squareCounterCount(Square* square, int32_t kind);
uint32_t squareCounterValue(const Square* square, int32_t index);
// Every exit square lit (the numbers flash).
void gameLightExits();
void gameRedrawExitsOfColour(int32_t colour);

// The remaining update and draw behaviours.
void squareUpdateFullnessInterchange(Square* square, int32_t column, int32_t row);
void squareUpdateFullnessControlPipe(Square* square, int32_t column, int32_t row);
void squareUpdateObjectControlPipe(Square* square, int32_t column, int32_t row);
void squareUpdateIncubator(Square* square, int32_t column, int32_t row);
void squareUpdateExit(Square* square, int32_t column, int32_t row);
// The click behaviours: a player-switched interchange switches, a delay
// square lets its egg go.
void squareClickPlayerInterchange(Square* square, int32_t column, int32_t row);
void squareClickDelay(Square* square, int32_t column, int32_t row);
// Switches the interchange of layer 2 and says so: its switched word, its
// light and the sound.
void squareSwitchInterchange(Square* square, int32_t column, int32_t row, SoundSlot sound);
// The entry behaviours: an object interchange switches for every sprite, a
// fullness interchange for the first, an object control pipe for those that
// come along its pipe.
void squareEnterObjectInterchange(Square* square, Sprite* sprite);
void squareEnterFullnessInterchange(Square* square, Sprite* sprite);
void squareEnterObjectControlPipe(Square* square, Sprite* sprite);
// The hover behaviours: a player interchange is highlighted while pointed
// at, a delay square while it also holds an egg.
bool squareHoverPlayerInterchange(Square* square, bool pointed);
bool squareHoverDelay(Square* square, bool pointed);

void squareDrawEmpty(Square* square, BITMAP* target, int32_t x, int32_t y);
void squareDrawPipes(Square* square, BITMAP* target, int32_t x, int32_t y);
void squareDrawStaticInterchange(Square* square, BITMAP* target, int32_t x, int32_t y);
void squareDrawObjectInterchange(Square* square, BITMAP* target, int32_t x, int32_t y);
void squareDrawFullnessInterchange(Square* square, BITMAP* target, int32_t x, int32_t y);
void squareDrawFullnessControlPipe(Square* square, BITMAP* target, int32_t x, int32_t y);
void squareDrawObjectControlPipe(Square* square, BITMAP* target, int32_t x, int32_t y);
void squareDrawTap(Square* square, BITMAP* target, int32_t x, int32_t y);
void squareDrawNest(Square* square, BITMAP* target, int32_t x, int32_t y);
void squareDrawSpacewarp(Square* square, BITMAP* target, int32_t x, int32_t y);
void squareDrawCyclingNest(Square* square, BITMAP* target, int32_t x, int32_t y);
void squareDrawIncubator(Square* square, BITMAP* target, int32_t x, int32_t y);
void squareDrawCounter(Square* square, BITMAP* target, int32_t x, int32_t y);
void squareDrawSplitter(Square* square, BITMAP* target, int32_t x, int32_t y);
void squareDrawDeadEnd(Square* square, BITMAP* target, int32_t x, int32_t y);
void squareDrawExit(Square* square, BITMAP* target, int32_t x, int32_t y);
// Sets the drawn-since-lit bit of a lit square.
void squareMarkDrawn(Square* square);
// The sprites of one of the square's five lists, clipped to the square.
void squareDrawSprites(Square* square, int32_t list, BITMAP* target, int32_t x, int32_t y);

// Installs every square, builds the three lists and starts the ducks.
void squareInstallAllBehaviours(Level* level);
// Ducks placed by duck-facing obstacles, once every square is installed.
void squareSpawnObstacleDucks(Level* level);

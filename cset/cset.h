// The construction set's module state: the group being edited, the change
// state, the selection, the carried object, the palette choice, the last
// laid pipe, the undo ring and the clipboard ring.
#pragma once
#include <allegro.h>

#include <cstddef>
#include <cstdint>

#include "level/direction.h"
#include "level/levelgroup.h"
#include "level/square.h"
#include "xo/xoerror.h"

struct Blos;
struct ScreenNode;
struct ScreenOps;

// Change states; only saving or loading lowers the state, to CSET_SAVED.
constexpr uint32_t CSET_SAVED = 1;
constexpr uint32_t CSET_OTHER_LEVEL = 2;
constexpr uint32_t CSET_CHANGED = 3;
constexpr uint32_t CSET_DRASTIC = 4;

constexpr int32_t CSET_TAB_COUNT = 6;
constexpr int32_t CSET_NO_OBJECT = 0x7fff;
constexpr int32_t CSET_OBJECT_COUNT = 196;           // tile kinds 0-158, obstacles 159-195
constexpr int32_t CSET_FIRST_OBSTACLE_OBJECT = 159;  // object 158 + n is obstacle n
constexpr int32_t CSET_PAGES = 3;
constexpr int32_t CSET_CLIPBOARD_SLOTS = 9;
// The file selector hands back up to 1024 characters; held in full.
constexpr int32_t CSET_FILE_NAME_MAX = 1024;
// Screen geometry: the level view above the 64-pixel panel.
constexpr int32_t CSET_PANEL_HEIGHT = 64;
constexpr int32_t CSET_PANEL_Y = 416;

struct CarriedBackground {
    BITMAP* bitmap;  // 32 x 32
    int32_t size;    // 0 while nothing was saved
    int32_t x, y;
};

struct StatusLight {
    int32_t bComplete;  // last levelIsComplete of the current level
    int32_t frame;
    int32_t ticksLeft;
    int32_t bChanging;  // a change animation is playing
    int32_t bRedraw;
};

// The four light animations, in datafile order (objects 5-8).
constexpr int32_t CSET_LIGHT_READY = 0;
constexpr int32_t CSET_LIGHT_UNREADY = 1;
constexpr int32_t CSET_LIGHT_TO_READY = 2;
constexpr int32_t CSET_LIGHT_TO_UNREADY = 3;
constexpr int32_t CSET_LIGHT_COUNT = 4;

struct SelectedArea {
    int32_t x, y, w, h;  // squares; x or y of -1: no selection
};

struct LastLaidPipe {
    int32_t index;  // tile kind
    int32_t x;      // -1: none
    int32_t y;
    int32_t layer;
    int32_t tileType;
    Direction dirOfPrev;  // 127: none
};

struct UndoEntry {
    Square square;  // layers, corner flags and obstacle as squareCopy copies them
    int32_t column, row;
    int32_t neighbourCorners;  // bits 4, 8 of the square above; 1, 2 of the one below
    SelectedArea selection;
    int32_t layer;
    LastLaidPipe lastLaidPipe;
};

struct UndoBuffer {
    UndoEntry* items;   // capacity slots, grown towards size as entries come
    uint32_t index;     // the slot the next push writes
    uint32_t start;     // the oldest entry
    uint32_t end;       // one past the newest entry redo can reach
    uint32_t size;      // numundolevels: the most entries the ring keeps
    uint32_t capacity;  // slots allocated; below size, start is 0 and the ring is not full
    int32_t bIsFull;
    int32_t bIsEmpty;
};

struct ClipboardRing {
    Blos* blocks[CSET_CLIPBOARD_SLOTS];
    int32_t newest;  // -1 before the first block
};

struct EditorState {
    DATAFILE* csetDatafile;
    BITMAP* framePicture;                    // object 0: the 640 x 64 panel
    BITMAP* groupMenuPicture;                // object 1
    BITMAP* blocksMenuPicture;               // object 2
    BITMAP* eraserImage;                     // object 3
    BITMAP* randomTileImage;                 // object 4
    BITMAP** lightStrips[CSET_LIGHT_COUNT];  // objects 5-8 cut into frames
    CarriedBackground backgrounds[CSET_PAGES];
    int32_t pendingRestores;
    xoError frameFailure;   // a failed frame, for the next update to report
    int32_t bCarriedShown;  // the carried object is on the pages
    int32_t carriedX, carriedY;
    BITMAP* workBitmap;  // 32 x 32
    LevelGroup* group;   // its current level is the one being edited
    char fileName[CSET_FILE_NAME_MAX + 1];
    uint32_t changeState;
    StatusLight light;
    int32_t currentLayer;           // 0-3
    int32_t paletteTab;             // 0-5
    int32_t items[CSET_TAB_COUNT];  // current object of each tab
    int32_t tileType;
    int32_t bEraser;
    int32_t bRandomTile;
    ClipboardRing clipboard;
    SelectedArea selection;
    int32_t dragAnchorColumn, dragAnchorRow;
    LastLaidPipe lastLaidPipe;
    UndoBuffer undo;
};

extern EditorState csetState;

inline Level* csetCurrentLevel() { return csetState.group ? csetState.group->current : nullptr; }
inline int32_t csetHasSelection() { return csetState.selection.x >= 0 && csetState.selection.y >= 0; }
// X -1 and no direction.
void csetForgetLastLaidPipe();

// The screen and the stage.
extern const ScreenOps csetScreenOps;
xoError csetRun();
xoError csetScreenEnter(ScreenNode* node);
void csetScreenLeave(ScreenNode* node);
xoError csetScreenUpdate(ScreenNode* node, int32_t n);
xoError csetScreenErase(ScreenNode* node);
xoError csetScreenDraw(ScreenNode* node);

// Change state. Raising never lowers; it sets the title and the indicator.
const char* csetChangeMark(uint32_t state);
void csetSetWindowTitle();
// The title last set by csetSetWindowTitle.
const char* csetWindowTitle();
int32_t csetIsChanged(uint32_t state);
// Unsaved by the rule of donotprompttosaveunsavedwhengroupchangedslightly.
int32_t csetIsUnsaved(uint32_t state);
void csetRaiseChangeState(uint32_t state);
// Sets the state as given (saving and loading lower it; cancelled dialogs put
// an earlier state back), then title and indicator.
void csetSetChangeState(uint32_t state);

// Completeness light: after an edit (plays the change animation when the
// completeness changed) and after a level switch (jumps to the steady one).
void csetRefreshCompleteness();
void csetRefreshCompletenessNoAnimation();
void csetAdvanceStatusLight(int32_t ticks);
// How many times the refreshes above have checked the whole current level.
uint32_t csetCompletenessChecks();
// The {ticks per frame, frame count} settings of the four animations.
int32_t csetLightFrameCount(int32_t animation);
int32_t csetLightTicksPerFrame(int32_t animation);
// The animation in use for the light's (complete, changing) pair.
int32_t csetLightAnimation();
// Ticks until the light shows another picture by itself: frames that look
// the same as the one on view are passed over.
int32_t csetLightTicksUntilChange();

xoError csetSetSelection(int32_t x, int32_t y, int32_t w, int32_t h);
xoError csetResetViewForLevel();
void csetUpdateCarriedObject();
void csetRestoreScreen();
int32_t csetPointerOverLevel();
void csetRefreshStatusLight();
// Takes the carried object off every page before a box opens over the editor.
void csetHideCarriedObject();
// The panel's status texts: the text and its colour.
constexpr int32_t CSET_STATUS_SELECTION = 0;
constexpr int32_t CSET_STATUS_SIZE = 1;
constexpr int32_t CSET_STATUS_POINTER = 2;
int32_t csetStatusText(int32_t which, char* out, size_t size);
BITMAP* csetCarriedImage();

// The construction set's start-up stage.
xoError csetInit();
void csetShutdown();

// The last laid pipe and the pipe-following tools behind the square edits.
#pragma once
#include <cstdint>

#include "cset/cset.h"
#include "level/tiles.h"

struct Level;

inline int32_t csetHasLastLaidPipe() { return csetState.lastLaidPipe.x != -1 ? -1 : 0; }
// From an object; an obstacle object takes the kind and tile-type held in
// that layer of the square.
void csetSetLastLaidPipe(const Level* level, int32_t object, int32_t column, int32_t row, int32_t layer,
                         int32_t tileType, Direction dirOfPrev);
inline void csetSetLastLaidPipeLayer(int32_t layer) { csetState.lastLaidPipe.layer = layer; }
inline void csetSetLastLaidPipeType(int32_t tileType) { csetState.lastLaidPipe.tileType = tileType; }
inline void csetSetLastLaidPipeDirOfPrev(Direction d) { csetState.lastLaidPipe.dirOfPrev = d; }
inline void csetCopyLastLaidPipe(LastLaidPipe* to, const LastLaidPipe* from) { *to = *from; }

// One command of many square edits: each still records its undo entry, but
// the change state is raised and the completeness refreshed once, when the
// outermost csetEndEdits comes and any of them changed something.
void csetBeginEdits();
void csetEndEdits();

// Reshapes the last laid pipe so that it also leads towards a direction.
void csetConnectLastLaidPipe(Direction direction, Level* level);
// Gives the plain-pipe run through a layer a tile-type: -1 when it filled,
// 0 when the layer is no plain pipe or already of that type.
int32_t csetFillPipeRun(Level* level, int32_t column, int32_t row, int32_t layer, int32_t tileType);
void csetFillPipeRunFrom(Level* level, int32_t column, int32_t row, Direction direction, int32_t oldType,
                         int32_t newType);

// The corner bit of a zone of the obstacle-and-corners button (pixels
// relative to it); 0 for the middle.
int32_t csetCornerZone(int32_t x, int32_t y);
// The layer a layer dragged from one layer button lands on when dropped on
// the left half (leftHalf non-zero) or the right half of another's.
int32_t csetLayerMoveDestination(int32_t from, int32_t to, int32_t leftHalf);

// Activate a control as a click would, so that its handler runs and the GUI
// shows it; the editor state follows even while the controls are not built.
xoError csetUseLayer(int32_t layer);
xoError csetUseTab(int32_t tab);
xoError csetUseTileType(int32_t tileType);
xoError csetUseItem(int32_t tab, int32_t object);
// The item chosen in a tab: icon, and the tile-type reset when it has fewer.
xoError csetChooseItem(int32_t tab, int32_t object);

// Turning and mirroring the current palette item.
xoError csetRotateItem(TileKindMap kinds, DirectionMap directions);
xoError csetFlipItemVertically();
xoError csetFlipItemHorizontally();

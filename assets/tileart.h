// Drawing helpers for the tile pictures: shaded tubes along the movement
// routes, spokes to the centre, polygons turned to a direction.
#pragma once
#include <allegro.h>

#include "level/direction.h"

struct ArtPoint {
    float x, y;
};

struct TubeStyle {
    int ramp;         // ramp of the game palette
    float halfWidth;  // in pixels
    int lightest;     // shade range used, 0-7
    int darkest;
};

// The standard pipe and a thinner, dimmer one for closed branches.
extern const TubeStyle TUBE_PIPE;
extern const TubeStyle TUBE_CLOSED;

// Pixel position of a side's border point (the centre for DIR_NONE).
ArtPoint tileArtBorder(Direction d);

// A tube from side s to side e along the route sprites follow.
void tileArtRoute(BITMAP* bmp, Direction s, Direction e, const TubeStyle& style);
// A tube from side s straight to a point (the centre for a hub).
void tileArtSpoke(BITMAP* bmp, Direction s, ArtPoint to, const TubeStyle& style);
// A tube along a polyline.
void tileArtTube(BITMAP* bmp, const ArtPoint* points, int count, const TubeStyle& style);

// A polygon given pointing right around (0, 0), scaled and turned to face d,
// placed at (cx, cy) and filled.
void tileArtPolygon(BITMAP* bmp, const ArtPoint* shape, int count, float cx, float cy, float scale, Direction d,
                    int colour);

// Unit vector of a direction (y down).
ArtPoint tileArtUnit(Direction d);

// A filled disc and a ring.
void tileArtDisc(BITMAP* bmp, float cx, float cy, float r, int colour);
void tileArtRing(BITMAP* bmp, float cx, float cy, float r0, float r1, int colour);

// Pictures of the tiles datafile, each into a cleared bitmap of its size.
void tileArtKind(BITMAP* bmp, int kind);  // kinds 0-172
void tileArtCornerOverlay(BITMAP* bmp, int corners);
void tileArtArrow(BITMAP* bmp, Direction d);          // 16x16
void tileArtSplitterArrow(BITMAP* bmp, Direction d);  // 8x8
// An 8x8 arrow at (x, y): fill, a lighter top-left rim (0 for none), an
// outline around it (0 for none), which takes the ring just outside.
void tileArtArrowMark(BITMAP* bmp, int x, int y, Direction d, int fill, int light, int edge);
// The minimum-speed obstacle's two chevrons, 12x12.
void tileArtChevrons(BITMAP* bmp);
void tileArtObstacle(BITMAP* bmp, int obstacle);  // 17-21, 12x12
void tileArtKey(BITMAP* bmp);                     // 12x12
void tileArtEggColour(BITMAP* bmp);               // 8x8
void tileArtDuck(BITMAP* bmp, Direction facing);  // 12x12
// Incubator faces: sad or happy, lit (fading) or hatching, frame 0-11.
void tileArtFace(BITMAP* bmp, bool sad, bool lit, int frame);

// The creatures and effects of the sprite datafile, one frame at a time.
#pragma once
#include <allegro.h>

// Who is drawn: colours of body, outline, beak and feet, and the cape of
// the super fowl.
struct FowlLook {
    int bodyRamp;  // ramp of the feathers, lightest first
    int outline;   // ring around the whole creature
    int beak;      // beak and feet
    int beakDark;
    int cape;      // ramp of the cape, 0 for none
    bool duck;     // long flat bill and upturned tail
    int headRamp;  // ramp of the head, 0 for the feathers' own
};

extern const FowlLook lookPocklet;
extern const FowlLook lookSuperPocklet;
extern const FowlLook lookDuck;
extern const FowlLook lookSuperDuck;

// Frame size of a fowl facing (0-7 in direction order): 12x10 diagonal,
// 14x10 sideways, 10x10 up and down; eggs are 8x6 in every facing.
void fowlFrameSize(int facing, int* w, int* h);
constexpr int EGG_W = 8;
constexpr int EGG_H = 6;

// One walking (or running) frame of n into a cleared bitmap of the frame size.
void drawFowlFrame(BITMAP* b, int facing, int frame, int frames, const FowlLook& look, bool running);
// One rolling frame of an egg; spots roll the way it travels.
void drawEggFrame(BITMAP* b, int facing, int frame, int frames, int ramp, int spotRamp);

// A fowl picture without legs in shades of one colour (blasts, flying body).
void drawFowlSilhouette(BITMAP* b, int facing, const FowlLook& look, int ramp, int outline, bool eyes);

// Soft puff of smoke of radius r in a grey ramp.
void drawPuff(BITMAP* b, int cx, int cy, int r, int ramp);
// A small outlined feather centred at (cx, cy), turned by angle (radians).
void drawFeather(BITMAP* b, double cx, double cy, double angle, int ramp);
// A curved outlined piece of eggshell centred at (cx, cy), turned by angle.
void drawShellPiece(BITMAP* b, double cx, double cy, double angle, int ramp);
// A four-pointed sparkle.
void drawSparkle(BITMAP* b, int x, int y, int size, int colour, int core);

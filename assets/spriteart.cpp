// Drawing the creatures and effects of the sprite datafile.
#include "assets/spriteart.h"

#include <cmath>

#include "assets/art.h"
#include "assets/palette.h"

// Pocklets are sunny yellow chicks, ducks white with green heads and
// orange bills; the
// super fowl wear capes (red for the pocklet, blue for the duck).
const FowlLook lookPocklet = {PAL_YELLOW, PAL_BROWN + SHADE_DEEP, PAL_ORANGE, PAL_ORANGE_DARK, 0, false, 0};
const FowlLook lookSuperPocklet = {PAL_YELLOW, PAL_BROWN + SHADE_DEEP, PAL_ORANGE, PAL_ORANGE_DARK, PAL_RED, false, 0};
const FowlLook lookDuck = {PAL_EGGSHELL, PAL_GREY + 12, PAL_ORANGE, PAL_ORANGE_DARK, 0, true, PAL_FOREST};
const FowlLook lookSuperDuck = {PAL_EGGSHELL, PAL_GREY + 12, PAL_ORANGE, PAL_ORANGE_DARK, PAL_BLUE, true, PAL_FOREST};

enum View { VIEW_SIDE, VIEW_DIAG_DOWN, VIEW_DIAG_UP, VIEW_FRONT, VIEW_BACK };

// Facing -> view, drawn facing right and mirrored for the left facings.
static View facingView(int facing, bool* mirrored) {
    static const View views[8] = {VIEW_DIAG_UP, VIEW_DIAG_UP, VIEW_DIAG_DOWN, VIEW_DIAG_DOWN,
                                  VIEW_SIDE,    VIEW_SIDE,    VIEW_BACK,      VIEW_FRONT};
    *mirrored = facing == 0 || facing == 2 || facing == 4;
    return views[facing & 7];
}

void fowlFrameSize(int facing, int* w, int* h) {
    *h = 10;
    if (facing == 4 || facing == 5) *w = 14;
    else if (facing == 6 || facing == 7) *w = 10;
    else *w = 12;
}

static void px(BITMAP* b, int x, int y, int c) {
    if (c > 0) putpixel(b, x, y, c);
}

// One pose of the waddle. The feet swing in turn on a circle: off is how
// far each foot is ahead of its hip, a lifted foot is the one swinging
// forward, the body dips when the feet are spread and leans over the
// planted foot.
struct Pose {
    int off[2];
    bool lift[2];
    int bob;
    int sway;
};

static Pose poseOf(int frame, int frames) {
    int poses = frames >= 6 ? 6 : frames >= 4 ? 4 : frames > 0 ? frames : 1;
    int p = frames > 0 ? (frame * poses / frames) % poses : 0;
    double a = 2.0 * M_PI * p / poses;
    double c = std::cos(a), s = std::sin(a);
    const int reach = 2;
    Pose pose;
    pose.off[0] = static_cast<int>(std::lround(reach * c));
    pose.off[1] = -pose.off[0];
    pose.lift[0] = s < -0.3;
    pose.lift[1] = s > 0.3;
    pose.bob = std::fabs(c) > 0.7 ? 1 : 0;
    pose.sway = s > 0.3 ? -1 : s < -0.3 ? 1 : 0;
    return pose;
}

struct Body {
    int cx, cy, rx, ry;  // body ball
    int hx, hy, hr;      // head ball
};

static Body bodyFor(View view, bool duck, const Pose& pose) {
    int bob = pose.bob;
    switch (view) {
        case VIEW_SIDE: return {6, 5 + bob, duck ? 5 : 4, 2, duck ? 9 : 10, 3 + bob, 2};
        case VIEW_DIAG_DOWN: return {5, 5 + bob, 4, 2, duck ? 7 : 8, 3 + bob, 2};
        case VIEW_DIAG_UP: return {5, 5 + bob, 4, 2, 7, 3 + bob, 2};
        case VIEW_FRONT:
        case VIEW_BACK: return {5, 6, 3, 2, 5 + pose.sway, 3 + bob, 2};
    }
    return {5, 5, 4, 2, 8, 3, 2};
}

// The super fowl's cape, drawn over the body: it hangs from the neck down
// the back and flutters behind.
static void drawCape(BITMAP* b, View view, int frame, int ramp, int hx, int hy, int cx, int cy, int rx) {
    int wave = frame & 1;
    switch (view) {
        case VIEW_SIDE:
        case VIEW_DIAG_DOWN:
        case VIEW_DIAG_UP: {
            int back = cx - rx;
            int pts[8] = {hx - 2, hy, hx - 1, hy + 2, back + 1, cy + 2 - wave, back - 1, cy - 1 - wave};
            polygon(b, 4, pts, ramp + SHADE_BRIGHT);
            line(b, hx - 2, hy, back - 1, cy - 1 - wave, ramp + SHADE_LIGHT);
            line(b, hx - 1, hy + 2, back + 1, cy + 2 - wave, ramp + SHADE_DARK);
            break;
        }
        case VIEW_BACK:
            for (int y = 4; y <= 8; ++y)
                for (int x = 2 + (y < 5); x <= 8 - (y < 5); ++x)
                    px(b, x, y, ramp + (x == 5 ? SHADE_MID : SHADE_BRIGHT));
            px(b, 2 + wave, 8, 0);
            break;
        case VIEW_FRONT:
            for (int y = 5; y <= 8; ++y) {
                px(b, 2, y, ramp + SHADE_MID);
                px(b, 8, y, ramp + SHADE_MID);
            }
            px(b, 3, 5, ramp + SHADE_BRIGHT);
            px(b, 7, 5, ramp + SHADE_BRIGHT);
            break;
    }
}

// A duck's face: a broad flat bill and a white collar under the head.
static void drawDuckFace(BITMAP* b, View view, const Body& body, int eye, int beak, int beakDark, int collar) {
    int hx = body.hx, hy = body.hy;
    switch (view) {
        case VIEW_SIDE:
            px(b, hx + 1, hy - 1, eye);
            px(b, hx + 3, hy, beak);
            px(b, hx + 4, hy, beak);
            px(b, hx + 3, hy + 1, beakDark);
            px(b, hx - 1, hy + 2, collar);
            px(b, hx, hy + 2, collar);
            break;
        case VIEW_DIAG_DOWN:
            px(b, hx + 1, hy - 1, eye);
            px(b, hx + 3, hy + 1, beak);
            px(b, hx + 2, hy + 2, beak);
            px(b, hx + 3, hy + 2, beakDark);
            px(b, hx - 1, hy + 2, collar);
            break;
        case VIEW_DIAG_UP:
            px(b, hx, hy - 1, eye);
            px(b, hx + 3, hy - 1, beak);
            px(b, hx + 2, hy - 2, beak);
            px(b, hx + 3, hy, beakDark);
            px(b, hx - 1, hy + 2, collar);
            px(b, hx, hy + 2, collar);
            break;
        case VIEW_FRONT:
            px(b, hx - 1, hy - 1, eye);
            px(b, hx + 1, hy - 1, eye);
            px(b, hx - 1, hy + 1, beak);
            px(b, hx, hy + 1, beak);
            px(b, hx + 1, hy + 1, beak);
            px(b, hx, hy + 2, beakDark);
            break;
        case VIEW_BACK:
            px(b, hx - 1, hy + 2, collar);
            px(b, hx, hy + 2, collar);
            px(b, hx + 1, hy + 2, collar);
            break;
    }
}

// The fowl facing right (or front/back) without outline and legs.
static void drawFowlBody(BITMAP* b, View view, int frame, int frames, const FowlLook& look, bool running, bool eyes,
                         int ramp) {
    Pose pose = poseOf(frame, frames);
    Body body = bodyFor(view, look.duck, pose);
    int head = eyes && look.headRamp ? look.headRamp : ramp;
    bool sideways = view == VIEW_SIDE || view == VIEW_DIAG_DOWN || view == VIEW_DIAG_UP;
    // Tail: a chick's stub, a duck's upturned point.
    if (sideways) {
        int tx = body.cx - body.rx;
        px(b, tx, body.cy - 1, ramp + SHADE_MID);
        if (look.duck) {
            px(b, tx, body.cy - 2, ramp + SHADE_MID);
            px(b, tx - 1, body.cy - 3 + pose.bob, ramp + SHADE_BRIGHT);
            px(b, tx + 1, body.cy - 2, ramp + SHADE_BRIGHT);
        }
    }
    artBall(b, body.cx, body.cy, body.rx, body.ry, ramp);
    artBall(b, body.hx, body.hy, body.hr, body.hr, head);

    // Wing: folded when walking, beating when running.
    int wingUp = running && (frame & 1);
    switch (view) {
        case VIEW_SIDE:
        case VIEW_DIAG_DOWN:
        case VIEW_DIAG_UP:
            if (wingUp) {
                px(b, body.cx - 2, body.cy - 2, ramp + SHADE_MIDDARK);
                px(b, body.cx - 1, body.cy - 2, ramp + SHADE_MIDDARK);
                px(b, body.cx, body.cy - 1, ramp + SHADE_MIDDARK);
            } else {
                px(b, body.cx - 2, body.cy, ramp + SHADE_MIDDARK);
                px(b, body.cx - 1, body.cy, ramp + SHADE_MIDDARK);
                px(b, body.cx, body.cy, ramp + SHADE_MIDDARK);
                px(b, body.cx - 1, body.cy + 1, ramp + SHADE_DARK);
            }
            break;
        case VIEW_FRONT:
        case VIEW_BACK: {
            int wy = body.cy - (wingUp ? 1 : 0);
            px(b, body.cx - body.rx, wy, ramp + SHADE_DARK);
            px(b, body.cx + body.rx, wy, ramp + SHADE_DARK);
            break;
        }
    }
    if (look.cape) drawCape(b, view, frame, look.cape, body.hx, body.hy, body.cx, body.cy, body.rx);

    // Face.
    int eye = eyes ? PAL_BLACK : 0;
    int beak = eyes ? look.beak : ramp + SHADE_DARK;
    int beakDark = eyes ? look.beakDark : ramp + SHADE_DEEP;
    if (look.duck) {
        drawDuckFace(b, view, body, eye, beak, beakDark, eyes ? ramp + SHADE_HIGHLIGHT : 0);
    } else {
        switch (view) {
            case VIEW_SIDE:
                px(b, body.hx + 1, body.hy - 1, eye);
                px(b, body.hx + 3, body.hy, beak);
                break;
            case VIEW_DIAG_DOWN:
                px(b, body.hx + 1, body.hy, eye);
                px(b, body.hx + 3, body.hy + 1, beak);
                break;
            case VIEW_DIAG_UP:
                px(b, body.hx + 1, body.hy - 1, eye);
                px(b, body.hx + 3, body.hy - 1, beak);
                break;
            case VIEW_FRONT:
                px(b, body.hx - 1, body.hy, eye);
                px(b, body.hx + 1, body.hy, eye);
                px(b, body.hx, body.hy + 1, beak);
                break;
            case VIEW_BACK: px(b, body.hx, body.hy - 1, ramp + SHADE_MIDDARK); break;
        }
    }
    // The super fowl's headband.
    if (look.cape && view != VIEW_BACK) px(b, body.hx - 1, body.hy - 2, look.cape + SHADE_BRIGHT);
}

static void drawLegs(BITMAP* b, View view, int frame, int frames, const FowlLook& look) {
    Pose pose = poseOf(frame, frames);
    if (view == VIEW_FRONT || view == VIEW_BACK) {
        // Seen from ahead or behind the feet take turns: the planted one
        // stands on the ground, the swinging one is tucked up.
        const int hips[2] = {4, 6};
        for (int k = 0; k < 2; ++k) {
            int hip = hips[k], toe = k == 0 ? hip - 1 : hip + 1;
            if (pose.lift[k]) {
                px(b, hip, 8, look.beak);
            } else {
                px(b, hip, 8, look.beakDark);
                px(b, hip, 9, look.beak);
                px(b, toe, 9, look.beak);
            }
        }
        return;
    }
    int hips[2] = {5, 7};
    if (view != VIEW_SIDE) {
        hips[0] = 4;
        hips[1] = 6;
    }
    for (int k = 0; k < 2; ++k) {
        int foot = hips[k] + pose.off[k];
        if (pose.lift[k]) {
            px(b, hips[k] + pose.off[k] / 2, 8, look.beakDark);
            px(b, foot, 8, look.beak);
            px(b, foot + 1, 8, look.beak);
        } else {
            px(b, hips[k] + pose.off[k] / 2, 8, look.beakDark);
            px(b, foot, 9, look.beak);
            px(b, foot + 1, 9, look.beak);
        }
    }
}

static void finishFacing(BITMAP* b, BITMAP* right, bool mirrored) {
    clear_bitmap(b);
    if (mirrored) draw_sprite_h_flip(b, right, 0, 0);
    else draw_sprite(b, right, 0, 0);
}

void drawFowlFrame(BITMAP* b, int facing, int frame, int frames, const FowlLook& look, bool running) {
    bool mirrored;
    View view = facingView(facing, &mirrored);
    BITMAP* right = create_bitmap_ex(8, b->w, b->h);
    clear_bitmap(right);
    drawFowlBody(right, view, frame, frames, look, running, true, look.bodyRamp);
    artOutline(right, look.outline);
    drawLegs(right, view, frame, frames, look);
    finishFacing(b, right, mirrored);
    destroy_bitmap(right);
}

void drawFowlSilhouette(BITMAP* b, int facing, const FowlLook& look, int ramp, int outline, bool eyes) {
    bool mirrored;
    View view = facingView(facing, &mirrored);
    BITMAP* right = create_bitmap_ex(8, b->w, b->h);
    clear_bitmap(right);
    FowlLook plain = look;
    plain.cape = 0;
    drawFowlBody(right, view, 0, 4, plain, false, false, ramp);
    if (eyes) {
        Body body = bodyFor(view, look.duck, poseOf(0, 4));
        px(right, body.hx + 1, body.hy - 1, PAL_WHITE);
        if (view == VIEW_FRONT) px(right, body.hx - 1, body.hy - 1, PAL_WHITE);
    }
    if (outline) artOutline(right, outline);
    finishFacing(b, right, mirrored);
    destroy_bitmap(right);
}

// The egg lies on its side: rows of its outline.
static const int eggRows[EGG_H][2] = {{2, 5}, {1, 6}, {0, 7}, {0, 7}, {1, 6}, {2, 5}};

static bool inEgg(int x, int y) { return y >= 0 && y < EGG_H && x >= eggRows[y][0] && x <= eggRows[y][1]; }

// Spots fixed on the shell, as directions from its centre.
static const double EGG_SPOTS[5][3] = {
    {0.20, -0.30, 0.93}, {-0.75, 0.35, 0.56}, {0.55, 0.70, -0.45}, {-0.30, -0.60, -0.74}, {0.85, -0.20, 0.48},
};

void drawEggFrame(BITMAP* b, int facing, int frame, int frames, int ramp, int spotRamp) {
    static const int dirX[8] = {-1, 1, -1, 1, -1, 1, 0, 0};
    static const int dirY[8] = {-1, -1, 1, 1, 0, 0, -1, 1};
    clear_bitmap(b);
    // The egg rolls over the board: it turns about the axis across its way
    // of travel, one whole turn over the strip, so no two frames match.
    double tx = dirX[facing & 7], ty = dirY[facing & 7];
    double len = std::sqrt(tx * tx + ty * ty);
    tx /= len;
    ty /= len;
    double angle = frames > 0 ? 2.0 * M_PI * frame / frames : 0.0;
    double c = std::cos(angle), sn = std::sin(angle);
    for (int y = 0; y < EGG_H; ++y)
        for (int x = eggRows[y][0]; x <= eggRows[y][1]; ++x) {
            bool edge = !inEgg(x - 1, y) || !inEgg(x + 1, y) || !inEgg(x, y - 1) || !inEgg(x, y + 1);
            double u = (x + 0.5 - 4.0) / 4.0, v = (y + 0.5 - 3.0) / 3.0;
            double light = -0.5 * u - 0.6 * v;
            int shade = 2 - static_cast<int>(std::lround(light * 2.5));
            if (shade < 1) shade = 1;
            if (shade > 4) shade = 4;
            int colour = ramp + (edge ? (x + y > 6 ? SHADE_DARKEST : SHADE_DEEP) : shade);
            // The point of the shell seen here, turned back to where it was
            // at the start: its part along the travel and the height change.
            double w = std::sqrt(std::fmax(0.0, 1.0 - u * u - v * v));
            double along = u * tx + v * ty;
            double across = -u * ty + v * tx;
            double a0 = along * c - w * sn;
            double w0 = along * sn + w * c;
            double p[3] = {a0 * tx - across * ty, a0 * ty + across * tx, w0};
            for (const auto& s : EGG_SPOTS) {
                double dot = p[0] * s[0] + p[1] * s[1] + p[2] * s[2];
                if (dot > 0.86 && w > 0.25) colour = spotRamp + (edge ? SHADE_DARKEST : SHADE_DEEP);
            }
            putpixel(b, x, y, colour);
        }
    putpixel(b, 2, 1, ramp + SHADE_HIGHLIGHT);
}

void drawPuff(BITMAP* b, int cx, int cy, int r, int ramp) {
    if (r <= 0) return;
    artBall(b, cx, cy, r, r, ramp);
}

// A loose piece drawn on its own, then ringed in its darkest shade and laid
// onto the frame, so pieces that cross stay apart.
template <typename Shade>
static void drawPiece(BITMAP* b, double cx, double cy, int reach, int ramp, Shade shadeAt) {
    int size = 2 * reach + 3;
    BITMAP* p = create_bitmap_ex(8, size, size);
    clear_bitmap(p);
    int ox = static_cast<int>(std::floor(cx)) - reach - 1, oy = static_cast<int>(std::floor(cy)) - reach - 1;
    for (int y = 1; y < size - 1; ++y)
        for (int x = 1; x < size - 1; ++x) {
            int shade = shadeAt(ox + x + 0.5 - cx, oy + y + 0.5 - cy);
            if (shade >= 0) putpixel(p, x, y, ramp + shade);
        }
    artOutline(p, ramp + SHADE_DARKEST);
    draw_sprite(b, p, ox, oy);
    destroy_bitmap(p);
}

void drawFeather(BITMAP* b, double cx, double cy, double angle, int ramp) {
    double ca = std::cos(angle), sa = std::sin(angle);
    drawPiece(b, cx, cy, 4, ramp, [&](double x, double y) {
        double along = x * ca + y * sa, across = -x * sa + y * ca;
        // A vane, wider near the tip end, with the quill down its middle.
        double half = 1.2 - 0.25 * along / 3.0;
        if (std::fabs(along) > 3.0 || std::fabs(across) > half) return -1;
        if (std::fabs(across) < 0.45 && along > -2.5) return static_cast<int>(SHADE_MIDDARK);
        return across < 0 ? static_cast<int>(SHADE_HIGHLIGHT) : static_cast<int>(SHADE_LIGHT);
    });
}

void drawShellPiece(BITMAP* b, double cx, double cy, double angle, int ramp) {
    double ca = std::cos(angle), sa = std::sin(angle);
    drawPiece(b, cx, cy, 3, ramp, [&](double x, double y) {
        // A curved sliver: part of a ring, its outside lit, its inside shaded.
        double along = x * ca + y * sa, across = -x * sa + y * ca;
        double r = std::hypot(along, across + 3.0);
        double a = std::atan2(along, across + 3.0);
        if (r < 1.9 || r > 3.6 || std::fabs(a) > 0.75) return -1;
        return r > 2.8 ? static_cast<int>(SHADE_LIGHT) : static_cast<int>(SHADE_MIDDARK);
    });
}

void drawSparkle(BITMAP* b, int x, int y, int size, int colour, int core) {
    for (int i = 1; i <= size; ++i) {
        putpixel(b, x + i, y, colour);
        putpixel(b, x - i, y, colour);
        putpixel(b, x, y + i, colour);
        putpixel(b, x, y - i, colour);
    }
    putpixel(b, x, y, core);
}

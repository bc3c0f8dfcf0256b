// Movement paths: straight, curved, through the centre and bouncing back.
#include "level/path.h"

#include "shell/settings.h"

// Every path is stored here. A buffer whose first x is PATH_END counts as empty, which is how
// pathsOfPlainPipe picks a free buffer.
static PathPoint pathBuffers[PATH_BUFFER_COUNT][PATH_BUFFER_POINTS];

// One in 16.16 fixed point, the format of Allegro's fixmul and fixdiv used below.
static const int32_t FIX_ONE = 0x10000;
// A straight or curved path has 128 points plus the end mark. A centre path has 129 plus the end,
// and a bounce path has 65 plus the end.
static const int32_t STRAIGHT_POINTS = 128;
static const int32_t BOUNCE_DEPTH = 32;

static bool pathEmpty(const PathPoint* p) { return p[0].x == PATH_END; }

static xoVec pointAdd(xoVec a, xoVec b) { return {a.x + b.x, a.y + b.y}; }
static xoVec pointSub(xoVec a, xoVec b) { return {a.x - b.x, a.y - b.y}; }

static void pathStraight(PathPoint* p, Direction s, Direction e) {
    xoVec start = directionBorderPoint(s);
    xoVec diff = pointSub(directionBorderPoint(e), start);
    // Nearest whole pixel, halves upward, then a 128th of it.
    xoVec step = {((diff.x + 0x8000) & ~0xffff) / STRAIGHT_POINTS, ((diff.y + 0x8000) & ~0xffff) / STRAIGHT_POINTS};
    for (int32_t i = 0; i < STRAIGHT_POINTS; ++i) p[i] = {start.x + i * step.x, start.y + i * step.y};
    p[STRAIGHT_POINTS] = {PATH_END, PATH_END};
}

static void pathCentreFrom(PathPoint* centre, const PathPoint* straight) {
    // The first 64 points are copied, then the PATH_CENTRE mark at the halfway point, then the
    // other 64, so the centre path is one entry longer than the straight path.
    for (int32_t i = 0; i < 64; ++i) centre[i] = straight[i];
    centre[64] = {PATH_CENTRE, PATH_CENTRE};
    for (int32_t i = 64; i < STRAIGHT_POINTS; ++i) centre[i + 1] = straight[i];
    centre[STRAIGHT_POINTS + 1] = {PATH_END, PATH_END};
}

static void pathBounceFrom(PathPoint* bounce, const PathPoint* straight) {
    bounce[0] = straight[0];
    // The first step along the straight path is the starting velocity.
    xoVec d = pointSub(straight[1], straight[0]);
    for (int32_t k = 1; k <= BOUNCE_DEPTH; ++k) {
        // Dividing before multiplying truncates toward zero, so the step shrinks to about 19/20
        // each time: 0x4000 becomes 16384 / 20 * 19 = 15561. Each entry k is mirrored at 65 - k,
        // so after 32 steps in, the path walks back over the same points, and point 32 appears
        // twice at the turn.
        d = {(d.x / 20) * 19, (d.y / 20) * 19};
        bounce[k] = pointAdd(bounce[k - 1], d);
        bounce[2 * BOUNCE_DEPTH + 1 - k] = bounce[k];
    }
    bounce[2 * BOUNCE_DEPTH + 1] = {PATH_END, PATH_END};
}

static bool inTopRow(Direction d) { return d == DIR_UP_LEFT || d == DIR_UP || d == DIR_UP_RIGHT; }
static bool inBottomRow(Direction d) { return d == DIR_DOWN_LEFT || d == DIR_DOWN || d == DIR_DOWN_RIGHT; }
static bool inLeftColumn(Direction d) { return d == DIR_UP_LEFT || d == DIR_LEFT || d == DIR_DOWN_LEFT; }
static bool inRightColumn(Direction d) { return d == DIR_UP_RIGHT || d == DIR_RIGHT || d == DIR_DOWN_RIGHT; }

// How far each end's tangent pulls, by the kind of turn; below 1.0 the
// tangents would leave the square and the sums overflow.
static int32_t curveDivisorSetting(Direction s, Direction e);
// Clamps the setting to at least 1.0, which keeps pb's starting offset n - 1.0 from going
// negative.
static int32_t curveDivisor(Direction s, Direction e) {
    int32_t n = curveDivisorSetting(s, e);
    return n < FIX_ONE ? FIX_ONE : n;
}

static int32_t curveDivisorSetting(Direction s, Direction e) {
    // The diagonal directions are the ones numbered below DIR_LEFT.
    bool sDiag = s < DIR_LEFT, eDiag = e < DIR_LEFT;
    if (sDiag && eDiag) return curveinterplinelenghdivisor_diagonalhalf;
    if (!sDiag && !eDiag) return curveinterplinelenghdivisor_orthgonalhalf;
    // A turn counts as opposite when start and end lie on opposite rows or columns of the square,
    // for example DIR_UP_LEFT to DIR_DOWN.
    bool opposite = (inTopRow(s) && inBottomRow(e)) || (inBottomRow(s) && inTopRow(e)) ||
                    (inLeftColumn(s) && inRightColumn(e)) || (inRightColumn(s) && inLeftColumn(e));
    return opposite ? curveinterplinelenghdivisor_quater : curveinterplinelenghdivisor_threequaters;
}

// Blends two moving points. pa slides from the start toward the opposite border by 1/n of the way
// across. pb slides from before + (n - 1)·b toward the end, where b is (end - before)/n. Point i
// is pb·t + pa·(1 - t) with t = i/128. With n = 2.0, pa goes from the start to the square's middle
// and pb from the middle to the end, which gives a quadratic curve. The last point, at t =
// 127/128, falls just short of the end.
static void pathCurved(PathPoint* p, Direction s, Direction e) {
    xoVec start = directionBorderPoint(s);
    xoVec across = directionBorderPoint(directionOpposite(s));
    xoVec end = directionBorderPoint(e);
    xoVec before = directionBorderPoint(directionOpposite(e));
    int32_t n = curveDivisor(s, e);
    xoVec a = {fixdiv(across.x - start.x, n), fixdiv(across.y - start.y, n)};
    xoVec b = {fixdiv(end.x - before.x, n), fixdiv(end.y - before.y, n)};
    xoVec pa = start;
    xoVec pb = {fixmul(b.x, n - FIX_ONE) + before.x, fixmul(b.y, n - FIX_ONE) + before.y};
    xoVec da = {a.x / STRAIGHT_POINTS, a.y / STRAIGHT_POINTS};
    xoVec db = {b.x / STRAIGHT_POINTS, b.y / STRAIGHT_POINTS};
    for (int32_t i = 0; i < STRAIGHT_POINTS; ++i) {
        int32_t t = i * (FIX_ONE / STRAIGHT_POINTS);
        p[i] = {fixmul(pb.x, t) + fixmul(pa.x, FIX_ONE - t), fixmul(pb.y, t) + fixmul(pa.y, FIX_ONE - t)};
        pa = pointAdd(pa, da);
        pb = pointAdd(pb, db);
    }
    p[STRAIGHT_POINTS] = {PATH_END, PATH_END};
}

static bool kindIsStraight(TileKind k) {
    return k == TILE_PIPE_LEFT_RIGHT || k == TILE_PIPE_UP_DOWN || k == TILE_PIPE_UPLEFT_DOWNRIGHT ||
           k == TILE_PIPE_UPRIGHT_DOWNLEFT;
}

static void pathsOfPlainPipe(TileKind k) {
    TileDef* def = &tileDefs[k];
    // Each plain pipe kind k owns buffers 2(k - 1) and 2(k - 1) + 1, so this numbering assumes
    // plain pipe kinds start at 1.
    PathPoint* first = pathBuffers[2 * (k - 1)];
    PathPoint* second = pathBuffers[2 * (k - 1) + 1];
    for (Direction s = 0; s < DIRECTION_COUNT; ++s) {
        if (!(def->exitMask & (1u << s))) {
            def->exitSide[s] = DIR_NONE;
            def->paths[s] = nullptr;
            continue;
        }
        // Sides are visited in increasing order, so the lower-numbered entry takes the first
        // buffer and the other entry takes the second. pathsBorrowed relies on this order.
        PathPoint* p = pathEmpty(first) ? first : second;
        def->paths[s] = p;
        Direction e = def->exitSide[s];
        if (kindIsStraight(k)) {
            pathStraight(p, s, e);
            // Only straight pipes fill the centre and bounce buffers of their entry sides. Those
            // are the buffers that centre paths and tileBouncePath hand out.
            pathCentreFrom(pathBuffers[PATH_CENTRE_BUFFER_FIRST + s], p);
            pathBounceFrom(pathBuffers[PATH_BOUNCE_BUFFER_FIRST + s], p);
        } else {
            pathCurved(p, s, e);
        }
    }
}

// Interchanges and taps ride on the plain pipe with the same route.
static void pathsBorrowed(TileKind k) {
    TileDef* def = &tileDefs[k];
    for (Direction s = 0; s < DIRECTION_COUNT; ++s) {
        Direction e = def->exitSide[s];
        def->paths[s] = nullptr;
        if (e == DIR_NONE) continue;
        // Finds the first pipe kind, up to TILE_UNUSED, with the same exit for entry s. The route
        // is used only if that kind is a plain pipe. e > s means s was the lower side, which got
        // the first buffer in pathsOfPlainPipe.
        for (TileKind p = tileFamilies[TILE_FAMILY_PIPE].first; p <= TILE_UNUSED; ++p) {
            if (tileDefs[p].exitSide[s] != e) continue;
            if (tileKindIsPlainPipe(p)) def->paths[s] = pathBuffers[2 * (p - 1) + (e > s ? 0 : 1)];
            break;
        }
    }
}

static void pathsThroughCentre(TileKind k) {
    TileDef* def = &tileDefs[k];
    for (Direction s = 0; s < DIRECTION_COUNT; ++s)
        def->paths[s] = def->exitSide[s] == DIR_NONE ? nullptr : pathBuffers[PATH_CENTRE_BUFFER_FIRST + s];
}

// Every point after the first becomes the step from the previous position.
static void pathToSteps(PathPoint* p) {
    xoVec previous = p[0];
    // The first point stays absolute. PATH_CENTRE marks are kept and skipped, so the step after a
    // mark is measured from the point before it. For example, (10,0),(12,0) becomes (10,0),(2,0).
    for (int32_t i = 1; i < PATH_BUFFER_POINTS && p[i].x != PATH_END; ++i) {
        if (p[i].x == PATH_CENTRE) continue;
        xoVec here = p[i];
        p[i] = pointSub(here, previous);
        previous = here;
    }
}

void tileBuildPaths() {
    // Resetting every buffer to empty lets pathsOfPlainPipe pick first buffers again, so a rebuild
    // starts from the same state.
    for (auto& buffer : pathBuffers) buffer[0] = {PATH_END, PATH_END};
    for (TileKind k = 0; k < TILE_PLACEABLE_COUNT; ++k) {
        if (tileKindIsPlainPipe(k)) {
            pathsOfPlainPipe(k);
        } else if (tileKindIsInterchange(k) || k == TILE_POCKLET_TAP || k == TILE_DUCK_EGG_TAP) {
            pathsBorrowed(k);
        } else if (k > TILE_DUCK_EGG_TAP) {
            pathsThroughCentre(k);
        } else {
            // All other kinds get no paths.
            for (auto& path : tileDefs[k].paths) path = nullptr;
        }
    }
    // Turning points into steps once per buffer, after all kinds are filled, keeps a buffer shared
    // by several kinds from being converted twice.
    for (auto& buffer : pathBuffers)
        if (!pathEmpty(buffer)) pathToSteps(buffer);
}

const PathPoint* tileCentrePath(Direction side) {
    if (side < 0 || side >= DIRECTION_COUNT) return nullptr;
    // An out-of-range side gives null. After tileBuildPaths the path is in step form.
    return pathBuffers[PATH_CENTRE_BUFFER_FIRST + side];
}

const PathPoint* tileBouncePath(Direction side) {
    if (side < 0 || side >= DIRECTION_COUNT) return nullptr;
    return pathBuffers[PATH_BOUNCE_BUFFER_FIRST + side];
}

const PathPoint* tilePathBuffer(int32_t n) {
    // An out-of-range buffer number gives null; otherwise the raw buffer is returned, empty or
    // filled.
    if (n < 0 || n >= PATH_BUFFER_COUNT) return nullptr;
    return pathBuffers[n];
}

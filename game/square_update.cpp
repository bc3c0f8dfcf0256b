// The per-step update behaviours of the squares, their lights, the counter
// squares and the player's clicks.
#include "game/counters.h"
#include "game/play_rules.h"
#include "shell/audio.h"
#include "shell/settings.h"
#include "shell/sound_slots.h"
#include "xo/xogfx.h"

// Replaces the whole held word of layer 3, so any SQUARE_LIT_DRAWN bit from an earlier light is
// dropped and the countdown restarts from count, cut to the SQUARE_LIT_COUNT field.
void squareLight(Square* square, uint32_t count) {
    square->layers[3].heldWord = static_cast<intptr_t>(count & SQUARE_LIT_COUNT) | SQUARE_LIT;
    square->redraw = -1;
}

// Counts a lit square's light down by one per call, stopping at zero; an unlit word is left alone
// and causes no redraw.
void squareIlluminationTick(Square* square) {
    intptr_t& w = square->layers[3].heldWord;
    if (!(w & SQUARE_LIT)) return;
    intptr_t count = w & SQUARE_LIT_COUNT;
    if (count > 0) --count;
    w = (w & ~SQUARE_LIT_COUNT) | count;
    // Lit and drawn bits go together, and only once the count is zero and the light has been
    // drawn: a word at count 1 with SQUARE_LIT_DRAWN set goes dark in this same call, while one
    // never drawn stays lit at zero.
    if (count == 0 && (w & SQUARE_LIT_DRAWN)) w &= ~(SQUARE_LIT | SQUARE_LIT_DRAWN);
    square->redraw = -1;
}

void squareIncubatorRestartFace(Square* square) {
    // The count starts at INCUBATOR_FACE_FRAMES, which squareIncubatorFaceFrame clamps to frame 0,
    // and the face byte is 1, so the next squareUpdateIncubator call lowers the count at once.
    square->layers[3].heldWord = INCUBATOR_FACE_FRAMES | SQUARE_LIT;
    square->layers[3].tileType = 1;
    square->redraw = -1;
}

void squareUpdateNone(Square*, int32_t, int32_t) {}

void squareUpdateIllumination(Square* square, int32_t, int32_t) { squareIlluminationTick(square); }

// Unlike squareUpdateIllumination, redraws every step whether or not the square is lit.
void squareUpdateHighlighted(Square* square, int32_t, int32_t) {
    squareIlluminationTick(square);
    square->redraw = -1;
}

void squareUpdateDelayHighlighted(Square* square, int32_t, int32_t) { square->redraw = -1; }

// True when list number list of this square holds a sprite whose own square is this one; sprites
// listed there that belong to other squares don't count.
static bool listHoldsSpriteOf(Square* square, int32_t list) {
    xoList* head = &square->spriteLists[list];
    for (xoList* n = xoListFirst(head); n; n = xoListNext(head, n))
        if (spriteLinkFromList(n)->sprite->square == square) return true;
    return false;
}

void squareSwitchInterchange(Square* square, int32_t column, int32_t row, SoundSlot sound) {
    squareLayerToggleInterchange(&square->layers[2]);
    // Bit 0 of layer 2's held word flips with the interchange, which squareFollowOccupation relies
    // on.
    square->layers[2].heldWord ^= 1;
    squareLight(square, illuminationcountdowninterchange);
    squarePlaySound(column, row, sound);
}

// Switches the interchange of layer 2 when the occupied bits disagree.
static void squareFollowOccupation(Square* square, int32_t column, int32_t row, SoundSlot sound) {
    intptr_t& bits = square->layers[0].heldWord;
    const bool now = (bits & CONTROL_OCCUPIED_NOW) != 0, before = (bits & CONTROL_OCCUPIED_BEFORE) != 0;
    // CONTROL_OCCUPIED_BEFORE is brought into line with NOW after switching, so each change of
    // occupancy switches the interchange once, not on every step it lasts.
    if (now != before) {
        // The switched word ends up saying whether it is occupied.
        square->layers[2].heldWord = now ? 0 : 1;
        squareSwitchInterchange(square, column, row, sound);
        if (now) bits |= CONTROL_OCCUPIED_BEFORE;
        else bits &= ~CONTROL_OCCUPIED_BEFORE;
    }
    squareIlluminationTick(square);
}

void squareUpdateFullnessInterchange(Square* square, int32_t column, int32_t row) {
    // Only clears CONTROL_OCCUPIED_NOW, when list 2 has none of this square's sprites; this
    // function never sets it.
    if (!listHoldsSpriteOf(square, 2)) square->layers[0].heldWord &= ~CONTROL_OCCUPIED_NOW;
    squareFollowOccupation(square, column, row, SOUND_INTERCHANGE_SWITCHES);
}

void squareUpdateFullnessControlPipe(Square* square, int32_t column, int32_t row) {
    intptr_t& bits = square->layers[0].heldWord;
    if (listHoldsSpriteOf(square, 0)) bits |= CONTROL_OCCUPIED_NOW;
    else bits &= ~CONTROL_OCCUPIED_NOW;
    squareFollowOccupation(square, column, row, SOUND_CONTROL_PIPE_SWITCHES);
}

void squareUpdateObjectControlPipe(Square* square, int32_t column, int32_t row) {
    intptr_t& bits = square->layers[0].heldWord;
    // CONTROL_CHANGED asks for one handling; with TOGGLE_PENDING also set the interchange
    // switches, otherwise only the light and sound happen.
    if (bits & CONTROL_CHANGED) {
        if (bits & CONTROL_TOGGLE_PENDING) {
            squareSwitchInterchange(square, column, row, SOUND_CONTROL_PIPE_SWITCHES);
        } else {
            // Changed and changed back within the step: lit and heard all the same.
            squareLight(square, illuminationcountdowninterchange);
            squarePlaySound(column, row, SOUND_CONTROL_PIPE_SWITCHES);
        }
        // Both request bits go, so the same change is not handled again next step.
        bits &= ~(CONTROL_CHANGED | CONTROL_TOGGLE_PENDING);
    }
    squareIlluminationTick(square);
}

void squareUpdateIncubator(Square* square, int32_t, int32_t) {
    intptr_t& w = square->layers[3].heldWord;
    // Only the low byte of layer 3's tileType is the face countdown; every write keeps the upper
    // bits.
    int32_t& faceCountdown = square->layers[3].tileType;
    if (w & SQUARE_LIT) {
        const int32_t was = faceCountdown & 0xff;
        faceCountdown = (faceCountdown & ~0xff) | ((was - 1) & 0xff);
        // When the byte steps from 1 to 0 the face moves on: at count zero the light ends,
        // otherwise the count drops by one and the byte restarts at
        // animframecountdownincubatorfacedisappear.
        if (was == 1) {
            if ((w & SQUARE_LIT_COUNT) == 0) {
                w &= ~(SQUARE_LIT | SQUARE_LIT_DRAWN);
            } else {
                // Decrementing the whole word lowers the count field, which was just found
                // nonzero.
                --w;
                faceCountdown = (faceCountdown & ~0xff) | (animframecountdownincubatorfacedisappear & 0xff);
            }
        }
        square->redraw = -1;
    }
    int32_t& shake = square->layers[2].tileType;
    // The shake count in the low byte of layer 2's tileType runs down to zero and stops, redrawing
    // while it lasts.
    if (shake & 0xff) {
        shake = (shake & ~0xff) | ((shake & 0xff) - 1);
        square->redraw = -1;
    }
    // A held sprite keeps the square redrawn each step, as its unlit face frame follows that
    // sprite's countdown.
    if (square->layers[0].heldSprite) square->redraw = -1;
}

int32_t squareIncubatorFaceFrame(const Square* square) {
    int32_t f = 0;
    const Sprite* h = square->layers[0].heldSprite;
    const intptr_t w = square->layers[3].heldWord;
    if (w & SQUARE_LIT) {
        // The frame rises as the count falls; a count of 0 gives the last frame,
        // INCUBATOR_FACE_FRAMES - 1.
        f = INCUBATOR_FACE_FRAMES - 1 - static_cast<int32_t>(w & SQUARE_LIT_COUNT);
    } else if (h && gameLevel && gameLevel->hatchTime > 0) {
        // With hatchTime 60, a countdown of 60 gives 11 - 708 / 60 = 0 and a countdown of 1 gives
        // 11; a hatchTime of zero or less leaves frame 0.
        f = 11 - (h->countdown * 12 - 12) / gameLevel->hatchTime;
    }
    if (f < 0) f = 0;
    if (f > INCUBATOR_FACE_FRAMES - 1) f = INCUBATOR_FACE_FRAMES - 1;
    return f;
}

void squareUpdateExit(Square* square, int32_t, int32_t) {
    squareIlluminationTick(square);
    // 1 once the fowl counted reach the number still needed, else 0.
    const intptr_t enough =
        counterGet(COUNTER_SIDE_POCKLETS, COUNTER_FOWL) >= counterGet(COUNTER_SIDE_POCKLETS, COUNTER_STILL_NEEDED) ? 1
                                                                                                                   : 0;
    // Layer 1's held word keeps the last answer, so the exit is redrawn only when it changes.
    if (enough != square->layers[1].heldWord) {
        square->layers[1].heldWord = enough;
        square->redraw = -1;
    }
}

void gameLightExits() {
    // The exits form a chain through layer 0's heldSquare, ending at null.
    for (Square* e = gameExits; e; e = e->layers[0].heldSquare) squareLight(e, illuminationcountdownexittilesnumbers);
}

void gameRedrawExitsOfColour(int32_t colour) {
    for (Square* e = gameExits; e; e = e->layers[0].heldSquare)
        if (e->layers[0].tileType == colour) e->redraw = -1;
}

// Counts: 0 layer 1 type, 1 layer 1 held, 2 layer 2 type, 3 layer 2 held,
// 4 layer 3 type.
static void counterAdd(Square* square, int32_t index) {
    // Any index other than 0 to 3, negatives included, counts on layer 3's tileType.
    switch (index) {
        case 0: ++square->layers[1].tileType; break;
        case 1: ++square->layers[1].heldWord; break;
        case 2: ++square->layers[2].tileType; break;
        case 3: ++square->layers[2].heldWord; break;
        default: ++square->layers[3].tileType; break;
    }
}

uint32_t squareCounterValue(const Square* square, int32_t index) {
    switch (index) {
        case 0: return static_cast<uint32_t>(square->layers[1].tileType);
        case 1: return static_cast<uint32_t>(square->layers[1].heldWord);
        case 2: return static_cast<uint32_t>(square->layers[2].tileType);
        case 3: return static_cast<uint32_t>(square->layers[2].heldWord);
        default: return static_cast<uint32_t>(square->layers[3].tileType);
    }
}

void squareCounterCount(Square* square, int32_t kind) {
    const bool egg = spriteKindIsEgg(kind), duck = spriteKindIsDuck(kind);
    // The low two bits of layer 0's tileType choose how this counter square sorts what it counts.
    switch (square->layers[0].tileType & 3) {
        case 0: counterAdd(square, duck ? 1 : 0); break;
        case 1: counterAdd(square, egg ? 1 : 0); break;
        case 2:
            // Eggs aren't counted; a kind both super and radioactive adds to counters 1, 2 and 3,
            // a plain one only to 0.
            if (egg) break;
            if (!spriteKindIsSuper(kind) && !spriteKindIsRadioactive(kind)) counterAdd(square, 0);
            if (spriteKindIsSuper(kind)) counterAdd(square, 1);
            if (spriteKindIsRadioactive(kind)) counterAdd(square, 2);
            if (spriteKindIsSuper(kind) && spriteKindIsRadioactive(kind)) counterAdd(square, 3);
            break;
        default:
            // Only eggs count: the duck egg on counter 4, other eggs on the counter given by their
            // colour, with colours outside 0 to 3 falling to counter 4.
            if (!egg) break;
            counterAdd(square, kind == SPRITE_KIND_DUCK_EGG ? 4 : spriteEggColour(kind));
            break;
    }
    square->redraw = -1;
}

void squareClickPlayerInterchange(Square* square, int32_t column, int32_t row) {
    const SquareLayer* junction = &square->layers[2];
    // Only a layer 2 of tileType 1 holding an interchange kind answers the click.
    if (junction->tileType == 1 && tileKindIsInterchange(squareLayerKind(junction)))
        squareSwitchInterchange(square, column, row, SOUND_INTERCHANGE_SWITCHES);
}

void squareClickDelay(Square* square, int32_t, int32_t) { squareDelayRelease(square, 0); }

// A click acts through the square's installed behaviour: a tile that plays
// as a plain tile (a second special one) ignores it, and so do the run-time
// words its layer holds for the special tile below.
void squareClick(Square* square, int32_t column, int32_t row) {
    if (square && square->click) square->click(square, column, row);
}

void gameReleaseDelayedEggs() {
    if (!gameSpritePool.records) return;
    bool released = false;
    // Each live sprite held in the delayed state and not leaving asks the square under it to
    // release every layer that holds it.
    for (Sprite* s = spritePoolLiveAfter(&gameSpritePool, nullptr); s; s = spritePoolLiveAfter(&gameSpritePool, s)) {
        if (s->mainState != SPRITE_DELAYED || s->subState == SPRITE_SUB_LEAVING) continue;
        Square* D = playSquareAt(s->column, s->row);
        if (!D) continue;
        for (int32_t l = 0; l < SQUARE_LAYER_COUNT; ++l)
            if (D->layers[l].heldSprite == s && squareDelayRelease(D, l)) released = true;
    }
    // One sound at the screen's centre however many were released, and none when none were.
    if (released) soundPlayAt(SOUND_DELAYED_EGGS_RELEASED, xoGetScreenWidth() / 2, xoGetScreenHeight() / 2);
}

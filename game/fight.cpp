// Fowl of the two species meeting: fights, superfowl clashes, punches and
// bomb explosions.
#include <initializer_list>

#include "game/counters.h"
#include "game/play_rules.h"
#include "shell/settings.h"
#include "shell/sound_slots.h"

// The kind number without a call: this runs for every pair in a square.
static inline int32_t kindIndex(const Sprite* s) { return static_cast<int32_t>(s->kind - spriteAnimSets); }

// Searches one sprite list of a square for a sprite that can fight m. The sprite must be of the
// other species, not an egg, not already fighting, losing or clashing, not a lit bomb and not
// vanishing, and it must overlap m. A null square or an out-of-range list index gives nullptr.
static Sprite* spriteFindOpponentIn(Sprite* m, Square* square, int32_t list) {
    if (!square || list < 0 || list >= SQUARE_SPRITE_LIST_COUNT) return nullptr;
    // Only the duck bit is kept, so two sprites are the same species exactly when their masked
    // kind numbers are equal.
    const int32_t duckM = kindIndex(m) & SPRITE_KIND_BIT_DUCK;
    xoList* head = &square->spriteLists[list];
    // The list is circular, with head as its sentinel, so an empty list (head->next == head) runs
    // no iterations.
    for (xoList* n = head->next; n != head; n = n->next) {
        Sprite* o = spriteLinkFromList(n)->sprite;
        if (o == m || !o->kind) continue;
        const int32_t ko = kindIndex(o);
        if ((ko & SPRITE_KIND_BIT_DUCK) == duckM || (ko & SPRITE_KIND_BIT_EGG)) continue;
        if (o->mainState == SPRITE_FIGHTING || o->mainState == SPRITE_LOSER || o->mainState == SPRITE_SUPER_CLASH)
            continue;
        if (o->subState == SPRITE_SUB_BOMB_LIT || o->subState == SPRITE_SUB_VANISHING) continue;
        // The first overlapping sprite in list order is the opponent; any later ones are ignored
        // this time.
        if (spritesOverlap(m, o)) return o;
    }
    return nullptr;
}

// State and countdown are always set together, so a new state never runs on the previous state's
// countdown.
static void spriteStartState(Sprite* s, int32_t state, int32_t countdown) {
    s->mainState = state;
    s->countdown = countdown;
}

void spriteFightTest(Sprite* m) {
    // No fowl of the other side lives: nobody to fight.
    if (spriteLiveFowl[(kindIndex(m) & SPRITE_KIND_BIT_DUCK) ? 0 : 1] == 0) return;
    // The square under the first link is searched on m's own layer first; the second link's square
    // is searched only when nothing is found there.
    Sprite* o = spriteFindOpponentIn(m, m->links[0].square, m->layer);
    // The second link is looked at only when its list pointer is set.
    if (!o && m->links[1].list.next) o = spriteFindOpponentIn(m, m->links[1].square, m->links[1].layer);
    if (!o) return;

    const int32_t km = spriteKindOf(m), ko = spriteKindOf(o);
    const bool superM = spriteKindIsSuper(km), superO = spriteKindIsSuper(ko);
    // A non-super opponent caught laying has its square's held sprite cleared; a superfowl keeps
    // laying.
    if (o->mainState == SPRITE_LAYING && !superO) squareClearHeldSprite(o);

    // Each flies off away from the other, as they stand now.
    m->punchX = m->x - o->x;
    m->punchY = m->y - o->y;
    // The opponent's vector is the exact negation: m at (100, 40) and o at (90, 40) give m (10, 0)
    // and o (-10, 0).
    o->punchX = -m->punchX;
    o->punchY = -m->punchY;

    // Four outcomes: two superfowl clash, a single superfowl wins outright, or two ordinary fowl
    // fight on equal terms.
    if (superM && superO) {
        // Both clashing sprites count down timedefeatsuperfowl, and only one clash sound is played
        // for the pair.
        spriteStartState(m, SPRITE_SUPER_CLASH, timedefeatsuperfowl);
        spriteStartState(o, SPRITE_SUPER_CLASH, timedefeatsuperfowl);
        spritePlaySound(m, SOUND_SUPER_CLASH);
    } else if (superM) {
        // The winner counts down timefightsuperfowl and the loser timedefeatsuperfowl; the sound
        // names the winner's species.
        spriteStartState(m, SPRITE_WINNER, timefightsuperfowl);
        spriteStartState(o, SPRITE_LOSER, timedefeatsuperfowl);
        spritePlaySound(m, spriteKindIsDuck(km) ? SOUND_SUPER_DUCK_WINS : SOUND_SUPER_POCKLET_WINS);
    } else if (superO) {
        spriteStartState(m, SPRITE_LOSER, timedefeatsuperfowl);
        spriteStartState(o, SPRITE_WINNER, timefightsuperfowl);
        spritePlaySound(o, spriteKindIsDuck(ko) ? SOUND_SUPER_DUCK_WINS : SOUND_SUPER_POCKLET_WINS);
    } else {
        // Both fighters restart their animation at frame 0 with the fight cloud's frame delay, so
        // the pair animates in step.
        for (Sprite* s : {m, o}) {
            spriteStartState(s, SPRITE_FIGHTING, timefight);
            s->frame = 0;
            s->frameCountdown = static_cast<int32_t>(apdfightcloud.delay);
        }
        spritePlaySound(m, SOUND_FIGHT);
    }
    // Each sprite records the other as its partner, which ties the two sprites' states to the same
    // encounter.
    m->partner = o;
    o->partner = m;
    const SquareGrid grid = playGrid();
    // Both sprites are relinked after their states change.
    spriteRelink(m, &grid);
    spriteRelink(o, &grid);
}

static void effectMakeOwnerless(EffectSprite* e) { effectSpriteDropOwner(e); }

// Turns a beaten fowl into a flying body and a burst of feathers, then takes the sprite out of
// play and lowers its side's fowl counter.
void spritePunch(Sprite* s) {
    const SquareGrid grid = playGrid();
    const int32_t kind = spriteKindOf(s);
    const bool duck = spriteKindIsDuck(kind);
    int32_t vx = s->punchX, vy = s->punchY;
    // Two fowl on the same point: straight up.
    if (vx == 0 && vy == 0) vy = -0x10000;
    EffectSprite* body = effectSpritePoolSpawn(&gameEffectPool, duck ? EFFECT_FLYING_DUCK : EFFECT_FLYING_POCKLET,
                                               &grid, s->column, s->row, s, -1, nullptr, 0, 0);
    if (body) {
        // Dividing by |v| times the constant normalises the vector, so every body flies at
        // 1/punchforcemagnitudeoneovermultiplier whatever the distance. For example, a vector (3,
        // 4) has length 5 and gives velocity (3/5k, 4/5k), of length 1/k.
        const fixed scale = fixmul(fixhypot(vx, vy), punchforcemagnitudeoneovermultiplier);
        body->vx = fixdiv(vx, scale);
        body->vy = fixdiv(vy, scale);
    }
    // Both effects are spawned with s as owner and detached before s is removed below.
    effectMakeOwnerless(body);
    effectMakeOwnerless(effectSpritePoolSpawn(&gameEffectPool,
                                              duck ? EFFECT_FEATHERS_BEATEN_DUCK : EFFECT_FEATHERS_BEATEN_POCKLET,
                                              &grid, s->column, s->row, s, -1, nullptr, 0, DIRMASK_DOWN));
    const int32_t side = spriteSide(kind);
    spriteRemoveFromPlay(s);
    counterDecrement(side, COUNTER_FOWL);
}

// Blows up an egg or a fowl. It returns at once when there is no sprite, no kind or no level.
// Otherwise it spawns a blast effect and a debris effect, plays the explosion, removes the sprite
// and lowers the matching counter.
void spriteExplode(Sprite* s) {
    if (!s || !s->kind || !gameLevel) return;
    const SquareGrid grid = playGrid();
    const int32_t kind = spriteKindOf(s);
    const int32_t side = spriteSide(kind);
    const bool egg = spriteKindIsEgg(kind);
    int32_t blast, debris;
    // Duck eggs have a single blast and shell type; pocklet eggs pick theirs by colour offset;
    // fowl pick theirs by side.
    if (kind == SPRITE_KIND_DUCK_EGG) {
        blast = EFFECT_BLOWN_UP_FIRST + 6;
        debris = EFFECT_EGGSHELL_DUCK_EGG;
    } else if (egg) {
        blast = EFFECT_BLOWN_UP_FIRST + 2 + spriteEggColour(kind);
        debris = EFFECT_EGGSHELL_POCKLET_EGG + spriteEggColour(kind);
    } else {
        blast = EFFECT_BLOWN_UP_FIRST + side;
        debris = side ? EFFECT_FEATHERS_EXPLODED_DUCK : EFFECT_FEATHERS_EXPLODED_POCKLET;
    }
    effectMakeOwnerless(
        effectSpritePoolSpawn(&gameEffectPool, blast, &grid, s->column, s->row, s, -1, nullptr, 0, DIRMASK_DOWN));
    // An exitSide outside the direction range falls back to DIR_DOWN. The debris is then given the
    // opposite direction plus a mask holding only e's bit.
    const Direction e = s->exitSide >= 0 && s->exitSide < DIRECTION_COUNT ? s->exitSide : DIR_DOWN;
    effectMakeOwnerless(effectSpritePoolSpawn(&gameEffectPool, debris, &grid, s->column, s->row, s, -1, nullptr,
                                              directionOpposite(e), 1u << e));
    squarePlaySound(s->column, s->row, SOUND_EXPLOSION);
    spriteRemoveFromPlay(s);
    // Egg counters are kept per colour, starting at COUNTER_EGGS_COLOUR_FIRST; fowl share a single
    // counter per side.
    if (egg) counterDecrement(side, COUNTER_EGGS_COLOUR_FIRST + spriteEggColour(kind));
    else counterDecrement(side, COUNTER_FOWL);
}

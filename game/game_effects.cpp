// The effect sprites' work for each 60 Hz tick.
#include "game/effect.h"
#include "game/game_state.h"
#include "shell/settings.h"

// One tick of an effect; false once it has been removed.
static bool effectTick(EffectSprite* e) {
    const EffectAnimSet* set = e->animSet;
    // The effect's state number selects its behaviour. State 0 and any unlisted state do nothing
    // and keep the effect alive.
    switch (e->state) {
        case 0: return true;
        // A burning wick: when its animation ends, the effect becomes a bomb explosion in state 2
        // and then blows up its owner.
        case 1:
            effectSpriteAdvanceFrame(e, set->frameDelay);
            if (e->frame >= set->frameCount) {
                effectSpriteSetType(e, EFFECT_BOMB_EXPLOSION);
                e->state = 2;
                e->frame = 0;
                // This reads e->animSet rather than set, because set still points at the wick's
                // animation from before the type change.
                e->frameCountdown = e->animSet->frameDelay;
                // A wick whose sprite has gone explodes nothing.
                Sprite* owner = e->owner;
                if (owner && owner->kind) spriteExplode(owner);
            }
            return true;
        // One-shot animations: the effect is removed from the pool when its last frame has played.
        case 2:
        case 6:
        case 8:
        case 9:
        case 10:
        case 11:
        case 12:
        case 13:
        case 14:
            effectSpriteAdvanceFrame(e, set->frameDelay);
            if (e->frame >= set->frameCount) {
                effectSpritePoolRemove(&gameEffectPool, e);
                return false;
            }
            return true;
        case 3:
        case 4:
        // A chained animation: at its end the effect type moves up by 7 and the state by 1. An
        // effect in state 3 thus goes to 4, then to 5, then to 6, which is removed at its end.
        case 5: {
            effectSpriteAdvanceFrame(e, set->frameDelay);
            if (e->frame >= set->frameCount) {
                effectSpriteSetType(e, effectTypeOf(e) + 7);
                ++e->state;
                e->frame = 0;
                e->frameCountdown = e->animSet->frameDelay;
            }
            return true;
        }
        // A falling body moving in 16.16 fixed point. It is removed once its first frame lies
        // wholly outside the level, which is 32 pixels per square, with 4 pixels of slack above
        // the top.
        case 7: {
            e->x += e->vx;
            e->y += e->vy;
            BITMAP* f = e->frames[0];
            const int32_t x = e->x >> 16, y = e->y >> 16;
            const int32_t levelW = static_cast<int32_t>(gameLevel->width) * 32;
            const int32_t levelH = static_cast<int32_t>(gameLevel->height) * 32;
            if (x + f->w < 0 || x > levelW || y + f->h < -4 || y > levelH) {
                effectSpritePoolRemove(&gameEffectPool, e);
                return false;
            }
            // Gravity is added after the bounds test, so the new velocity first applies on the
            // next tick.
            e->vy += gravity;
            return true;
        }
        case 15:
        case 16:
            effectSpriteAdvanceFrame(e, set->frameDelay);
            if (e->frame >= set->frameCount) {
                effectSpritePoolRemove(&gameEffectPool, e);
                return false;
            }
            // Without its sprite the effect stays where it is.
            effectSpriteHomeOnOwner(e);
            return true;
        default: return true;
    }
}

// Runs n ticks for every live effect. Each effect's area is marked dirty before its ticks and
// again afterwards, so both its old and its new place get redrawn.
void gameTickEffects(int32_t n) {
    if (!gameLevel || !gameEffectPool.records) return;
    const SquareGrid grid = levelGrid(gameLevel);
    for (EffectSprite* e = effectSpritePoolLiveAfter(&gameEffectPool, nullptr); e;
         e = effectSpritePoolLiveAfter(&gameEffectPool, e)) {
        effectSpriteMarkDirty(e, &grid);
        bool alive = true;
        // Ticking stops as soon as the effect is removed, so a freed record is not ticked again.
        for (int32_t t = 0; t < n && alive; ++t) alive = effectTick(e);
        if (alive) effectSpriteMarkDirty(e, &grid);
    }
}

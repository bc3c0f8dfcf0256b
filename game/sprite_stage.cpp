// The sprites stage: loads "datfiles/pksprite.dat" and cuts it into the
// animation sets of the sprite kinds and effect types.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "game/sprite_objects.h"
#include "game/spriteanim.h"
#include "shell/display.h"
#include "shell/settings.h"
#include "xo/xodatafile_layout.h"
#include "xo/xofile.h"
#include "xo/xogfx.h"

// spriteDataFile owns the bitmaps that object() returns. spriteExtraPicture is one of them and is
// only borrowed from it.
DATAFILE* spriteDataFile = nullptr;
BITMAP** fightCloudFrames = nullptr;
int32_t fightCloudFrameCount = 0;
BITMAP* spriteExtraPicture = nullptr;

// Builders report a strip that cannot hold its frames with this error. named() and the other
// wrappers match it to attach the name of the setting.
static constexpr xoError SPRITE_ERR_BITMAP = XO_ERR_GFX_FAILURE;
static constexpr const char* SPRITE_DATAFILE = "datfiles/pksprite.dat";

// One bitmap per facing, in direction order.
typedef BITMAP* Strips[SPRITE_FACING_COUNT];

// Made here and destroyed at shutdown; everything else is the datafile's.
static Strips eggColourStrips[3];       // pocklet egg, colours 2-4
static Strips eggshellColourStrips[3];  // eggshells, colours 2-4
static BITMAP* eggBlastColour[3];       // pocklet egg blast, colours 2-4
static BITMAP* keyPockletColour[3];     // key pickups, colours 2-4
static BITMAP* keyDuckColour[3];
// These are blank canvases sized like the plain strips. paintRadioactive fills them after the
// sprite sets are built.
static Strips radioactiveStrips[4];  // kinds 2, 3, 10, 11
static BITMAP* bombParts[2];         // wick, explosion
static BITMAP* blastParts[7][4];     // pocklet, duck, 4 egg colours, duck egg; four phases

// This array and the next are parallel: entry k pairs a radioactive kind with the first plain
// strip it copies.
static const int32_t radioactiveKinds[4] = {SPRITE_KIND_RADIOACTIVE_POCKLET, SPRITE_KIND_SUPER_RADIOACTIVE_POCKLET,
                                            SPRITE_KIND_RADIOACTIVE_DUCK, SPRITE_KIND_SUPER_RADIOACTIVE_DUCK};
static const int32_t radioactiveSources[4] = {OBJ_POCKLET, OBJ_SUPER_POCKLET, OBJ_DUCK, OBJ_SUPER_DUCK};

// This is only valid after the datafile is loaded, and only for the objects the layout declares as
// bitmaps.
static BITMAP* object(int32_t index) { return static_cast<BITMAP*>(spriteDataFile[index].dat); }

static void strips(int32_t first, Strips out) {
    // A kind's eight facings are consecutive objects starting at first.
    for (int32_t f = 0; f < SPRITE_FACING_COUNT; ++f) out[f] = object(first + f);
}

// Settings beyond the signed range read as its top; the builders refuse
// counts the strips cannot hold.
static int32_t count(const SettingAnimPair& p) {
    return p.count > INT32_MAX ? INT32_MAX : static_cast<int32_t>(p.count);
}
static int32_t delay(const SettingAnimPair& p) {
    return p.delay > INT32_MAX ? INT32_MAX : static_cast<int32_t>(p.delay);
}

// named() needs the names before the object table below is defined.
static const char* pictureOf(int32_t object);

// A strip refused for its frame count names the count's setting, or the
// datafile's picture (made from object) when the count is the built-in one.
static xoError named(xoError r, const SettingAnimPair* pair, int32_t object) {
    return r == SPRITE_ERR_BITMAP ? settingsRefuseFrameCount(pair, SPRITE_DATAFILE, pictureOf(object)) : r;
}

// The same for eight facings cut alike: the first facing too small.
static xoError namedFacings(xoError r, const SettingAnimPair* pair, BITMAP* const* strips, int32_t first) {
    int32_t f = 0;
    while (f + 1 < SPRITE_FACING_COUNT && strips[f] && strips[f]->h / count(*pair) >= 1) ++f;
    return named(r, pair, first + f);
}

static BITMAP* newLike(BITMAP* b) {
    // The copy has the source's size at the current colour depth. It is cleared, so pixels the
    // draw skips stay empty. It is null if allocation fails.
    BITMAP* copy = create_bitmap_ex(xoGetColourDepth(), b->w, b->h);
    if (copy) clear_bitmap(copy);
    return copy;
}

// A cleared copy with the picture drawn through the recolour map.
static xoError recolouredCopy(BITMAP* source, int32_t mode, BITMAP** out) {
    *out = newLike(source);
    if (!*out) return SPRITE_ERR_BITMAP;
    // The mode is passed as the light level of Allegro's lit-sprite drawing, which selects the
    // recolour.
    draw_lit_sprite(*out, source, 0, 0, mode);
    return XO_OK;
}

// Strips of frames stacked vertically; far larger than any sprite, small
// enough that the cut frames and their masks stay cheap.
constexpr int32_t STRIP_MOST_WIDTH = 256;
constexpr int32_t STRIP_MOST_HEIGHT = 4096;

// Each entry covers the objects first to last and must be bitmaps. The text in `what` names the
// group in messages.
#define SPRITE_STRIPS(first, last, what) \
    { first, last, DAT_BITMAP, 1, 1, STRIP_MOST_WIDTH, STRIP_MOST_HEIGHT, 0, what }
// Most ranges end one before the next group's first object, so the groups tile the datafile in
// order.
static const xoDatafileObjects spriteDataObjects[] = {
    SPRITE_STRIPS(OBJ_POCKLET, OBJ_SUPER_POCKLET - 1, "a pocklet walking strip"),
    SPRITE_STRIPS(OBJ_SUPER_POCKLET, OBJ_DUCK - 1, "a super-pocklet strip"),
    SPRITE_STRIPS(OBJ_DUCK, OBJ_SUPER_DUCK - 1, "a duck walking strip"),
    SPRITE_STRIPS(OBJ_SUPER_DUCK, OBJ_POCKLET_EGG - 1, "a super-duck strip"),
    SPRITE_STRIPS(OBJ_POCKLET_EGG, OBJ_DUCK_EGG - 1, "a pocklet-egg strip"),
    SPRITE_STRIPS(OBJ_DUCK_EGG, OBJ_EXTRA_PICTURE - 1, "a duck-egg strip"),
    SPRITE_STRIPS(OBJ_EXTRA_PICTURE, OBJ_EXTRA_PICTURE, "the extra picture"),
    SPRITE_STRIPS(OBJ_FIGHT_CLOUD, OBJ_FIGHT_CLOUD, "the fight cloud"),
    SPRITE_STRIPS(OBJ_BOMB, OBJ_BOMB, "the bomb"),
    SPRITE_STRIPS(OBJ_BLAST_POCKLET, OBJ_BLAST_DUCK_EGG, "a blast"),
    SPRITE_STRIPS(OBJ_EXTRA_TIME_POCKLET, OBJ_SUPER, "a pickup"),
    SPRITE_STRIPS(OBJ_FEATHERS_BEATEN_POCKLET, OBJ_FEATHERS_BEATEN_DUCK, "the feathers of a beaten fowl"),
    SPRITE_STRIPS(OBJ_FLYING_POCKLET, OBJ_FLYING_DUCK, "a flying body"),
    SPRITE_STRIPS(OBJ_FEATHERS_POCKLET, OBJ_EGGSHELL_POCKLET_EGG - 1, "a feathers strip"),
    SPRITE_STRIPS(OBJ_EGGSHELL_POCKLET_EGG, SPRITE_OBJECT_COUNT - 1, "an eggshell strip"),
};
#undef SPRITE_STRIPS

// The layout gives the file name, the number of objects expected, and the groups to check them
// against.
static const xoDatafileLayout spriteDataLayout = {
    SPRITE_DATAFILE, SPRITE_DATA_OBJECTS, spriteDataObjects,
    static_cast<int32_t>(sizeof spriteDataObjects / sizeof spriteDataObjects[0]), 0};

// "object N (what it is)" for the messages.
static const char* pictureOf(int32_t object) {
    // The text lives in a static buffer, so each call overwrites the last result. The caller must
    // use it before calling again.
    static char text[120];
    const char* what = "a picture";
    // The last matching group wins. An object in no group is called "a picture".
    for (const xoDatafileObjects& g : spriteDataObjects)
        if (object >= g.first && object <= g.last) what = g.what;
    snprintf(text, sizeof text, "object %d (%s)", static_cast<int>(object), what);
    return text;
}

static xoError makeVariants() {
    xoError r;
    // Variant c is drawn with recolour mode FIRST+c, once for each of the three colours. Each egg
    // facing, eggshell facing, egg blast and key picture gets one copy per colour.
    for (int32_t c = 0; c < 3; ++c) {
        int32_t mode = SPRITE_RECOLOUR_COLOUR_FIRST + c;
        for (int32_t f = 0; f < SPRITE_FACING_COUNT; ++f) {
            // On a failure, whatever was already made stays in the statics for spritesShutdown to
            // free.
            if ((r = recolouredCopy(object(OBJ_POCKLET_EGG + f), mode, &eggColourStrips[c][f])) < 0) return r;
            if ((r = recolouredCopy(object(OBJ_EGGSHELL_POCKLET_EGG + f), mode, &eggshellColourStrips[c][f])) < 0)
                return r;
        }
        if ((r = recolouredCopy(object(OBJ_BLAST_POCKLET_EGG), mode, &eggBlastColour[c])) < 0) return r;
        if ((r = recolouredCopy(object(OBJ_KEY_POCKLET), mode, &keyPockletColour[c])) < 0) return r;
        if ((r = recolouredCopy(object(OBJ_KEY_DUCK), mode, &keyDuckColour[c])) < 0) return r;
    }
    for (int32_t k = 0; k < 4; ++k)
        for (int32_t f = 0; f < SPRITE_FACING_COUNT; ++f) {
            // The radioactive canvases are only allocated here. Their pixels come later.
            radioactiveStrips[k][f] = newLike(object(radioactiveSources[k] + f));
            if (!radioactiveStrips[k][f]) return SPRITE_ERR_BITMAP;
        }
    return XO_OK;
}

// Phase frame counts of a species: blown up, covering, waiting, disintegrating.
static xoError splitBlast(BITMAP* blast, BITMAP** parts, const SettingAnimPair* const phases[4], int32_t object) {
    // The blast strip is cut into four parts in phase order, with the phase counts as frame
    // counts. A strip too small for them names all four settings together.
    xoError r = bitmapSplit4(blast, &parts[0], count(*phases[0]), &parts[1], count(*phases[1]), &parts[2],
                             count(*phases[2]), &parts[3], count(*phases[3]));
    return r == SPRITE_ERR_BITMAP ? settingsRefuseFrameCounts(phases, 4, SPRITE_DATAFILE, pictureOf(object)) : r;
}

// Each phase array follows splitBlast's order: blown up, covering, waiting, disintegrating.
static const SettingAnimPair* const pockletPhases[4] = {&apdpockletexplodedbeingblownup, &apdpockletexplodedcovering,
                                                        &apdpockletexplodedwaitingtodisintegrate,
                                                        &apdpockletexplodeddisintegrating};
static const SettingAnimPair* const duckPhases[4] = {&apdduckexplodedbeingblownup, &apdduckexplodedcovering,
                                                     &apdduckexplodedwaitingtodisintegrate,
                                                     &apdduckexplodeddisintegrating};
static const SettingAnimPair* const pockletEggPhases[4] = {
    &apdpockleteggexplodedbeingblownup, &apdpockleteggexplodedcovering, &apdpockleteggexplodedwaitingtodisintegrate,
    &apdpockleteggexplodeddisintegrating};
static const SettingAnimPair* const duckEggPhases[4] = {&apdduckeggexplodedbeingblownup, &apdduckeggexplodedcovering,
                                                        &apdduckeggexplodedwaitingtodisintegrate,
                                                        &apdduckeggexplodeddisintegrating};

// Blast order in blastParts and in the effect types: pocklet, duck, egg colours 1-4, duck egg.
static const SettingAnimPair* const* blastPhases(int32_t blast) {
    if (blast == 0) return pockletPhases;
    if (blast == 1) return duckPhases;
    if (blast == 6) return duckEggPhases;
    // Blasts 2 to 5, the pocklet egg and its three recolours, share the pocklet egg's phase
    // settings.
    return pockletEggPhases;
}

// The datafile's blast picture each blast is made from.
static int32_t blastObject(int32_t blast) {
    if (blast == 0) return OBJ_BLAST_POCKLET;
    if (blast == 1) return OBJ_BLAST_DUCK;
    if (blast == 6) return OBJ_BLAST_DUCK_EGG;
    // The recoloured blasts 3 to 5 are copies of the pocklet egg blast, so that picture is the one
    // named.
    return OBJ_BLAST_POCKLET_EGG;
}

static xoError cutParts() {
    int32_t wick = count(apdbombexplosionwick), explosion = count(apdbombexplosion);
    BITMAP* bomb = object(OBJ_BOMB);
    // The counts can be clamped up to INT32_MAX, so they are summed in 64 bits to avoid overflow.
    int64_t frames = static_cast<int64_t>(wick) + explosion;
    const SettingAnimPair* const bombPairs[2] = {&apdbombexplosionwick, &apdbombexplosion};
    // There must be at least one frame, and no more frames than the bomb picture has rows.
    if (frames < 1 || frames > bomb->h)
        return settingsRefuseFrameCounts(bombPairs, 2, SPRITE_DATAFILE, pictureOf(OBJ_BOMB));
    // For example, a height of 100 with 3 wick and 7 explosion frames gives unit 10. The wick
    // takes rows 0 to 29 and the explosion rows 30 to 99. Any rows left over from the division are
    // unused.
    int32_t unit = bomb->h / static_cast<int32_t>(frames);
    // A part with no rows stays null and fails below. Both parts are Allegro sub-bitmaps sharing
    // the bomb's pixels.
    bombParts[0] = wick * unit > 0 ? create_sub_bitmap(bomb, 0, 0, bomb->w, wick * unit) : nullptr;
    bombParts[1] = explosion * unit > 0 ? create_sub_bitmap(bomb, 0, wick * unit, bomb->w, explosion * unit) : nullptr;
    if (!bombParts[0] || !bombParts[1]) return SPRITE_ERR_BITMAP;

    // This order must match blastPhases and blastObject, with the three recoloured egg blasts in
    // slots 3 to 5.
    BITMAP* blasts[7] = {object(OBJ_BLAST_POCKLET), object(OBJ_BLAST_DUCK), object(OBJ_BLAST_POCKLET_EGG),
                         eggBlastColour[0],         eggBlastColour[1],      eggBlastColour[2],
                         object(OBJ_BLAST_DUCK_EGG)};
    for (int32_t b = 0; b < 7; ++b) {
        xoError r = splitBlast(blasts[b], blastParts[b], blastPhases(b), blastObject(b));
        if (r < 0) return r;
    }
    return XO_OK;
}

static xoError buildSpriteSets() {
    Strips plain[4];
    strips(OBJ_POCKLET, plain[0]);
    strips(OBJ_SUPER_POCKLET, plain[1]);
    strips(OBJ_DUCK, plain[2]);
    strips(OBJ_SUPER_DUCK, plain[3]);
    Strips egg, duckEgg;
    strips(OBJ_POCKLET_EGG, egg);
    strips(OBJ_DUCK_EGG, duckEgg);

    struct Build {
        int32_t kind;
        BITMAP* const* strips;
        const SettingAnimPair* pair;
        int32_t object;  // the first of the datafile's strips they are made from
    };
    // Plain kinds come before the kinds that borrow their masks.
    const Build order[] = {
        {SPRITE_KIND_POCKLET, plain[0], &apdpockletwalk, OBJ_POCKLET},
        {SPRITE_KIND_DUCK, plain[2], &apdduckwalk, OBJ_DUCK},
        {4, egg, &apdpockleteggroll, OBJ_POCKLET_EGG},
        {5, eggColourStrips[0], &apdpockleteggroll, OBJ_POCKLET_EGG},
        {6, eggColourStrips[1], &apdpockleteggroll, OBJ_POCKLET_EGG},
        {7, eggColourStrips[2], &apdpockleteggroll, OBJ_POCKLET_EGG},
        {SPRITE_KIND_DUCK_EGG, duckEgg, &apdduckeggroll, OBJ_DUCK_EGG},
        {SPRITE_KIND_SUPER_POCKLET, plain[1], &apdsuperpockletrun, OBJ_SUPER_POCKLET},
        {SPRITE_KIND_RADIOACTIVE_POCKLET, radioactiveStrips[0], &apdpockletwalk, OBJ_POCKLET},
        {SPRITE_KIND_SUPER_RADIOACTIVE_POCKLET, radioactiveStrips[1], &apdsuperpockletrun, OBJ_SUPER_POCKLET},
        {SPRITE_KIND_SUPER_DUCK, plain[3], &apdsuperduckrun, OBJ_SUPER_DUCK},
        {SPRITE_KIND_RADIOACTIVE_DUCK, radioactiveStrips[2], &apdduckwalk, OBJ_DUCK},
        {SPRITE_KIND_SUPER_RADIOACTIVE_DUCK, radioactiveStrips[3], &apdsuperduckrun, OBJ_SUPER_DUCK},
    };
    for (const Build& b : order) {
        xoError r = spriteAnimSetBuild(b.kind, b.strips, count(*b.pair), delay(*b.pair));
        // The first failure stops the build and is named by the first facing too small for the
        // count.
        if (r < 0) return namedFacings(r, b.pair, b.strips, b.object);
    }
    return XO_OK;
}

static xoError buildEffectSets() {
    xoError r;
    if ((r = effectAnimSetBuild(EFFECT_BOMB_WICK, bombParts[0], count(apdbombexplosionwick),
                                delay(apdbombexplosionwick))) < 0)
        return named(r, &apdbombexplosionwick, OBJ_BOMB);
    if ((r = effectAnimSetBuild(EFFECT_BOMB_EXPLOSION, bombParts[1], count(apdbombexplosion),
                                delay(apdbombexplosion))) < 0)
        return named(r, &apdbombexplosion, OBJ_BOMB);
    // Blast effect types are laid out seven per phase: the type is the phase's first type plus the
    // blast index.
    const int32_t phaseFirst[4] = {EFFECT_BLOWN_UP_FIRST, EFFECT_COVERING_FIRST, EFFECT_WAITING_FIRST,
                                   EFFECT_DISINTEGRATING_FIRST};
    for (int32_t phase = 0; phase < 4; ++phase)
        for (int32_t b = 0; b < 7; ++b) {
            const SettingAnimPair* pair = blastPhases(b)[phase];
            if ((r = effectAnimSetBuild(phaseFirst[phase] + b, blastParts[b][phase], count(*pair), delay(*pair))) < 0)
                return named(r, pair, blastObject(b));
        }

    struct Single {
        int32_t type;
        BITMAP* strip;
        const SettingAnimPair* pair;
        int32_t object;  // the datafile's picture it is made from
    };
    const Single singles[] = {
        {EFFECT_EXTRA_TIME_POCKLET, object(OBJ_EXTRA_TIME_POCKLET), &apdextratimepickuppocklet, OBJ_EXTRA_TIME_POCKLET},
        {EFFECT_EXTRA_TIME_DUCK, object(OBJ_EXTRA_TIME_DUCK), &apdextratimepickupduck, OBJ_EXTRA_TIME_DUCK},
        {EFFECT_MIN_SPEED_PICKUP, object(OBJ_MIN_SPEED), &apdincreaseminimumselectablespeedpickup, OBJ_MIN_SPEED},
        {EFFECT_KEY_POCKLET_FIRST, object(OBJ_KEY_POCKLET), &apdkeypickuppocklet, OBJ_KEY_POCKLET},
        {EFFECT_KEY_POCKLET_FIRST + 1, keyPockletColour[0], &apdkeypickuppocklet, OBJ_KEY_POCKLET},
        {EFFECT_KEY_POCKLET_FIRST + 2, keyPockletColour[1], &apdkeypickuppocklet, OBJ_KEY_POCKLET},
        {EFFECT_KEY_POCKLET_FIRST + 3, keyPockletColour[2], &apdkeypickuppocklet, OBJ_KEY_POCKLET},
        {EFFECT_KEY_DUCK_FIRST, object(OBJ_KEY_DUCK), &apdkeypickupduck, OBJ_KEY_DUCK},
        {EFFECT_KEY_DUCK_FIRST + 1, keyDuckColour[0], &apdkeypickupduck, OBJ_KEY_DUCK},
        {EFFECT_KEY_DUCK_FIRST + 2, keyDuckColour[1], &apdkeypickupduck, OBJ_KEY_DUCK},
        {EFFECT_KEY_DUCK_FIRST + 3, keyDuckColour[2], &apdkeypickupduck, OBJ_KEY_DUCK},
        {EFFECT_SUPER_PICKUP, object(OBJ_SUPER), &apdsuperpickup, OBJ_SUPER},
        {EFFECT_RADIOACTIVE_PICKUP, object(OBJ_RADIOACTIVE), &apdradioactivepickup, OBJ_RADIOACTIVE},
        {EFFECT_FEATHERS_BEATEN_POCKLET, object(OBJ_FEATHERS_BEATEN_POCKLET), &apdpockletfeathersdefeatedbysuperfowl,
         OBJ_FEATHERS_BEATEN_POCKLET},
        {EFFECT_FEATHERS_BEATEN_DUCK, object(OBJ_FEATHERS_BEATEN_DUCK), &apdduckfeathersdefeatedbysuperfowl,
         OBJ_FEATHERS_BEATEN_DUCK},
    };
    for (const Single& s : singles)
        if ((r = effectAnimSetBuild(s.type, s.strip, count(*s.pair), delay(*s.pair))) < 0)
            return named(r, s.pair, s.object);
    // The flying bodies have a single fixed frame and no setting, so a failure is returned without
    // a setting's name.
    if ((r = effectAnimSetBuild(EFFECT_FLYING_POCKLET, object(OBJ_FLYING_POCKLET), 1, 1)) < 0) return r;
    if ((r = effectAnimSetBuild(EFFECT_FLYING_DUCK, object(OBJ_FLYING_DUCK), 1, 1)) < 0) return r;

    Strips feathersPocklet, feathersDuck, eggshell, duckEggshell;
    strips(OBJ_FEATHERS_POCKLET, feathersPocklet);
    strips(OBJ_FEATHERS_DUCK, feathersDuck);
    strips(OBJ_EGGSHELL_POCKLET_EGG, eggshell);
    strips(OBJ_EGGSHELL_DUCK_EGG, duckEggshell);
    struct Directed {
        int32_t type;
        BITMAP* const* strips;
        const SettingAnimPair* pair;
        int32_t object;  // the first of the datafile's strips they are made from
    };
    const Directed directed[] = {
        {EFFECT_FEATHERS_EXPLODED_POCKLET, feathersPocklet, &apdpockletfeathersexplosion, OBJ_FEATHERS_POCKLET},
        {EFFECT_FEATHERS_EXPLODED_DUCK, feathersDuck, &apdduckfeathersexplosion, OBJ_FEATHERS_DUCK},
        {EFFECT_EGGSHELL_POCKLET_EGG, eggshell, &apdpockleteggeggshellexplosion, OBJ_EGGSHELL_POCKLET_EGG},
        {EFFECT_EGGSHELL_POCKLET_EGG + 1, eggshellColourStrips[0], &apdpockleteggeggshellexplosion,
         OBJ_EGGSHELL_POCKLET_EGG},
        {EFFECT_EGGSHELL_POCKLET_EGG + 2, eggshellColourStrips[1], &apdpockleteggeggshellexplosion,
         OBJ_EGGSHELL_POCKLET_EGG},
        {EFFECT_EGGSHELL_POCKLET_EGG + 3, eggshellColourStrips[2], &apdpockleteggeggshellexplosion,
         OBJ_EGGSHELL_POCKLET_EGG},
        {EFFECT_EGGSHELL_DUCK_EGG, duckEggshell, &apdduckeggeggshellexplosion, OBJ_EGGSHELL_DUCK_EGG},
    };
    for (const Directed& d : directed)
        if ((r = effectAnimSetBuildDirections(d.type, d.strips, count(*d.pair), delay(*d.pair))) < 0)
            return namedFacings(r, d.pair, d.strips, d.object);
    return XO_OK;
}

// Radioactive frames cycle once through the recolour modes 64-71.
static void paintRadioactive() {
    static const int32_t plainKinds[4] = {SPRITE_KIND_POCKLET, SPRITE_KIND_SUPER_POCKLET, SPRITE_KIND_DUCK,
                                          SPRITE_KIND_SUPER_DUCK};
    for (int32_t f = 0; f < SPRITE_FACING_COUNT; ++f)
        for (int32_t k = 0; k < 4; ++k) {
            // The canvas is cleared each time, so no earlier drawing shows through.
            clear_bitmap(radioactiveStrips[k][f]);
            const SpriteAnimSet* plain = &spriteAnimSets[plainKinds[k]];
            const SpriteAnimSet* hot = &spriteAnimSets[radioactiveKinds[k]];
            // Only frames that exist in both sets are drawn. If the plain set has no frames, n is
            // 0 and the division below never runs.
            int32_t n = plain->frameCount < hot->frameCount ? plain->frameCount : hot->frameCount;
            for (int32_t i = 0; i < n; ++i)
                draw_lit_sprite(hot->facings[f].frames[i].bitmap, plain->facings[f].frames[i].bitmap, 0, 0,
                                SPRITE_RECOLOUR_CYCLE_FIRST + (8 * i) / plain->frameCount);
        }
}

static xoError cutFightCloud() {
    int32_t n = count(apdfightcloud);
    xoError r = displayCreateFrameStrips(object(OBJ_FIGHT_CLOUD), &fightCloudFrames, n);
    if (r < 0) return named(r, &apdfightcloud, OBJ_FIGHT_CLOUD);
    // The count is stored only on success, so shutdown frees exactly the frames that were made.
    fightCloudFrameCount = n;
    return XO_OK;
}

xoError spritesInit() {
    // Each step below needs the ones before it. The variants feed cutParts and the sprite sets,
    // the parts feed the effect sets, and paintRadioactive reads the built radioactive frames. A
    // failure returns early and leaves the partial state for spritesShutdown.
    pmaskInit();
    xoLog("Loading sprite data.");
    xoError r = xoLoadDatafileAs(&spriteDataFile, &spriteDataLayout);
    if (r < 0) return r;
    if ((r = makeVariants()) < 0) return r;
    if ((r = cutParts()) < 0) return r;
    if ((r = buildSpriteSets()) < 0) return r;
    if ((r = cutFightCloud()) < 0) return r;
    spriteExtraPicture = object(OBJ_EXTRA_PICTURE);
    if ((r = buildEffectSets()) < 0) return r;
    paintRadioactive();
    // This runs last, once paintRadioactive has drawn the radioactive frames.
    return spriteAnimSetsMakeRle();
}

static void destroyAll(BITMAP** bitmaps, int32_t n) {
    // Null entries are skipped, and each entry is reset, so a second call does nothing.
    for (int32_t i = 0; i < n; ++i)
        if (bitmaps[i]) {
            destroy_bitmap(bitmaps[i]);
            bitmaps[i] = nullptr;
        }
}

void spritesShutdown() {
    // Effect sets are freed before the bitmaps they were built from.
    for (int32_t t = 0; t < EFFECT_TYPE_COUNT; ++t) effectAnimSetFree(t);
    // Borrowing kinds first; their masks belong to the plain kinds.
    for (int32_t k = 0; k < SPRITE_KIND_COUNT; ++k)
        if (!spriteKindOwnsMasks(k)) spriteAnimSetFree(k);
    for (int32_t k = 0; k < SPRITE_KIND_COUNT; ++k)
        if (spriteKindOwnsMasks(k)) spriteAnimSetFree(k);
    if (fightCloudFrames) {
        displayFreeFrameStrips(fightCloudFrames, fightCloudFrameCount);
        fightCloudFrames = nullptr;
    }
    fightCloudFrameCount = 0;
    // The bomb parts are sub-bitmaps of the datafile's bomb, so they go before the datafile is
    // unloaded at the end.
    for (auto& parts : blastParts) destroyAll(parts, 4);
    destroyAll(bombParts, 2);
    for (auto& s : radioactiveStrips) destroyAll(s, SPRITE_FACING_COUNT);
    for (auto& s : eggColourStrips) destroyAll(s, SPRITE_FACING_COUNT);
    for (auto& s : eggshellColourStrips) destroyAll(s, SPRITE_FACING_COUNT);
    destroyAll(eggBlastColour, 3);
    destroyAll(keyPockletColour, 3);
    destroyAll(keyDuckColour, 3);
    // The extra picture belongs to the datafile, so it is only forgotten here, not destroyed.
    spriteExtraPicture = nullptr;
    if (spriteDataFile) {
        xoUnloadDatafile(spriteDataFile);
        spriteDataFile = nullptr;
    }
}

// Level groups: creating and freeing them, and ordering, finding and counting their levels.
#include "level/levelgroup.h"

#include <cstdlib>
#include <cstring>

#include "xo/xoutil.h"

// The text that groupDefaultTexts gives finishedMessage when it is unset.
const char* const GROUP_DEFAULT_FINISHED_MESSAGE =
    "*** Felicitations! You have completed all the levels in this group. Try playing another group. ***";

namespace {

// Maps indices 0 to 4 to the addresses of the five text fields. The index must be in 0..4, and the
// order matches the defaults array in groupDefaultTexts.
char** groupTexts(LevelGroup* group, int32_t i) {
    char** texts[5] = {&group->name, &group->author, &group->text, &group->password, &group->finishedMessage};
    return texts[i];
}

// Casts away const so that const queries can pass the sentinel to list functions taking a
// non-const node.
xoList* head(const LevelGroup* group) { return const_cast<xoList*>(&group->head); }

// The level is appended only after both creation and default setup succeed. If setup fails, the
// new level is freed, so nothing is left half-made in the list.
xoError appendNewLevel(LevelGroup* group) {
    Level* level = nullptr;
    xoError r = levelCreate(&level);
    if (r < 0) return r;
    r = levelInitDefaults(level);
    if (r < 0) {
        levelFree(level);
        return r;
    }
    groupAppendLevel(group, level);
    return XO_OK;
}

// Letters A-Z compared without case, nothing else.
bool equalIgnoringLetterCase(const char* a, const char* b) {
    for (;; ++a, ++b) {
        unsigned char x = static_cast<unsigned char>(*a), y = static_cast<unsigned char>(*b);
        // A lower-case ASCII letter is 32 above its upper-case form. Bytes outside 'a'..'z' are
        // compared unchanged.
        if (x >= 'a' && x <= 'z') x = static_cast<unsigned char>(x - 32);
        if (y >= 'a' && y <= 'z') y = static_cast<unsigned char>(y - 32);
        if (x != y) return false;
        // This point is reached only when both bytes are equal, so a zero here means both texts
        // ended together.
        if (!x) return true;
    }
}

}  // namespace

// calloc leaves every text null and every field zero. *group is written even on failure, so the
// caller sees null.
xoError groupCreate(LevelGroup** group) {
    if (!group) return XO_ERR_SANITY;
    LevelGroup* g = static_cast<LevelGroup*>(std::calloc(1, sizeof(LevelGroup)));
    *group = g;
    if (!g) return XO_ERR_NOMEM;
    xoListMakeEmpty(&g->head);
    // Unset markers, which groupFixUp replaces with real values.
    g->groupWord = GROUP_UNSET_WORD;
    g->current = nullptr;
    g->extraLength = GROUP_UNSET_EXTRA;
    g->extraData = nullptr;
    return XO_OK;
}

// Accepts null. Frees the extra data, the five texts, and every linked level through
// levelFreeCallback, then the record itself.
void groupFree(LevelGroup* group) {
    if (!group) return;
    std::free(group->extraData);
    for (int32_t i = 0; i < 5; ++i) xoStrFree(groupTexts(group, i));
    xoListFreeAll(&group->head, levelFreeCallback);
    std::free(group);
}

// The two overloads take their arguments in different orders: Before takes (position, level),
// After takes (level, position).
void groupInsertBefore(Level* position, Level* level) { xoListLinkBefore(&position->link, &level->link); }
void groupInsertAfter(Level* level, Level* position) { xoListLinkAfter(&position->link, &level->link); }
// The sentinel as position: linking before it places the level at the end, linking after it places
// the level at the front.
void groupInsertBefore(LevelGroup* group, Level* level) { xoListLinkBefore(&group->head, &level->link); }
void groupInsertAfter(Level* level, LevelGroup* group) { xoListLinkAfter(&group->head, &level->link); }

// The new level is linked in first so it takes the old one's place. The old level is only
// unlinked, and the caller still owns it.
void groupReplaceLevel(Level* oldLevel, Level* newLevel) {
    xoListLinkAfter(&oldLevel->link, &newLevel->link);
    levelUnlink(oldLevel);
}

// Adjacent levels need a single move. Otherwise a's predecessor is remembered, a is moved after b,
// and b is moved after that predecessor. Example: P A X B becomes P X B A, then P B X A.
void groupSwapLevels(Level* a, Level* b) {
    if (a == b) return;
    if (a->next == b) {
        xoListUnlink(&a->link);
        xoListLinkAfter(&b->link, &a->link);
    } else if (b->next == a) {
        xoListUnlink(&b->link);
        xoListLinkAfter(&a->link, &b->link);
    } else {
        xoList* afterA = a->link.prev;
        xoListUnlink(&a->link);
        xoListLinkAfter(&b->link, &a->link);
        xoListUnlink(&b->link);
        xoListLinkAfter(afterA, &b->link);
    }
}

// position must not be level itself. A non-zero after places the level behind the position, zero
// places it in front.
void groupMoveLevel(Level* level, Level* position, int32_t after) {
    if (level == position) return;
    levelUnlink(level);
    if (after) groupInsertAfter(level, position);
    else groupInsertBefore(position, level);
}

void groupLevelsToArray(Level** array, LevelGroup* group) {
    xoListToArray(&group->head, reinterpret_cast<xoList**>(array));
}

void groupLevelsFromArray(LevelGroup* group, Level** array, int32_t n) {
    xoListFromArray(&group->head, reinterpret_cast<xoList**>(array), n);
}

int32_t groupCountLevels(const LevelGroup* group) { return xoListCount(head(group)); }

// Walks from the front, counting from 0, and returns LEVEL_NOT_FOUND if the level is not in this
// group.
int32_t groupIndexOfLevel(const LevelGroup* group, const Level* level) {
    int32_t i = 0;
    for (xoList* n = group->head.next; n != &group->head; n = n->next, ++i)
        if (n == &level->link) return i;
    return LEVEL_NOT_FOUND;
}

// A linear walk. Returns null for a negative index or one past the last level.
Level* groupLevelAt(const LevelGroup* group, int32_t index) {
    if (index < 0) return nullptr;
    int32_t i = 0;
    for (xoList* n = group->head.next; n != &group->head; n = n->next, ++i)
        if (i == index) return levelFromList(n);
    return nullptr;
}

Level* groupFirstLevel(const LevelGroup* group) {
    xoList* n = xoListFirst(head(group));
    return n ? levelFromList(n) : nullptr;
}

Level* groupLastLevel(const LevelGroup* group) {
    xoList* n = xoListLast(head(group));
    return n ? levelFromList(n) : nullptr;
}

Level* groupNextLevel(const LevelGroup* group, const Level* level) {
    xoList* n = xoListNext(head(group), const_cast<xoList*>(&level->link));
    return n ? levelFromList(n) : nullptr;
}

Level* groupPrevLevel(const LevelGroup* group, const Level* level) {
    xoList* n = xoListPrev(head(group), const_cast<xoList*>(&level->link));
    return n ? levelFromList(n) : nullptr;
}

// Returns the first level in list order whose password matches, ignoring letter case. A level with
// a null password is compared as an empty text.
Level* groupFindLevelByPassword(const LevelGroup* group, const char* text) {
    if (!text) return nullptr;
    for (xoList* n = group->head.next; n != &group->head; n = n->next) {
        Level* l = levelFromList(n);
        if (equalIgnoringLetterCase(l->password ? l->password : "", text)) return l;
    }
    return nullptr;
}

// Only texts that are still null get defaults. If a copy fails, the texts at indices below the
// failing one are freed and XO_ERR_NOMEM is returned.
xoError groupDefaultTexts(LevelGroup* group) {
    const char* defaults[5] = {"untitled", "", "", "", GROUP_DEFAULT_FINISHED_MESSAGE};
    for (int32_t i = 0; i < 5; ++i) {
        char** text = groupTexts(group, i);
        if (*text) continue;
        *text = xoStrCopy(defaults[i]);
        if (!*text) {
            for (int32_t j = 0; j < i; ++j) xoStrFree(groupTexts(group, j));
            return XO_ERR_NOMEM;
        }
    }
    return XO_OK;
}

// A fresh group gets default texts, group word 1, no extra data, and one new level, which becomes
// the current one.
xoError groupInitNew(LevelGroup* group) {
    xoError r = groupDefaultTexts(group);
    if (r < 0) return r;
    group->groupWord = 1;
    r = appendNewLevel(group);
    if (r < 0) return r;
    group->current = groupFirstLevel(group);
    group->extraLength = 0;
    group->extraData = nullptr;
    return XO_OK;
}

// Brings a group into a usable state: it sets default texts and the group word, and runs
// levelFixUp on every level. An empty group gets one new level. current falls back to the first
// level, and unset or dataless extra lengths become 0.
xoError groupFixUp(LevelGroup* group) {
    int32_t count = groupCountLevels(group);
    xoError r = groupDefaultTexts(group);
    if (r < 0) return r;
    if (group->groupWord == GROUP_UNSET_WORD) group->groupWord = 1;
    if (count > 0) {
        Level* l = groupFirstLevel(group);
        // The count taken at the start bounds the walk, and it also stops at the end of the list.
        for (int32_t i = 0; i < count && l; ++i, l = groupNextLevel(group, l)) {
            r = levelFixUp(l);
            if (r < 0) return r;
        }
    } else {
        r = appendNewLevel(group);
        if (r < 0) return r;
    }
    if (!group->current) group->current = groupFirstLevel(group);
    if (group->extraLength == GROUP_UNSET_EXTRA) {
        std::free(group->extraData);
        group->extraLength = 0;
        group->extraData = nullptr;
    }
    // A non-zero length with no data behind it is reset to 0.
    if (group->extraLength != 0 && !group->extraData) group->extraLength = 0;
    return XO_OK;
}

// Returns -1 only if the group has at least one level and every level is complete. An empty group
// returns 0.
int32_t groupAllLevelsComplete(const LevelGroup* group) {
    if (!groupFirstLevel(group)) return 0;
    // A load has checked its levels already.
    for (xoList* n = group->head.next; n != &group->head; n = n->next)
        if (!levelIsCompleteAsKept(levelFromList(n))) return 0;
    return -1;
}

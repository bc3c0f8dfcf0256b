// Merging two groups into one and splitting a group.
#include "level/levelmerge.h"

// The group's own sentinel is passed along with other's, and every level of other is inserted
// after position.
void groupMergeLevels(LevelGroup* group, LevelGroup* other, Level* position) {
    xoListInsertListAfter(&group->head, &other->head, &position->link);
}

xoError groupSplit(LevelGroup* group, LevelGroup** newGroup, int32_t index) {
    if (!newGroup) return XO_ERR_SANITY;
    *newGroup = nullptr;
    if (!group) return XO_ERR_SANITY;
    // An index that is negative or past the last level leaves *newGroup null and returns
    // XO_ERR_SANITY.
    Level* from = groupLevelAt(group, index);
    if (!from) return XO_ERR_SANITY;
    xoError r = groupCreate(newGroup);
    if (r < 0) return r;
    LevelGroup* g = *newGroup;
    g->groupWord = group->groupWord;
    r = groupDefaultTexts(g);
    if (r < 0) return r;
    g->extraLength = 0;
    g->extraData = nullptr;
    // Example: with levels 0 to 4 and index 2, the new group gets 2, 3 and 4 in order, and the old
    // group keeps 0 and 1.
    xoListSplit(&group->head, &g->head, &from->link);
    g->current = groupFirstLevel(g);
    return XO_OK;
}

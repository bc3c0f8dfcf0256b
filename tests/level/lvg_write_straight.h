// Writes a group to a file as it stands, without the safe save's read-back:
// for tests that want a big file fast.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "level/levelgroup.h"
#include "level/lvg.h"

inline void lvgTestWriteStraight(LevelGroup* group, const std::string& path) {
    lvgFile.levelCount = static_cast<uint16_t>(groupCountLevels(group));
    lvgFile.groupWord = group->groupWord;
    xoSerializer s = {nullptr, -1};
    ASSERT_EQ(lvgOpenWrite(path.c_str(), &s), XO_OK);
    EXPECT_EQ(lvgSerializeGroup(&group, &s), XO_OK);
    ASSERT_EQ(lvgClose(&s), XO_OK);
}

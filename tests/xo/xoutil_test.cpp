// Owned strings, 2D blocks, random numbers and plurals.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "xo/xoutil.h"

TEST(XoStrTest, DupFreeAndReplace) {
    char* s = nullptr;
    ASSERT_EQ(xoStrDup(&s, "pocklet"), XO_OK);
    ASSERT_NE(s, nullptr);
    EXPECT_STREQ(s, "pocklet");

    // Each refused call must leave the held string pointer exactly as it was. xoStrFree sets the
    // pointer to null, so freeing twice is harmless.
    const char* held = s;
    EXPECT_EQ(xoStrReplace(&s, nullptr), XO_ERR_SANITY);
    EXPECT_EQ(s, held);  // untouched
    EXPECT_EQ(xoStrDup(&s, nullptr), XO_ERR_SANITY);
    EXPECT_EQ(s, held);
    EXPECT_EQ(xoStrDup(nullptr, "x"), XO_ERR_SANITY);
    EXPECT_EQ(xoStrReplace(nullptr, "x"), XO_ERR_SANITY);

    ASSERT_EQ(xoStrReplace(&s, "duck"), XO_OK);
    EXPECT_STREQ(s, "duck");
    xoStrFree(&s);
    EXPECT_EQ(s, nullptr);
    xoStrFree(&s);  // freeing null is harmless
    xoStrFree(nullptr);
}

TEST(XoAlloc2DTest, RowsPointIntoOneBlock) {
    int32_t** grid = nullptr;
    ASSERT_EQ(xoAlloc2D(&grid, 7, 5), XO_OK);
    ASSERT_NE(grid, nullptr);
    // The five row pointers come first and the cells follow them. Row r starts r * 7 * 4 bytes
    // into the cells, so row 4 starts 112 bytes in, and one xoFree releases all of it.
    const char* cells = (const char*)(grid + 5);
    for (int r = 0; r < 5; r++) EXPECT_EQ((const char*)grid[r], cells + r * 7 * sizeof(int32_t));
    for (int r = 0; r < 5; r++)
        for (int c = 0; c < 7; c++) grid[r][c] = r * 100 + c;
    EXPECT_EQ(grid[4][6], 406);
    EXPECT_EQ(grid[1][0], 100);
    xoFree(grid);
}

TEST(XoAlloc2DTest, RefusesBadCountsAndOversizedBlocks) {
    struct Case {
        int32_t perRow, rows, size;
        xoError want;
    } cases[] = {
        {0, 4, 4, XO_ERR_SANITY},
        {4, 0, 4, XO_ERR_SANITY},
        {4, 4, 0, XO_ERR_SANITY},
        {-1, 4, 4, XO_ERR_SANITY},
        {4, -3, 4, XO_ERR_SANITY},
        {4, 4, -8, XO_ERR_SANITY},
        {0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF, XO_ERR_OVERFLOW},
        {1, 1, 1, XO_OK},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.perRow << " x " << c.rows << " x " << c.size);
        void* block = (void*)&cases;  // must stay as is on failure
        EXPECT_EQ(xoAlloc2D(&block, c.perRow, c.rows, c.size), c.want);
        if (c.want == XO_OK) xoFree(block);
        else EXPECT_EQ(block, (void*)&cases);
    }
    EXPECT_EQ(xoAlloc2D((void**)nullptr, 1, 1, 1), XO_ERR_SANITY);
}

TEST(XoRandomTest, StaysBelowItsBound) {
    // A fixed seed makes the run repeatable. In 500 draws, each of 0 to 4 must turn up.
    srand(7);
    bool seen[5] = {};
    for (int i = 0; i < 500; i++) {
        int32_t v = xoRandom(5);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 5);
        seen[v] = true;
    }
    for (bool s : seen) EXPECT_TRUE(s);
    EXPECT_EQ(xoRandom(1), 0);
    // A bound of zero or below returns 0 rather than dividing by it.
    EXPECT_EQ(xoRandom(0), 0);  // no division by zero
    EXPECT_EQ(xoRandom(-4), 0);
}

TEST(XoPluralTest, OnlyOneIsSingular) {
    // Only exactly 1 is singular: 0, 2 and -1 all take "s".
    EXPECT_STREQ(xoPluralSuffix(1), "");
    EXPECT_STREQ(xoPluralSuffix(0), "s");
    EXPECT_STREQ(xoPluralSuffix(2), "s");
    EXPECT_STREQ(xoPluralSuffix(-1), "s");
}

// Intrusive lists.
#include "xo/xolist.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The link is the first member, so a list pointer and its Node share an address; walk and the
// callbacks below rely on this when they cast an xoList* straight to Node*.
struct Node {
    xoList link;
    int value;
};

// Checks the link invariant and returns the values in list order.
std::vector<int> walk(xoList* head) {
    // The list is circular with the head as sentinel, so the walk ends when it comes back to the
    // head; each step checks that both neighbours point back at the node.
    std::vector<int> out;
    for (xoList* n = head->next; n != head; n = n->next) {
        EXPECT_EQ(n->next->prev, n);
        EXPECT_EQ(n->prev->next, n);
        out.push_back(reinterpret_cast<Node*>(n)->value);
    }
    // Checking the head's own neighbours also covers the empty list, whose head must point to
    // itself both ways.
    EXPECT_EQ(head->next->prev, head);
    EXPECT_EQ(head->prev->next, head);
    return out;
}

class ListTest : public ::testing::Test {
protected:
    void SetUp() override {
        xoListMakeEmpty(&a);
        xoListMakeEmpty(&b);
        // Each value equals its node's index, so the vectors walk returns read as node indices.
        for (int i = 0; i < 6; ++i) nodes[i].value = i;
    }
    void fill(xoList* head, int from, int to) {
        // Linking before the head appends at the tail, so fill keeps nodes in index order.
        for (int i = from; i < to; ++i) xoListLinkBefore(head, &nodes[i].link);
    }
    xoList a, b;
    Node nodes[6];
};

int matchAll(xoList*, void*) { return 1; }
// The comparator gets pointers to array slots holding link pointers, read as Node pointers; it
// subtracts x from y so larger values sort first, and values 0 to 5 cannot overflow.
int byValueDesc(const void* x, const void* y) {
    return (*static_cast<Node* const*>(y))->value - (*static_cast<Node* const*>(x))->value;
}
int32_t recordVisit(xoList* n, int32_t index, void* a, void*) {
    // The index is the count of visits, not the position: walking from the tail, value 2 gets
    // index 0.
    static_cast<std::vector<std::pair<int, int>>*>(a)->push_back({reinterpret_cast<Node*>(n)->value, index});
    return 0;
}
// A nonzero return stops the walk, and ForEach hands that value back, here 42.
int32_t stopAtTwo(xoList* n, int32_t, void*, void*) { return reinterpret_cast<Node*>(n)->value == 2 ? 42 : 0; }

}  // namespace

TEST_F(ListTest, EmptyHeadQueries) {
    EXPECT_EQ(xoListCount(&a), 0);
    EXPECT_EQ(xoListGetNth(&a, 0), nullptr);
    EXPECT_EQ(xoListSort(&a, byValueDesc), -1);
    // Sorting a list, empty or not, returns -1; only a null head gives 0.
    EXPECT_EQ(xoListSort(nullptr, byValueDesc), 0);
}

TEST_F(ListTest, NthAndIndexOf) {
    fill(&a, 0, 3);
    fill(&b, 3, 4);
    EXPECT_EQ(xoListGetNth(&a, 2), &nodes[2].link);
    EXPECT_EQ(xoListGetNth(&a, 3), nullptr);
    EXPECT_EQ(xoListGetNth(&a, -1), nullptr);
    EXPECT_EQ(xoListIndexOf(&a, &nodes[1].link), 1);
    // A node outside the list gives 0x7FFFFFFF rather than -1.
    EXPECT_EQ(xoListIndexOf(&a, &nodes[3].link), 0x7FFFFFFF);
}

TEST_F(ListTest, SplitMovesTail) {
    fill(&a, 0, 5);
    xoListSplit(&a, &b, &nodes[2].link);
    EXPECT_EQ(walk(&a), (std::vector<int>{0, 1}));
    EXPECT_EQ(walk(&b), (std::vector<int>{2, 3, 4}));
    // c is never made empty; the split sets up the destination head itself, and here it moves all
    // of b.
    xoList c;
    xoListSplit(&b, &c, &nodes[2].link);
    EXPECT_TRUE(xoListIsEmpty(&b));
    EXPECT_EQ(walk(&c), (std::vector<int>{2, 3, 4}));
}

TEST_F(ListTest, SpliceAfterAndBefore) {
    fill(&a, 0, 2);
    fill(&b, 2, 4);
    xoListSpliceAfter(&nodes[0].link, &b);
    EXPECT_EQ(walk(&a), (std::vector<int>{0, 2, 3, 1}));
    EXPECT_TRUE(xoListIsEmpty(&b));
    xoListSpliceAfter(&a, &b);  // empty source: no change
    EXPECT_EQ(walk(&a), (std::vector<int>{0, 2, 3, 1}));
    fill(&b, 4, 6);
    xoListSpliceBefore(&a, &b);
    EXPECT_EQ(walk(&a), (std::vector<int>{0, 2, 3, 1, 4, 5}));
    xoList c;
    xoListMakeEmpty(&c);
    xoListSplit(&a, &c, &nodes[4].link);
    // With a null first argument, c's nodes land at the front of a: 4 and 5, then 0, 2, 3, 1.
    xoListInsertListAfter(nullptr, &c, &a);
    EXPECT_EQ(walk(&a), (std::vector<int>{4, 5, 0, 2, 3, 1}));
}

TEST_F(ListTest, FindWithSkipBothWays) {
    fill(&a, 0, 5);
    EXPECT_EQ(xoListFind(&a, matchAll, nullptr, 2, 0), &nodes[2].link);
    // The skip counts matches passed over; from the tail, 4 and 3 are skipped, so the middle node
    // of five is found either way.
    EXPECT_EQ(xoListFind(&a, matchAll, nullptr, 2, -1), &nodes[2].link);
    EXPECT_EQ(xoListFind(&a, matchAll, nullptr, 5, 0), nullptr);
}

TEST_F(ListTest, ForEachOrderAndStop) {
    fill(&a, 0, 3);
    std::vector<std::pair<int, int>> seen;
    EXPECT_EQ(xoListForEach(&a, recordVisit, &seen, nullptr, -1), 0);
    EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{2, 0}, {1, 1}, {0, 2}}));
    EXPECT_EQ(xoListForEach(&a, stopAtTwo, nullptr, nullptr, 0), 42);
}

TEST_F(ListTest, SortArrayRoundTripAndClear) {
    fill(&a, 0, 6);
    EXPECT_EQ(xoListSort(&a, byValueDesc), -1);
    EXPECT_EQ(walk(&a), (std::vector<int>{5, 4, 3, 2, 1, 0}));
    xoList* arr[6];
    xoListToArray(&a, arr);
    std::swap(arr[0], arr[5]);
    xoListFromArray(&a, arr, 6);
    EXPECT_EQ(walk(&a), (std::vector<int>{0, 4, 3, 2, 1, 5}));
    // Clearing also nulls every node's links, not just the head's.
    xoListClear(&a);
    EXPECT_TRUE(xoListIsEmpty(&a));
    for (Node& n : nodes) {
        EXPECT_EQ(n.link.next, nullptr);
        EXPECT_EQ(n.link.prev, nullptr);
    }
}

TEST(SListTest, BasicSurgery) {
    struct SNode {
        xoSList link;
        int v;
    } n[4] = {{{nullptr}, 0}, {{nullptr}, 1}, {{nullptr}, 2}, {{nullptr}, 3}};
    // A singly linked list is a bare pointer to its first node, null when empty; the calls take
    // its address so removing the first node can move it.
    xoSList* head = nullptr;
    for (int i = 0; i < 3; ++i) xoSListAppend(&head, &n[i].link);
    EXPECT_EQ(xoSListCount(&head), 3);
    EXPECT_EQ(xoSListLast(&head), &n[2].link);
    xoSListInsertBefore(&head, &n[1].link, &n[3].link);
    EXPECT_EQ(xoSListIndexOf(&head, &n[3].link), 1);
    xoSListRemove(&head, &n[0].link);
    EXPECT_EQ(head, &n[3].link);
    xoSListReplace(&head, &n[3].link, &n[0].link);
    EXPECT_EQ(xoSListGetNth(&head, 0), &n[0].link);
    EXPECT_EQ(xoSListPredecessor(&head, &n[2].link), &n[1].link);
}

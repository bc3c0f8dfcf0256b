// Intrusive circular doubly linked lists with a sentinel head.
#pragma once
#include <cstdint>

// Every list element begins with these two links; a head is a bare pair.
struct xoList {
    // Following element; the last element's next is the head, and an empty head's next is the head
    // itself.
    xoList* next;
    // Preceding element; the head's prev is the last element, which lets linking before the head
    // append in constant time.
    xoList* prev;
};

// A nonzero return ends a find and yields that node.
typedef int (*xoListPredicate)(xoList* node, void* argument);
// Same shape as a qsort comparator: each argument points at an array slot that holds a node
// pointer.
typedef int (*xoListCompare)(const void* x, const void* y);
// A nonzero return stops the walk and becomes the walk's result.
typedef int32_t (*xoListVisit)(xoList* node, int32_t index, void* a, void* b);
// Called on each node after its successor has been read, so it may free the node.
typedef void (*xoListRelease)(void* node);

// In-place link operations.
inline void xoListMakeEmpty(xoList* head) { head->next = head->prev = head; }
inline bool xoListIsEmpty(const xoList* head) { return head->next == head; }
// at->next->prev must be set before at->next changes, or the old successor would be lost.
inline void xoListLinkAfter(xoList* at, xoList* node) {
    node->prev = at;
    node->next = at->next;
    at->next->prev = node;
    at->next = node;
}
// Linking before a head appends node to the end of that list.
inline void xoListLinkBefore(xoList* at, xoList* node) {
    node->next = at;
    node->prev = at->prev;
    at->prev->next = node;
    at->prev = node;
}
// The removed node keeps its own links, so they still point into the list until it is relinked or
// cleared.
inline void xoListUnlink(xoList* node) {
    node->prev->next = node->next;
    node->next->prev = node->prev;
}
// These four return null wherever a raw link would reach the head, so callers can loop until they
// get null.
inline xoList* xoListFirst(xoList* head) { return head->next == head ? nullptr : head->next; }
inline xoList* xoListLast(xoList* head) { return head->prev == head ? nullptr : head->prev; }
inline xoList* xoListNext(xoList* head, xoList* node) { return node->next == head ? nullptr : node->next; }
inline xoList* xoListPrev(xoList* head, xoList* node) { return node->prev == head ? nullptr : node->prev; }

void xoListSplit(xoList* head, xoList* newHead, xoList* node);
void xoListSpliceAfter(xoList* node, xoList* source);
void xoListSpliceBefore(xoList* node, xoList* source);
void xoListInsertListAfter(xoList* destination, xoList* source, xoList* node);
void xoListClear(xoList* head);
void xoListFreeAll(xoList* head, xoListRelease release);
int32_t xoListCount(xoList* head);
xoList* xoListGetNth(xoList* head, int32_t n);
int32_t xoListIndexOf(xoList* head, xoList* node);
xoList* xoListFind(xoList* head, xoListPredicate predicate, void* argument, int32_t skip, int32_t backward);
void xoListToArray(xoList* head, xoList** array);
void xoListFromArray(xoList* head, xoList** array, int32_t n);
int32_t xoListSort(xoList* head, xoListCompare compare);
int32_t xoListForEach(xoList* head, xoListVisit function, void* a, void* b, int32_t backward);

// Singly linked counterpart: the head is a pointer to the first node.
struct xoSList {
    // Null ends the list.
    xoSList* next;
};
typedef int (*xoSListPredicate)(xoSList* node, void* argument);
typedef int32_t (*xoSListVisit)(xoSList* node, int32_t index, void* a, void* b);

// Functions that can change the first node take the head pointer's address; read-only ones take it
// as const.
void xoSListClear(xoSList** head);
void xoSListFreeAll(xoSList** head, xoListRelease release);
int32_t xoSListCount(xoSList* const* head);
xoSList* xoSListGetNth(xoSList* const* head, int32_t n);
int32_t xoSListIndexOf(xoSList* const* head, xoSList* node);
xoSList* xoSListFind(xoSList* const* head, xoSListPredicate predicate, void* argument, int32_t skip, int32_t backward);
int32_t xoSListForEach(xoSList* const* head, xoSListVisit function, void* a, void* b, int32_t backward);
void xoSListToArray(xoSList* const* head, xoSList** array);
void xoSListFromArray(xoSList** head, xoSList** array, int32_t n);
int32_t xoSListSort(xoSList** head, xoListCompare compare);
xoSList* xoSListLast(xoSList* const* head);
xoSList* xoSListPredecessor(xoSList* const* head, xoSList* node);
void xoSListAppend(xoSList** head, xoSList* node);
void xoSListInsertBefore(xoSList** head, xoSList* at, xoSList* node);
void xoSListReplace(xoSList** head, xoSList* old, xoSList* node);
void xoSListRemove(xoSList** head, xoSList* node);

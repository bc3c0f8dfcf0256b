// Intrusive lists: splicing, counting, finding, sorting and walking.
#include "xo/xolist.h"

#include <cstdlib>

// Cuts head's list in two: node and every element after it move, in order, to newHead, and head
// keeps the elements before node. node must be an element of head's list, not head itself.
// newHead's old links are overwritten, not walked. When node is the first element, head ends up
// empty.
void xoListSplit(xoList* head, xoList* newHead, xoList* node) {
    xoList* last = head->prev;
    xoList* before = node->prev;
    before->next = head;
    head->prev = before;
    newHead->next = node;
    node->prev = newHead;
    newHead->prev = last;
    last->next = newHead;
}

void xoListSpliceAfter(xoList* node, xoList* source) {
    // An empty source is left alone; without this check, source's own head would be linked in as
    // if it were an element.
    if (xoListIsEmpty(source)) return;
    xoList* first = source->next;
    xoList* last = source->prev;
    xoList* after = node->next;
    node->next = first;
    first->prev = node;
    last->next = after;
    after->prev = last;
    // Source's head still points at the moved elements until it is reset here.
    xoListMakeEmpty(source);
}

// Splicing after node's predecessor puts source's elements directly in front of node; when node is
// a head, that appends them to the end of its list.
void xoListSpliceBefore(xoList* node, xoList* source) { xoListSpliceAfter(node->prev, source); }

// Source's elements follow node, and source is left empty.
void xoListInsertListAfter(xoList*, xoList* source, xoList* node) { xoListSpliceAfter(node, source); }

void xoListClear(xoList* head) {
    xoList* n = head->next;
    while (n != head) {
        xoList* next = n->next;
        // Elements are only unlinked, not freed; their links are set to null so none still points
        // into the list.
        n->next = n->prev = nullptr;
        n = next;
    }
    xoListMakeEmpty(head);
}

void xoListFreeAll(xoList* head, xoListRelease release) {
    xoList* n = head->next;
    while (n != head) {
        // The successor is read before release, because release may free the node.
        xoList* next = n->next;
        release(n);
        n = next;
    }
    xoListMakeEmpty(head);
}

int32_t xoListCount(xoList* head) {
    int32_t count = 0;
    // Counts by a full walk, so it costs one step per element.
    for (xoList* n = head->next; n != head; n = n->next) ++count;
    return count;
}

xoList* xoListGetNth(xoList* head, int32_t n) {
    // Zero-based: in a list of three, n = 3 walks back to head and yields null, as does any
    // negative n.
    if (n < 0) return nullptr;
    xoList* node = head->next;
    while (node != head && n > 0) {
        node = node->next;
        --n;
    }
    return node == head ? nullptr : node;
}

int32_t xoListIndexOf(xoList* head, xoList* node) {
    int32_t i = 0;
    for (xoList* n = head->next; n != head; n = n->next, ++i)
        if (n == node) return i;
    // 0x7FFFFFFF marks a node that is not in the list.
    return 0x7FFFFFFF;
}

xoList* xoListFind(xoList* head, xoListPredicate predicate, void* argument, int32_t skip, int32_t backward) {
    // A backward walk starts from the last element and follows prev links; reaching head ends the
    // walk in either direction.
    for (xoList* n = backward ? head->prev : head->next; n != head; n = backward ? n->prev : n->next) {
        // The first skip elements in walk order are passed over untested, so with skip = 1 only a
        // later element can match.
        if (skip > 0) {
            --skip;
            continue;
        }
        if (predicate(n, argument)) return n;
    }
    return nullptr;
}

void xoListToArray(xoList* head, xoList** array) {
    // array needs room for xoListCount(head) entries; elements are stored in list order.
    for (xoList* n = head->next; n != head; n = n->next) *array++ = n;
}

void xoListFromArray(xoList* head, xoList** array, int32_t n) {
    // Head is reset without touching its old elements, then each entry is linked at the tail, so
    // array[0] becomes the first element.
    xoListMakeEmpty(head);
    for (int32_t i = 0; i < n; ++i) xoListLinkBefore(head, array[i]);
}

int32_t xoListSort(xoList* head, xoListCompare compare) {
    if (!head) return 0;
    int32_t count = xoListCount(head);
    // An empty list counts as sorted and returns -1 like success; 0 means a null head or a failed
    // allocation.
    if (count == 0) return -1;
    xoList** array = static_cast<xoList**>(std::malloc(sizeof(xoList*) * static_cast<size_t>(count)));
    if (!array) return 0;
    xoListToArray(head, array);
    // qsort passes compare pointers to array slots, so each argument points at an xoList* and not
    // at the element itself. Equal elements may end up in any order.
    std::qsort(array, static_cast<size_t>(count), sizeof(xoList*), compare);
    // Relinking from the sorted array rewrites every element's links.
    xoListFromArray(head, array, count);
    std::free(array);
    return -1;
}

int32_t xoListForEach(xoList* head, xoListVisit function, void* a, void* b, int32_t backward) {
    int32_t index = 0;
    for (xoList* n = backward ? head->prev : head->next; n != head; n = backward ? n->prev : n->next) {
        // index counts elements in walk order, so walking backward the last element gets 0. A
        // nonzero return stops the walk and is passed back.
        int32_t r = function(n, index++, a, b);
        if (r) return r;
    }
    return 0;
}

// Singly linked lists.

void xoSListClear(xoSList** head) {
    xoSList* n = *head;
    while (n) {
        xoSList* next = n->next;
        // Links are nulled, but nodes are not freed.
        n->next = nullptr;
        n = next;
    }
    *head = nullptr;
}

void xoSListFreeAll(xoSList** head, xoListRelease release) {
    xoSList* n = *head;
    while (n) {
        // The successor is taken before release, which may free the node.
        xoSList* next = n->next;
        release(n);
        n = next;
    }
    *head = nullptr;
}

int32_t xoSListCount(xoSList* const* head) {
    int32_t count = 0;
    for (xoSList* n = *head; n; n = n->next) ++count;
    return count;
}

xoSList* xoSListGetNth(xoSList* const* head, int32_t n) {
    if (n < 0) return nullptr;
    xoSList* node = *head;
    // Running off the end leaves node null, so any n at or past the count yields null.
    while (node && n > 0) {
        node = node->next;
        --n;
    }
    return node;
}

int32_t xoSListIndexOf(xoSList* const* head, xoSList* node) {
    int32_t i = 0;
    for (xoSList* n = *head; n; n = n->next, ++i)
        if (n == node) return i;
    // Same not-found mark as the doubly linked version.
    return 0x7FFFFFFF;
}

xoSList* xoSListLast(xoSList* const* head) {
    xoSList* n = *head;
    if (!n) return nullptr;
    while (n->next) n = n->next;
    return n;
}

xoSList* xoSListPredecessor(xoSList* const* head, xoSList* node) {
    // Yields null for the first node and for a node that is not in the list. A null node matches
    // the last node, whose next is null.
    for (xoSList* n = *head; n; n = n->next)
        if (n->next == node) return n;
    return nullptr;
}

// Backward walks find each predecessor by a new walk from the front.
static xoSList* sPrevOrLast(xoSList* const* head, xoSList* node) {
    // Inside the walks node is never null, so this gives the predecessor, and the null before the
    // first node ends the walk.
    return node ? xoSListPredecessor(head, node) : xoSListLast(head);
}

xoSList* xoSListFind(xoSList* const* head, xoSListPredicate predicate, void* argument, int32_t skip, int32_t backward) {
    // Walking backward, each step is a fresh walk from the front, so a full backward pass takes
    // time quadratic in the length.
    for (xoSList* n = backward ? xoSListLast(head) : *head; n; n = backward ? sPrevOrLast(head, n) : n->next) {
        if (skip > 0) {
            --skip;
            continue;
        }
        if (predicate(n, argument)) return n;
    }
    return nullptr;
}

int32_t xoSListForEach(xoSList* const* head, xoSListVisit function, void* a, void* b, int32_t backward) {
    int32_t index = 0;
    // Indexes follow walk order, as in xoListForEach.
    for (xoSList* n = backward ? xoSListLast(head) : *head; n; n = backward ? sPrevOrLast(head, n) : n->next) {
        int32_t r = function(n, index++, a, b);
        if (r) return r;
    }
    return 0;
}

void xoSListToArray(xoSList* const* head, xoSList** array) {
    // array needs room for xoSListCount(head) entries.
    for (xoSList* n = *head; n; n = n->next) *array++ = n;
}

void xoSListFromArray(xoSList** head, xoSList** array, int32_t n) {
    *head = nullptr;
    // Building from the end pushes each entry onto the front, so array[0] ends up first and the
    // last entry's next becomes null.
    for (int32_t i = n - 1; i >= 0; --i) {
        array[i]->next = *head;
        *head = array[i];
    }
}

int32_t xoSListSort(xoSList** head, xoListCompare compare) {
    if (!head) return 0;
    int32_t count = xoSListCount(head);
    // An empty list returns -1, as a success does; 0 means a null head or a failed allocation.
    if (count == 0) return -1;
    xoSList** array = static_cast<xoSList**>(std::malloc(sizeof(xoSList*) * static_cast<size_t>(count)));
    if (!array) return 0;
    xoSListToArray(head, array);
    // The comparator receives pointers to slots that hold xoSList* values.
    std::qsort(array, static_cast<size_t>(count), sizeof(xoSList*), compare);
    xoSListFromArray(head, array, count);
    std::free(array);
    return -1;
}

void xoSListAppend(xoSList** head, xoSList* node) {
    // node's old link is cleared first so that it ends the list; finding the tail walks the whole
    // list.
    node->next = nullptr;
    xoSList* last = xoSListLast(head);
    if (last) last->next = node;
    else *head = node;
}

void xoSListInsertBefore(xoSList** head, xoSList* at, xoSList* node) {
    // Inserting before the first node, or into an empty list with at null, replaces the head.
    if (*head == at) {
        node->next = at;
        *head = node;
        return;
    }
    // With at null this finds the last node, so node is appended. When at is not in the list,
    // nothing changes.
    xoSList* p = xoSListPredecessor(head, at);
    if (!p) return;
    node->next = at;
    p->next = node;
}

void xoSListReplace(xoSList** head, xoSList* old, xoSList* node) {
    // node takes old's successor before old is looked up, so node->next is set even when old is
    // not found.
    node->next = old->next;
    if (*head == old) {
        *head = node;
    } else {
        xoSList* p = xoSListPredecessor(head, old);
        if (!p) return;
        p->next = node;
    }
    // old is detached so that it no longer points into the list.
    old->next = nullptr;
}

void xoSListRemove(xoSList** head, xoSList* node) {
    if (*head == node) {
        *head = node->next;
    } else {
        xoSList* p = xoSListPredecessor(head, node);
        // A node that is not in the list is left untouched.
        if (!p) return;
        p->next = node->next;
    }
    node->next = nullptr;
}

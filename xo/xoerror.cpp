// Result codes, the error registry and the log hook.
#include "xo/xoerror.h"

#include <cstdio>
#include <cstdlib>

namespace {

// An empty circular list points to itself, so findEntry finds nothing before xoInitErrors runs
// instead of following null links.
xoList gRegistry = {&gRegistry, &gRegistry};

// The built-ins live in static storage, are never freed, and are linked into the registry only by
// xoInitErrors.
xoErrorEntry gBuiltIn[8] = {
    {{nullptr, nullptr}, 0, "No error, all went well."},
    {{nullptr, nullptr}, 1, "The operation was not performed."},
    {{nullptr, nullptr},
     XO_ERR_GENERIC,
     "Something went wrong. Either there's a bug in the program or some data has become corrupt."},
    {{nullptr, nullptr}, XO_ERR_NOMEM, "Couldn't allocate the memory."},
    {{nullptr, nullptr}, XO_ERR_OCCUPIED, "We are attempting to use an occupied pointer to point to a new object."},
    {{nullptr, nullptr}, XO_ERR_OVERFLOW, "Overflow (or string too long)."},
    {{nullptr, nullptr}, XO_ERR_SANITY, "Sanity check failed."},
    {{nullptr, nullptr},
     XO_ERR_EXISTS,
     "Error already exists. An attempt has been made to register an error-code that has already been registered."},
};

// Shared by every lookup of an unregistered code: each such call overwrites the text the previous
// one returned.
char gFallback[64];
xoLogHandler gLogHandler = nullptr;

xoErrorEntry* findEntry(xoError code) {
    for (xoList* n = gRegistry.next; n != &gRegistry; n = n->next) {
        // The cast relies on the link being the entry's first member, as the built-in initialisers
        // lay it out.
        xoErrorEntry* e = reinterpret_cast<xoErrorEntry*>(n);
        if (e->code == code) return e;
    }
    return nullptr;
}

// Frees the entries xoRegisterError allocated with malloc; built-ins never reach it.
void releaseEntry(void* node) { std::free(node); }

bool isBuiltIn(const xoList* node) {
    for (const xoErrorEntry& e : gBuiltIn)
        if (node == &e.link) return true;
    return false;
}

}  // namespace

void xoInitErrors() {
    // Starting again releases what was registered since the last start.
    if (gRegistry.next != &gRegistry) xoShutdownErrors();
    xoListMakeEmpty(&gRegistry);
    for (xoErrorEntry& e : gBuiltIn) xoListLinkBefore(&gRegistry, &e.link);
}

xoError xoRegisterError(xoError code, const char* text) {
    // Duplicate codes, built-in ones included once linked, are refused with XO_ERR_EXISTS.
    if (findEntry(code)) return XO_ERR_EXISTS;
    xoErrorEntry* e = static_cast<xoErrorEntry*>(std::malloc(sizeof(xoErrorEntry)));
    if (!e) return XO_ERR_NOMEM;
    e->code = code;
    // The text pointer is kept as given, so the caller's string must outlive the registration.
    e->text = text;
    xoListLinkBefore(&gRegistry, &e->link);
    return XO_OK;
}

xoError xoRegisterErrorTable(const xoErrorText* table, int32_t count) {
    for (int32_t i = 0; i < count; ++i) {
        // Stops at the first failure; entries registered before it stay registered.
        xoError r = xoRegisterError(table[i].code, table[i].text);
        if (r < 0) return r;
    }
    return XO_OK;
}

const char* xoGetErrorString(xoError code) {
    if (xoErrorEntry* e = findEntry(code)) return e->text;
    uint32_t u = static_cast<uint32_t>(code);
    // The top bit is dropped from the module: 0x80003005 reads as module 3, code 5.
    std::snprintf(gFallback, sizeof gFallback, "Unknown error: %08X (module: %d, code: %d)", u,
                  static_cast<int>((u & 0x7FFFF000u) >> 12), static_cast<int>(u & 0xFFFu));
    return gFallback;
}

void xoShutdownErrors() {
    // Every entry that is not a built-in was registered, wherever it lies:
    // a module may register before the built-ins are linked.
    bool registered = false;
    // This first pass only decides whether anything needs freeing.
    for (xoList* n = gRegistry.next; n != &gRegistry; n = n->next) registered |= !isBuiltIn(n);
    if (!registered) return;
    xoList rest;
    xoListMakeEmpty(&rest);
    for (xoList* n = gRegistry.next; n != &gRegistry;) {
        // The next node is saved before unlinking, since moving the node rewrites its own links.
        xoList* next = n->next;
        if (!isBuiltIn(n)) {
            xoListUnlink(n);
            xoListLinkBefore(&rest, n);
        }
        n = next;
    }
    xoListClear(&gRegistry);
    xoListFreeAll(&rest, releaseEntry);
}

int xoLog(const char* format, ...) {
    // With no handler set the message is dropped and 0 returned.
    if (!gLogHandler) return 0;
    va_list args;
    va_start(args, format);
    int r = gLogHandler(format, args);
    va_end(args);
    return r;
}

void xoSetLogHandler(xoLogHandler handler) { gLogHandler = handler; }
void xoClearLogHandler() { gLogHandler = nullptr; }

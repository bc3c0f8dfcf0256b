// What the shell knows of the screens of the modules above it: each module
// registers its screens' traits at its stage's start.
#include "shell/screen.h"

namespace {

struct ScreenKind {
    const ScreenOps* ops;
    int32_t traits;
};

constexpr int32_t SCREEN_KIND_MAX = 16;
ScreenKind screenKinds[SCREEN_KIND_MAX];

ScreenKind* screenKindOf(const ScreenOps* ops) {
    for (ScreenKind& k : screenKinds)
        if (k.ops == ops) return &k;
    return nullptr;
}

}  // namespace

xoError screenRegisterKind(const ScreenOps* ops, int32_t traits) {
    if (!ops) return XO_ERR_SANITY;
    ScreenKind* k = screenKindOf(ops);
    if (!k) k = screenKindOf(nullptr);
    if (!k) return XO_ERR_OVERFLOW;
    k->ops = ops;
    k->traits = traits;
    return XO_OK;
}

void screenForgetKind(const ScreenOps* ops) {
    ScreenKind* k = ops ? screenKindOf(ops) : nullptr;
    if (k) *k = ScreenKind{};
}

int32_t screenKindTraits(const ScreenOps* ops) {
    const ScreenKind* k = ops ? screenKindOf(ops) : nullptr;
    return k ? k->traits : 0;
}

bool screenPlaysSwitchInSound(const ScreenNode* node) {
    return node && !(screenKindTraits(node->ops) & SCREEN_NO_SWITCH_IN_SOUND);
}

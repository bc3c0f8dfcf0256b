// Benchmark of sorting an intrusive list.
#include <benchmark/benchmark.h>

#include <vector>

#include "xo/xolist.h"

namespace {

struct Node {
    xoList link;
    int value;
};

// Receives pointers to Node pointers; the subtraction cannot overflow because values are seed >>
// 16, below 65536.
int byValue(const void* x, const void* y) {
    return (*static_cast<Node* const*>(x))->value - (*static_cast<Node* const*>(y))->value;
}

void BM_ListSort(benchmark::State& state) {
    std::vector<Node> nodes(static_cast<size_t>(state.range(0)));
    xoList head;
    for (auto _ : state) {
        // The list is rebuilt from the same seed each round, so every sort sees the same unsorted
        // order; the rebuilding is timed too.
        xoListMakeEmpty(&head);
        unsigned seed = 1;
        for (Node& n : nodes) {
            seed = seed * 1103515245u + 12345u;
            n.value = static_cast<int>(seed >> 16);
            xoListLinkBefore(&head, &n.link);
        }
        benchmark::DoNotOptimize(xoListSort(&head, byValue));
    }
}
BENCHMARK(BM_ListSort)->Arg(255)->Arg(2048);

}  // namespace

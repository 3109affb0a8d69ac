// bench/runtime/gc_bench.cpp: allocation rate of small managed objects against plain new/delete, and the
// time of one collector step per MiB allocated, with a live heap of a given size behind the roots.
// The program's steps are simulated as the host makes them: one gc_collect_step after each "frame".
#include <benchmark/benchmark.h>

#include "runtime/runtime.h"

namespace {

// 48 bytes on a 64-bit build: header, a reference and a payload, like a small framework object.
struct Node : Object {
    void mark() override { gc_enqueue(m_next); }
    Node* m_next = nullptr;
    int m_value = 0;
};

struct PlainNode {
    virtual ~PlainNode() = default;
    PlainNode* next = nullptr;
    int value = 0;
};

Array<Node*> g_live;
void MarkBenchRoots() { gc_enqueue(g_live); }

constexpr int kAllocationsPerFrame = 1000;
constexpr std::int64_t kMiB = 1024 * 1024;

void StartCollector() {
    gc_set_roots(MarkBenchRoots);
    g_live = Array<Node*>();
}

// A managed object per iteration, dropped at once; a collector step after every frame's worth of them.
void BM_GcAllocSmallObjects(benchmark::State& state) {
    StartCollector();
    int inFrame = 0;
    for (auto _ : state) {
        Node* node = new Node();
        benchmark::DoNotOptimize(node);
        if (++inFrame == kAllocationsPerFrame) {
            gc_collect_step(nullptr);
            inFrame = 0;
        }
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GcAllocSmallObjects);

void BM_NewDeleteSmallObjects(benchmark::State& state) {
    for (auto _ : state) {
        PlainNode* node = new PlainNode();
        benchmark::DoNotOptimize(node);
        delete node;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_NewDeleteSmallObjects);

// Each iteration allocates 1 MiB of dropped small objects (untimed), then times the one step that
// follows. Every eighth step finishes a cycle, so the mean includes the sweep's share. The argument is
// the live heap in MiB, held in a rooted array of linked nodes.
void BM_GcStepPerMiBAllocated(benchmark::State& state) {
    StartCollector();
    const int liveNodes = static_cast<int>(state.range(0) * kMiB / static_cast<std::int64_t>(sizeof(Node)));
    gc_assign(g_live, Array<Node*>(liveNodes));
    for (int i = 0; i < liveNodes; ++i) gc_assign(g_live[i], new Node());
    const int nodesPerMiB = static_cast<int>(kMiB / static_cast<std::int64_t>(sizeof(Node)));
    std::int64_t marked = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < nodesPerMiB; ++i) benchmark::DoNotOptimize(new Node());
        const std::int64_t markedBefore = gc_marked_bytes;
        state.ResumeTiming();
        gc_collect_step(nullptr);
        state.PauseTiming();
        marked += gc_marked_bytes >= markedBefore ? gc_marked_bytes - markedBefore : 0;
        state.ResumeTiming();
    }
    state.counters["live_MiB"] = static_cast<double>(state.range(0));
    state.counters["marked_KiB_per_step"] =
        benchmark::Counter(static_cast<double>(marked) / 1024.0 / static_cast<double>(state.iterations()));
    g_live = Array<Node*>();
}
BENCHMARK(BM_GcStepPerMiBAllocated)->Arg(0)->Arg(4)->Arg(32)->Unit(benchmark::kMicrosecond);

}  // namespace

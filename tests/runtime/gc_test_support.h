// tests/runtime/gc_test_support.h: a probe object that records its destruction and a fixture that
// starts every test from a collector holding only rooted objects.
// The roots are this file's globals; tests reach the collector only through the runtime's own API.
#pragma once

#include <gtest/gtest.h>

#include <set>

#include "runtime/runtime.h"

// Ids of destroyed probes. Probes may outlive the test that made them (the next test's set-up sweeps
// them), so they record their end here rather than through a pointer into a test's frame.
inline std::set<int> g_destroyedProbes;
inline int g_probeCount = 0;

inline bool Destroyed(int probeId) { return g_destroyedProbes.count(probeId) != 0; }

// A managed object that records its destruction and holds two references.
struct Probe : Object {
    ~Probe() override { g_destroyedProbes.insert(id); }
    void mark() override {
        gc_enqueue(m_ref);
        gc_enqueue(m_items);
    }
    Probe* m_ref = nullptr;
    Array<Probe*> m_items;
    const int id = ++g_probeCount;
};

inline Probe* g_root = nullptr;

inline void MarkTestRoots() { gc_enqueue(g_root); }

// Ends the current cycle through loader bytes alone, whatever was allocated.
inline void FinishCycle(gc_object* hostDelegate = nullptr) {
    gc_ext_malloced(static_cast<int>(kGcCycleBytes) + 1);
    gc_collect_step(hostDelegate);
}

// One allocation at least as large as everything dead destroys all of it. The array that pays for it is
// garbage itself, swept by a later cycle.
inline void DestroyDeadObjects() { Array<int> payment(static_cast<int>(gc_free_bytes / 4) + 1); }

inline bool QueueIsEmpty() { return gc_queued_list.next == &gc_queued_list; }

class CollectorTest : public ::testing::Test {
protected:
    // Every test starts with a fresh queued root, an empty free list and no garbage anywhere.
    void SetUp() override {
        gc_set_roots(MarkTestRoots);
        g_root = nullptr;
        // Two cycles: whatever an earlier test left queued is marked in the first and swept in the second.
        FinishCycle();
        FinishCycle();
        DestroyDeadObjects();
        FinishCycle();
        // The one dead object left (the payment) is destroyed by the root's own allocation.
        gc_assign(g_root, new Probe());
        ASSERT_EQ(gc_free_bytes, 0);
        ASSERT_EQ(gc_free_list.next, &gc_free_list);
    }
    void TearDown() override { gc_set_roots(nullptr); }
};

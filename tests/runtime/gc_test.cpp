// tests/runtime/gc_test.cpp: the collector must keep everything reachable through the barrier, roots,
// the host's delegate and arrays, sweep what is not, destroy it only when later allocations pay for it,
// pace marking by allocation, and never touch the shared empty arrays.
#include <vector>

#if !defined(_WIN32)
#include <sys/resource.h>
#include <unistd.h>
#endif

#include <cstdio>
#include <cstdlib>

#include "gc_test_support.h"
#include "tests/exit_status.h"

namespace {

// [SECTION] Survival through the barrier
struct StoreCase {
    const char* name;
    bool parentMarkedBeforeStore;  // parent's mark() already ran when the child is stored
    bool throughBarrier;
    bool childSurvives;
};
constexpr StoreCase kStores[] = {
    {"queued parent, barrier", false, true, true},
    {"queued parent, plain store: the parent's mark() still finds it", false, false, true},
    {"marked parent, barrier", true, true, true},
    {"marked parent, plain store: lost, which is why every store needs the barrier", true, false, false},
};

TEST_F(CollectorTest, NewObjectStoredInLiveObjectSurvivesOnlyWhenReachedBeforeTheSweep) {
    for (const StoreCase& c : kStores) {
        SetUp();
        if (c.parentMarkedBeforeStore) gc_mark_queued(kGcCycleBytes);
        ASSERT_EQ(g_root->gc_colour() != gc_markbit, true) << c.name;
        Probe* child = new Probe();
        const int childId = child->id;
        if (c.throughBarrier) {
            gc_assign(g_root->m_ref, child);
        } else {
            g_root->m_ref = child;
        }
        FinishCycle();
        DestroyDeadObjects();
        EXPECT_EQ(!Destroyed(childId), c.childSurvives) << c.name;
        if (Destroyed(childId)) g_root->m_ref = nullptr;
    }
}

TEST_F(CollectorTest, ObjectsReachableOnlyThroughTheHostDelegateSurviveEveryCycle) {
    Probe* hostDelegate = new Probe();
    const int delegateId = hostDelegate->id;
    const int childId = gc_assign(hostDelegate->m_ref, new Probe())->id;
    for (int cycle = 0; cycle < 3; ++cycle) {
        gc_collect_step(hostDelegate);
        FinishCycle(hostDelegate);
        DestroyDeadObjects();
    }
    EXPECT_FALSE(Destroyed(delegateId));
    EXPECT_FALSE(Destroyed(childId));
    FinishCycle();
    FinishCycle();
    DestroyDeadObjects();
    EXPECT_TRUE(Destroyed(delegateId)) << "once the host lets go, the delegate is garbage like anything else";
}

TEST_F(CollectorTest, ElementsOfAnObjectArrayStayAliveAcrossCycles) {
    gc_assign(g_root->m_items, Array<Probe*>(3));
    int ids[3];
    for (int i = 0; i < 3; ++i) ids[i] = gc_assign(g_root->m_items[i], new Probe())->id;
    for (int cycle = 0; cycle < 3; ++cycle) {
        FinishCycle();
        DestroyDeadObjects();
    }
    for (int id : ids) EXPECT_FALSE(Destroyed(id));
    // Dropping one element: only that one goes.
    gc_assign(g_root->m_items[1], nullptr);
    FinishCycle();
    FinishCycle();
    DestroyDeadObjects();
    EXPECT_FALSE(Destroyed(ids[0]));
    EXPECT_TRUE(Destroyed(ids[1]));
    EXPECT_FALSE(Destroyed(ids[2]));
}

TEST_F(CollectorTest, ANewArrayStoredIntoAFieldIsMarkedAtOnceWithItsElements) {
    gc_mark_queued(kGcCycleBytes);  // the root is marked: only the barrier can still reach what it gets
    Array<Probe*> fresh(2);
    for (int i = 0; i < 2; ++i) fresh[i] = new Probe();
    const int ids[2] = {fresh[0]->id, fresh[1]->id};
    gc_assign(g_root->m_items, std::move(fresh));
    EXPECT_TRUE(QueueIsEmpty()) << "marked at once, not queued";
    EXPECT_NE(g_root->m_items.rep->gc_colour(), gc_markbit);
    EXPECT_NE(g_root->m_items[0]->gc_colour(), gc_markbit);
    FinishCycle();
    DestroyDeadObjects();
    EXPECT_FALSE(Destroyed(ids[0]));
    EXPECT_FALSE(Destroyed(ids[1]));
}

// [SECTION] Sweeping and destruction
TEST_F(CollectorTest, DroppedObjectsAreSweptThenDestroyedByLaterAllocationsOfTheirSize) {
    Probe* first = new Probe();
    const int ids[2] = {first->id, (new Probe())->id};
    const int size = first->gc_size();
    const void* firstBlock = first;

    FinishCycle();
    EXPECT_EQ(gc_free_bytes, 2 * size);
    EXPECT_FALSE(Destroyed(ids[0])) << "the sweep only moves dead objects to the free list";

    // One allocation of the same size pays for one dead object, and reuses its block from the cache.
    Probe* next = new Probe();
    EXPECT_TRUE(Destroyed(ids[0]));
    EXPECT_FALSE(Destroyed(ids[1]));
    EXPECT_EQ(gc_free_bytes, size);
    EXPECT_EQ(static_cast<const void*>(next), firstBlock);

    new Probe();
    EXPECT_TRUE(Destroyed(ids[1]));
    EXPECT_EQ(gc_free_bytes, 0);
}

TEST_F(CollectorTest, ANumberArrayInAReusedCacheBlockStartsAtZero) {
    const void* block = nullptr;
    {
        Array<int> dropped(4);
        for (int i = 0; i < 4; ++i) dropped[i] = -1;
        block = dropped.rep;
    }
    FinishCycle();
    Array<int> fresh(4);  // pays for the dead array and takes its block back from the cache
    ASSERT_EQ(static_cast<const void*>(fresh.rep), block);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(fresh[i], 0) << i;
}

TEST_F(CollectorTest, FindObjectAnswersOnlyForLiveObjects) {
    Probe* live = gc_assign(g_root->m_ref, new Probe());
    Probe* dead = new Probe();
    EXPECT_EQ(gc_find_object(dead), dead) << "not yet swept";
    FinishCycle();
    EXPECT_EQ(gc_find_object(live), live);
    EXPECT_EQ(gc_find_object(dead), nullptr) << "swept objects are not live";
    EXPECT_EQ(gc_find_object(reinterpret_cast<char*>(live) + 8), nullptr);
    EXPECT_EQ(gc_find_object(nullptr), nullptr);
    EXPECT_EQ(gc_find_object(&Array<int>::nullRep), nullptr);
}

// [SECTION] Cycles and pacing
struct CycleCase {
    const char* name;
    int arrayInts;          // a new array of this many ints before the step
    std::int64_t extExtra;  // loader bytes beyond what brings the total to exactly the cycle size
    bool finishes;
};
constexpr CycleCase kCycles[] = {
    {"loader bytes reaching exactly 8 MiB", 0, 0, false},
    {"loader bytes one past 8 MiB", 0, 1, true},
    {"a small array and loader bytes one past 8 MiB together", 16, 1, true},
    {"an 8 MiB array alone", 2 * 1024 * 1024, -kGcCycleBytes, true},
};

TEST_F(CollectorTest, ACycleEndsAsSoonAsNewAndLoaderBytesExceedEightMiB) {
    for (const CycleCase& c : kCycles) {
        SetUp();
        new Probe();
        if (c.arrayInts > 0) Array<int> dropped(c.arrayInts);
        const std::int64_t ext = kGcCycleBytes - gc_new_bytes + c.extExtra;
        if (ext > 0) gc_ext_malloced(static_cast<int>(ext));
        const int markbit = gc_markbit;
        gc_collect_step(nullptr);
        EXPECT_EQ(gc_markbit != markbit, c.finishes) << c.name;
        EXPECT_EQ(gc_free_bytes > 0, c.finishes) << c.name << ": the garbage is swept";
        if (c.finishes) {
            EXPECT_EQ(gc_new_bytes, 0) << c.name;
            EXPECT_EQ(gc_ext_new_bytes.load(), 0) << c.name;
        } else {
            EXPECT_EQ(gc_ext_new_bytes.load(), ext) << c.name;
            gc_ext_new_bytes.fetch_sub(ext);
        }
    }
}

// Marking work per step follows allocation: a little allocation marks a little, half the cycle's budget
// marks everything queued.
struct PaceCase {
    const char* name;
    int arrayInts;
    bool queueDrained;
};
constexpr PaceCase kPaces[] = {
    {"a small allocation", 8, false},
    {"half the cycle's budget", 1024 * 1024, true},
};

TEST_F(CollectorTest, MarkingIsPacedByAllocation) {
    for (const PaceCase& c : kPaces) {
        SetUp();
        // A chain of 200 objects behind the root: each mark() queues the next one.
        Probe* tail = g_root;
        for (int i = 0; i < 200; ++i) tail = gc_assign(tail->m_ref, new Probe());
        FinishCycle();
        ASSERT_FALSE(QueueIsEmpty());
        Array<int> allocation(c.arrayInts);
        const std::int64_t newBytes = gc_new_bytes;
        gc_collect_step(nullptr);
        EXPECT_EQ(QueueIsEmpty(), c.queueDrained) << c.name;
        EXPECT_GE(gc_marked_bytes, c.queueDrained ? 201 * g_root->gc_size() : newBytes) << c.name;
    }
}

// [SECTION] The shared empty arrays
template <class T>
void ExpectUntouchedEmptyArray(const char* type) {
    typename Array<T>::Rep& empty = Array<T>::nullRep;
    EXPECT_EQ(empty.gc_colour(), kGcStaticColour) << type;
    EXPECT_EQ(empty.length, 0) << type;
    EXPECT_EQ(empty.next, &empty) << type << " is in no list";
    EXPECT_EQ(empty.prev, &empty) << type;
    EXPECT_EQ(gc_find_object(&empty), nullptr) << type;
}

template <class T>
void StoreEmptyArrayEverywhere(Array<T>& field) {
    Array<T> empty;
    EXPECT_EQ(empty.rep, &Array<T>::nullRep);
    EXPECT_EQ(Array<T>(0).rep, &Array<T>::nullRep);
    EXPECT_EQ(Array<T>(-5).rep, &Array<T>::nullRep);
    gc_assign(field, empty);
    gc_assign(field, Array<T>());
    gc_enqueue(empty);
    gc_mark(empty);
}

struct EmptyHolder : Probe {
    void mark() override {
        Probe::mark();
        gc_enqueue(ints);
        gc_enqueue(floats);
        gc_enqueue(bools);
        gc_enqueue(strings);
        gc_enqueue(probes);
    }
    Array<int> ints;
    Array<float> floats;
    Array<bool> bools;
    Array<String> strings;
    Array<Probe*> probes;
};

TEST_F(CollectorTest, EmptyArraysAreNeverQueuedMarkedSweptOrFreed) {
    EmptyHolder* holder = new EmptyHolder();
    gc_assign(g_root->m_ref, holder);
    gc_mark_queued(kGcCycleBytes);
    for (int round = 0; round < 2; ++round) {  // both values of gc_markbit
        StoreEmptyArrayEverywhere(holder->ints);
        StoreEmptyArrayEverywhere(holder->floats);
        StoreEmptyArrayEverywhere(holder->bools);
        StoreEmptyArrayEverywhere(holder->strings);
        StoreEmptyArrayEverywhere(holder->probes);
        FinishCycle();
        DestroyDeadObjects();
    }
    ExpectUntouchedEmptyArray<int>("int");
    ExpectUntouchedEmptyArray<float>("float");
    ExpectUntouchedEmptyArray<bool>("bool");
    ExpectUntouchedEmptyArray<String>("String");
    ExpectUntouchedEmptyArray<Probe*>("Probe*");
}

// [SECTION] Allocation failure
#if !defined(_WIN32) && !defined(__SANITIZE_ADDRESS__)
// A managed object far larger than the address space the child process is left with.
struct HugeObject : Object {
    char bytes[1 << 30];
};

// In a death-test child: leaves the process 256 MiB of address space beyond what it uses, sends the
// runtime error's report to standard error where the death test reads it, and gives the debugger stop
// no input, so it ends the process with status -1.
void LimitAddressSpaceAndRedirect() {
    constexpr rlim_t kHeadroom = rlim_t{256} << 20;
    long pages = 0;
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    if (!statm || std::fscanf(statm, "%ld", &pages) != 1) std::abort();
    std::fclose(statm);
    const rlim_t used = static_cast<rlim_t>(pages) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE));
    const rlimit limit = {used + kHeadroom, used + kHeadroom};
    if (setrlimit(RLIMIT_AS, &limit) != 0) std::abort();
    if (!std::freopen("/dev/null", "rb", stdin)) std::abort();
    if (dup2(STDERR_FILENO, STDOUT_FILENO) < 0) std::abort();
}

struct RefusedAllocation {
    const char* name;
    void (*allocate)();
};
const RefusedAllocation kRefusedAllocations[] = {
    {"an object", [] { new HugeObject(); }},
    {"an int array (zeroed block)", [] { Array<int> ints(400 << 20); }},
    {"a reference array", [] { Array<Object*> refs(200 << 20); }},
    {"a string array", [] { Array<String> strings(200 << 20); }},
};

TEST(AllocationFailure, EveryManagedAllocationTheSystemRefusesIsARuntimeError) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const RefusedAllocation& c : kRefusedAllocations) {
        EXPECT_EXIT(
            {
                LimitAddressSpaceAndRedirect();
                c.allocate();
            },
            ::testing::ExitedWithCode(zwtest::kExitMinusOne), "Korvex Runtime Error : Out of memory\n")
            << c.name;
    }
}
#endif

// [SECTION] Array contents and Object defaults
TEST(ArrayContents, NewArraysAreZeroAndCopiesShareTheRepresentation) {
    Array<int> ints(4);
    Array<float> floats(3);
    Array<bool> bools(5);
    Array<String> strings(2);
    Array<Probe*> probes(2);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(ints[i], 0);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(floats[i], 0.0f);
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(bools[i]);
    for (int i = 0; i < 2; ++i) EXPECT_EQ(strings[i].Length(), 0);
    for (int i = 0; i < 2; ++i) EXPECT_EQ(probes[i], nullptr);
    EXPECT_EQ(bools.rep->gc_size() % 8, 0);
    EXPECT_GE(bools.rep->gc_size(), static_cast<int>(sizeof(Array<bool>::Rep)) + 5);

    const int values[] = {7, -1, 3};
    Array<int> copied(values, 3);
    Array<int> alias = copied;
    alias[1] = 42;
    EXPECT_EQ(copied[1], 42) << "an array value is a handle, not a copy";
    EXPECT_EQ(copied[2], 3);
}

TEST(ObjectDefaults, IdentityOrderingAndDebugText) {
    Object* a = new Object();
    Object* b = new Object();
    EXPECT_TRUE(a->Equals(a));
    EXPECT_FALSE(a->Equals(b));
    EXPECT_EQ(a->Compare(a), 0);
    EXPECT_EQ(a->Compare(b), -b->Compare(a));
    EXPECT_NE(a->Compare(b), 0);
    EXPECT_TRUE(a->debug() == String("+Object\n"));
}

}  // namespace

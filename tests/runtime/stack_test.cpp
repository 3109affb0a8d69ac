// tests/runtime/stack_test.cpp: c_Stack2 must grow by m_Length * 2 + 10 keeping its values in place, copy
// out exactly its elements, and keep its storage alive through the collector.
#include <string>

#include "gc_test_support.h"

namespace {

// Converting through ToUtf8 lets results be compared with std::string literals; these stacks hold
// only ASCII digits and words, so each code unit becomes one byte.
std::string Ascii(const String& s) { return s.ToUtf8(); }

// m_new() runs the stack's initialiser, and its return value is used as the stack; before any
// push, m_Data is the shared empty array.
c_Stack2* NewStack() { return (new c_Stack2())->m_new(); }

TEST(StringStack, GrowsTenThirtySeventyAndKeepsValuesInPlace) {
    c_Stack2* stack = NewStack();
    EXPECT_EQ(stack->m_Data.rep, &Array<String>::nullRep);
    // The capacities follow from the growth rule: 0*2+10 = 10 at the first push, unchanged through
    // push 10, 10*2+10 = 30 at push 11, and 30*2+10 = 70 at push 31.
    const int capacities[] = {10, 10, 30, 30, 70};
    const int pushes[] = {1, 10, 11, 30, 31};
    int pushed = 0;
    for (int step = 0; step < 5; ++step) {
        while (pushed < pushes[step]) stack->p_Push4(String(pushed++));
        EXPECT_EQ(stack->m_Data.Length(), capacities[step]) << pushed << " pushes";
        EXPECT_EQ(stack->m_Length, pushed);
    }
    for (int i = 0; i < pushed; ++i) EXPECT_EQ(stack->m_Data[i].ToInt(), i);
    // Slots past m_Length hold empty strings, because growing the stack does not fill them.
    for (int i = pushed; i < stack->m_Data.Length(); ++i) EXPECT_EQ(stack->m_Data[i].Length(), 0);
}

TEST(StringStack, ToArrayCopiesExactlyTheElementsInUse) {
    c_Stack2* stack = NewStack();
    // An empty stack returns the shared empty array rather than a new zero-length one.
    EXPECT_EQ(stack->p_ToArray().rep, &Array<String>::nullRep);
    for (int i = 0; i < 12; ++i) stack->p_Push4(String(i * 3));
    const Array<String> items = stack->p_ToArray();
    ASSERT_EQ(items.Length(), 12);
    // Twelve pushes grew the storage to 30 slots (10, then 10*2+10), so ToArray has to trim to
    // m_Length rather than hand back m_Data.
    EXPECT_EQ(stack->m_Data.Length(), 30);
    for (int i = 0; i < 12; ++i) EXPECT_EQ(items[i].ToInt(), i * 3);
    // A distinct representation shows that ToArray copied, so later pushes cannot change items.
    EXPECT_NE(items.rep, stack->m_Data.rep);
}

TEST(StringStack, ItemsJoinWithTheSeparator) {
    const String bar("|");
    c_Stack2* none = NewStack();
    EXPECT_EQ(bar.Join(none->p_ToArray()).Length(), 0);
    c_Stack2* one = NewStack();
    one->p_Push4(String("only"));
    EXPECT_EQ(Ascii(bar.Join(one->p_ToArray())), "only");
    c_Stack2* two = NewStack();
    two->p_Push4(String("1"));
    two->p_Push4(String("-2"));
    EXPECT_EQ(Ascii(bar.Join(two->p_ToArray())), "1|-2");
}

// A rooted stack that grows across collector cycles must keep its current storage alive (its mark()),
// while its outgrown storage is reclaimed.
struct StackHolder : Probe {
    // The holder is reached from the root through m_ref, and queueing stack here is the only way
    // the stack is reached.
    void mark() override {
        Probe::mark();
        gc_enqueue(stack);
    }
    c_Stack2* stack = nullptr;
};

TEST_F(CollectorTest, AStackKeepsItsStorageAliveThroughCycles) {
    StackHolder* holder = new StackHolder();
    gc_assign(g_root->m_ref, holder);
    gc_assign(holder->stack, NewStack());
    // Collecting after every push means the growths at pushes 11 and 31 leave outgrown arrays
    // behind as garbage, while the current array has to survive each cycle.
    for (int i = 0; i < 40; ++i) {
        holder->stack->p_Push4(String(i));
        FinishCycle();
        DestroyDeadObjects();
    }
    // Two more cycles and a destroying allocation leave only reachable objects, so finding m_Data
    // afterwards shows it was marked.
    FinishCycle();
    FinishCycle();
    DestroyDeadObjects();
    ASSERT_NE(gc_find_object(holder->stack->m_Data.rep), nullptr);
    const Array<String> items = holder->stack->p_ToArray();
    for (int i = 0; i < 40; ++i) EXPECT_EQ(items[i].ToInt(), i);
}

}  // namespace

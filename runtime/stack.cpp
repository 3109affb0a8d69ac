// runtime/stack.cpp: c_Stack2's push with its growth rule and its copy out to an array.
// The old storage array is dropped to the collector when the stack grows.
#include "runtime/stack.h"

c_Stack2* c_Stack2::m_new() { return this; }

int c_Stack2::p_Push4(String value) {
    if (m_Length == m_Data.Length()) {
        Array<String> grown(m_Length * 2 + 10);
        for (int i = 0; i < m_Length; ++i) grown[i] = m_Data[i];
        gc_assign(m_Data, std::move(grown));
    }
    m_Data[m_Length] = std::move(value);
    ++m_Length;
    return 0;
}

Array<String> c_Stack2::p_ToArray() {
    Array<String> items(m_Length);
    for (int i = 0; i < m_Length; ++i) items[i] = m_Data[i];
    return items;
}

void c_Stack2::mark() { gc_enqueue(m_Data); }

// runtime/stack.h: c_Stack2, the growable stack of String values the game's save routine fills.
// Joining its contents is String::Join's job. Invariant: 0 <= m_Length <= m_Data.Length(), and the slots
// from m_Length on hold the empty string.
#pragma once

#include "runtime/array.h"
#include "runtime/object.h"
#include "runtime/vx_string.h"

class c_Stack2 : public Object {
public:
    Array<String> m_Data;  // storage: the shared empty array until the first push
    int m_Length = 0;

    // An empty stack; returns itself.
    c_Stack2* m_new();
    // Appends `value`, growing the storage to m_Length * 2 + 10 slots when it is full.
    int p_Push4(String value);
    // A new array of exactly m_Length elements in push order (the shared empty array when empty).
    Array<String> p_ToArray();

    void mark() override;
};

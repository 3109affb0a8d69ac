// runtime/array.h: Array<T>, a handle to a managed fixed-length array, with one shared empty
// representation per element type. Element access is not range-checked: callers keep indices below
// Length(). Invariant: the empty representation (nullRep) has colour 3, is in no list and is never freed.
#pragma once

#include <cstddef>
#include <new>
#include <type_traits>

#include "runtime/gc.h"

[[noreturn]] void dbg_error(const char* message);

template <class T>
class Array;

namespace gc_detail {
template <class T>
struct is_array_handle : std::false_type {};
template <class T>
struct is_array_handle<Array<T>> : std::true_type {};
}  // namespace gc_detail

// Elements are object pointers, Array handles, int, float, bool or String. A new array's elements are
// zero: null references, 0, 0.0, false, or the empty string.
template <class T>
class Array {
    // int, float and bool are zero when all their bytes are: their arrays are taken zeroed from the
    // system and their elements are never constructed one by one.
    static constexpr bool kZeroedBlock = std::is_arithmetic_v<T>;

public:
    class Rep : public gc_object {
    public:
        // The shared empty representation.
        Rep() : length(0) {}
        // Arithmetic elements sit in a block that is zero already (see allocate); writing them would
        // touch every page of a large array.
        explicit Rep(int n) : length(n) {
            if constexpr (!kZeroedBlock) {
                for (int i = 0; i < n; ++i) ::new (static_cast<void*>(data() + i)) T();
            }
        }
        ~Rep() override {
            // The shared empty representation has no elements. Saying so keeps its destruction at exit
            // from looking, to the compiler, like element accesses past the end of a static object.
            if (this == &nullRep) return;
            for (int i = 0; i < length; ++i) data()[i].~T();
        }
        // An array of references marks its elements at once, so a marked array never hides a white one.
        void mark() override {
            if constexpr (std::is_pointer_v<T>) {
                for (int i = 0; i < length; ++i) gc_mark(data()[i]);
            } else if constexpr (gc_detail::is_array_handle<T>::value) {
                for (int i = 0; i < length; ++i) gc_mark(data()[i].rep);
            }
        }
        // The elements follow the header in the same block.
        T* data() { return reinterpret_cast<T*>(this + 1); }

        int length;
    };

    Array() : rep(&nullRep) {}
    // A new array of `length` zero elements; zero or a negative length gives the shared empty array.
    explicit Array(int length) : rep(allocate(length)) {}
    // A new array holding a copy of `values`.
    Array(const T* values, int length) : rep(allocate(length)) {
        for (int i = 0; i < length; ++i) rep->data()[i] = values[i];
    }

    int Length() const { return rep->length; }
    T& operator[](int i) const { return rep->data()[i]; }

    static Rep nullRep;
    Rep* rep;

private:
    static_assert(sizeof(Rep) % alignof(T) == 0, "elements must be aligned after the header");

    static Rep* allocate(int length) {
        if (length <= 0) return &nullRep;
        const std::size_t bytes = sizeof(Rep) + static_cast<std::size_t>(length) * sizeof(T);
        if (bytes > static_cast<std::size_t>(kGcMaxObjectBytes)) dbg_error("Array too large");
        const int size = static_cast<int>(bytes);
        return ::new (kZeroedBlock ? gc_object_alloc_zeroed(size) : gc_object_alloc(size)) Rep(length);
    }
};

template <class T>
typename Array<T>::Rep Array<T>::nullRep;

// Queueing and marking an array handle acts on its representation (never on the empty one).
template <class T>
inline void gc_enqueue(const Array<T>& a) {
    gc_enqueue(a.rep);
}
template <class T>
inline void gc_mark(const Array<T>& a) {
    gc_mark(a.rep);
}

// The barrier for array stores. A new array stored into a field or global is marked at once (with its
// elements), since nothing can have marked it yet.
template <class T>
inline Array<T>& gc_assign(Array<T>& dst, const Array<T>& value) {
    gc_enqueue(value.rep);
    dst = value;
    return dst;
}
template <class T>
inline Array<T>& gc_assign(Array<T>& dst, Array<T>&& fresh) {
    gc_mark(fresh.rep);
    dst = fresh;
    return dst;
}

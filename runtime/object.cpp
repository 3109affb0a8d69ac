// runtime/object.cpp: the default identity, ordering and debugger description of Object.
// Nothing here allocates; the collector's side of objects is in runtime/gc.cpp.
#include "runtime/object.h"

#include <cstdint>

bool Object::Equals(Object* other) { return other == this; }

int Object::Compare(Object* other) {
    // Unsigned arithmetic: the difference wraps instead of overflowing.
    const std::uintptr_t difference =
        reinterpret_cast<std::uintptr_t>(this) - reinterpret_cast<std::uintptr_t>(other);
    return static_cast<int>(static_cast<std::uint32_t>(difference));
}

String Object::debug() { return String("+Object\n"); }

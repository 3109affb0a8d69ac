// runtime/object.h: Object, the base of every class of the framework and the game.
// The header, allocation and marking come from gc_object (runtime/gc.h); a class with reference fields
// overrides mark() and gc_enqueue's each of them, in field order.
#pragma once

#include "runtime/gc.h"
#include "runtime/vx_string.h"

class Object : public gc_object {
public:
    // True when `other` is this very object.
    virtual bool Equals(Object* other);
    // The difference of the two addresses (this minus other), cut to 32 bits.
    virtual int Compare(Object* other);
    // The debugger's description of the object.
    virtual String debug();
};

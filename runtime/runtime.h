// runtime/runtime.h: the whole runtime in one include: objects and the collector, arrays, strings,
// the string stack and the error and debug output.
// Each piece stays usable on its own through its own header.
#pragma once

#include "runtime/array.h"
#include "runtime/debug.h"
#include "runtime/gc.h"
#include "runtime/object.h"
#include "runtime/stack.h"
#include "runtime/vx_string.h"

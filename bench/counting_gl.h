// bench/counting_gl.h: a GL call table for benchmarks that does nothing but count draw calls, so a figure
// measures our CPU side alone. Install it with `gfx_gl = kCountingGl`; restore `gfx_realGl` afterwards.
#pragma once

#include "gfx/gl_calls.h"

inline long g_drawCalls = 0;

// Every entry does nothing; draws are counted.
inline const GlCalls kCountingGl = {
    [](int, int, int, int) {},
    [](unsigned) {},
    [] {},
    [](double, double, double, double, double, double) {},
    [](unsigned) {},
    [](int, unsigned, int, const void*) {},
    [](int, unsigned, int, const void*) {},
    [](int, unsigned, int, const void*) {},
    [](unsigned) {},
    [](unsigned) {},
    [](unsigned, unsigned) {},
    [](int, int, int, int) {},
    [](float, float, float, float) {},
    [](unsigned) {},
    [](unsigned, int, int) { ++g_drawCalls; },
    [](unsigned, int, unsigned, const void*) { ++g_drawCalls; },
    [](int n, unsigned* t) {
        for (int i = 0; i < n; ++i) t[i] = 1;
    },
    [](int, const unsigned*) {},
    [](unsigned, unsigned) {},
    [](unsigned, unsigned, int) {},
    [](unsigned, int, int, int, int, int, unsigned, unsigned, const void*) {},
    [](unsigned, int, int, int, int, int, unsigned, unsigned, const void*) {},
    [](unsigned, int) {},
    [](int, int, int, int, unsigned, unsigned, void*) {},
    [] { return 0u; },
};

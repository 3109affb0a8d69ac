// framework/framework.cpp: the fixed order in which the framework's modules start and mark their roots.
// The modules own their globals; this file only lists them.
#include "framework/framework.h"

#include "framework/app.h"
#include "framework/audio.h"
#include "framework/graphics.h"
#include "framework/input.h"
#include "framework/random.h"

void vx_framework_Init() {
    vx_app_Init();
    vx_graphics_Init();
    vx_input_Init();
    vx_audio_Init();
    vx_random_Init();
}

void vx_framework_MarkRoots() {
    vx_app_MarkRoots();
    vx_graphics_MarkRoots();
    vx_input_MarkRoots();
    vx_audio_MarkRoots();
}

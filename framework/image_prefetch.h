// framework/image_prefetch.h: pictures decoded ahead on worker threads (vx_graphics_PrefetchImages), taken
// over by the image loaders of graphics.cpp when they reach the same file.
#pragma once

#include "gfx/gxtk_surface.h"
#include "runtime/vx_string.h"

// When `path` (after the data-path rule) was prefetched by the latest call, waits for its decoding if still
// needed, sets *found and returns its surface (null when the file could not be decoded); the prefetch is
// used up either way. Otherwise *found is false and the caller loads the file itself.
gxtkSurface* TakePrefetchedSurface(const String& path, bool* found);
// Waits for every worker and frees every block not taken; the module's start and the program's exit.
void DropImagePrefetches();

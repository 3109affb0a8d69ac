// host/image_data.h: the host's image decoder over an open file, used by VxGlfwGame::LoadImageData and by
// the image fuzzing harness, so both run the same code. Every picture the game and the framework load is
// PNG: a file that does not start with the PNG signature is refused before any decoder sees it.
#pragma once

#include <cstdio>

// Decodes a PNG from the file's current position: rows top to bottom, `depth` bytes per pixel (1 grey,
// 2 grey and alpha, 3 RGB, 4 RGBA) as the file stores them. The block comes from malloc and is freed by
// the caller. Null for anything that is not a whole PNG of at most kMaxImageSide pixels a side; the out
// arguments are written only on success. Closing the file is the caller's.
unsigned char* DecodeImageFile(std::FILE* file, int* width, int* height, int* depth);

// Larger sides than any texture a driver offers: a header claiming more is refused before decoding, so a
// few bytes of file can never make the decoder allocate gigabytes.
constexpr int kMaxImageSide = 16384;

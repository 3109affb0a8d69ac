// host/image_data.h: the host's image decoder over an open file or over a file's bytes in memory, used by
// the host's image services and by the image fuzzing harness, so both run the same code. Every picture the
// game and the framework load is PNG: bytes that do not start with the PNG signature are refused before
// any decoder sees them.
#pragma once

#include <cstddef>
#include <cstdio>
#include <vector>

// Decodes a PNG from the file's current position: rows top to bottom, `depth` bytes per pixel (1 grey,
// 2 grey and alpha, 3 RGB, 4 RGBA) as the file stores them. The block comes from malloc and is freed by
// the caller. Null for anything that is not a whole PNG of at most kMaxImageSide pixels a side; the out
// arguments are written only on success. Closing the file is the caller's.
unsigned char* DecodeImageFile(std::FILE* file, int* width, int* height, int* depth);
// DecodeImageFile that also leaves the file's bytes from its position to its end in `bytes` when there are
// fewer of them than of decoded pixels (the pixels then come from those bytes); otherwise, and on failure,
// `bytes` is left empty.
unsigned char* DecodeImageFileKeepingBytes(std::FILE* file, std::vector<unsigned char>* bytes, int* width,
                                           int* height, int* depth);
// Decodes a PNG held in memory, with the same checks and results as DecodeImageFile.
unsigned char* DecodeImageBytes(const unsigned char* bytes, std::size_t size, int* width, int* height,
                                int* depth);

// Larger sides than any texture a driver offers: a header claiming more is refused before decoding, so a
// few bytes of file can never make the decoder allocate gigabytes.
constexpr int kMaxImageSide = 16384;

// fuzz/image_fuzzer.cpp: the host's image decoder (DecodeImageFile, the code behind LoadImageData) on
// any bytes: the PNG signature gate, then stb_image's PNG reader as the host compiles it. A decoded block
// must hold the pixels it reports (ASan checks the reads below).
#include <cstdlib>

#include "fuzz/input_file.h"
#include "host/image_data.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::FILE* file = zwfuzz::OpenInput(data, size);
    if (!file) return 0;
    int width = 0, height = 0, depth = 0;
    unsigned char* pixels = DecodeImageFile(file, &width, &height, &depth);
    std::fclose(file);
    if (!pixels) return 0;
    if (width <= 0 || height <= 0 || width > kMaxImageSide || height > kMaxImageSide) std::abort();
    if (depth < 1 || depth > 4) std::abort();
    const std::size_t bytes = static_cast<std::size_t>(width) * height * depth;
    volatile unsigned char sum = 0;
    for (std::size_t i = 0; i < bytes; i += 64) sum = sum + pixels[i];
    sum = sum + pixels[bytes - 1];
    std::free(pixels);
    return 0;
}

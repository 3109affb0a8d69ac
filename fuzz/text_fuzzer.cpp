// fuzz/text_fuzzer.cpp: String::Load, the text-file decoding (UTF-16 with a byte-order mark, UTF-8, or
// Latin-1), on any bytes, and the UTF-8 the runtime writes back out. No decoding yields more code units
// than the file has bytes.
#include <cstdlib>

#include "fuzz/input_file.h"
#include "runtime/vx_string.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::FILE* file = zwfuzz::OpenInput(data, size);
    if (!file) return 0;
    const String text = String::Load(file);
    std::fclose(file);
    if (static_cast<std::size_t>(text.Length()) > size) std::abort();
    // Every code unit becomes one to three UTF-8 bytes.
    const std::string utf8 = text.ToUtf8();
    if (utf8.size() < static_cast<std::size_t>(text.Length()) || utf8.size() > 3 * size) std::abort();
    return 0;
}

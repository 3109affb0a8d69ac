// audio/sound_decoders.cpp: DecodeSoundFile, the choice of decoder by file extension and the report of
// decoded bytes to the collector. The decoders themselves live in wav_decoder.cpp and ogg_decoder.cpp.
#include "audio/sound_decoders.h"

#include "runtime/gc.h"

namespace {

using Decode = unsigned char* (*)(std::FILE*, int*, int*, int*, int*);

struct Format {
    const char* extension;  // lower case, with its dot
    Decode decode;
};
constexpr Format kFormats[] = {{".wav", LoadWAV}, {".ogg", LoadOGG}};

bool EndsWith(const String& text, const char* ending) {
    const String tail(ending);
    return text.Length() >= tail.Length() && text.Slice(text.Length() - tail.Length()) == tail;
}

}  // namespace

unsigned char* DecodeSoundFile(std::FILE* file, const String& path, int* length, int* channels,
                               int* bytesPerSample, int* hertz) {
    const String lower = path.ToLower();
    for (const Format& format : kFormats) {
        if (!EndsWith(lower, format.extension)) continue;
        unsigned char* data = format.decode(file, length, channels, bytesPerSample, hertz);
        if (data) gc_ext_malloced(*length * *channels * *bytesPerSample);
        return data;
    }
    return nullptr;
}

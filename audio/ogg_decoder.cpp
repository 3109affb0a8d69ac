// audio/ogg_decoder.cpp: LoadOGG, a whole Ogg Vorbis stream decoded frame by frame through stb_vorbis
// into one block of 16-bit samples.
// The block grows by doubling so that a frame always finds room; its size is capped so that the byte
// count still fits the int the collector and the audio device are told.
#include <algorithm>
#include <climits>
#include <cstdlib>

#include "audio/sound_decoders.h"
// The decoder itself comes compiled in the stb library; take only its declarations.
#define STB_VORBIS_HEADER_ONLY
#include "stb_vorbis.h"

namespace {

// Free room, in samples per channel, kept before every frame: more than the largest Vorbis frame.
constexpr int kFrameRoom = 4096;
constexpr std::size_t kLargestBlockBytes = INT_MAX;

struct Decoder {
    explicit Decoder(std::FILE* file) : vorbis(stb_vorbis_open_file(file, 0, nullptr, nullptr)) {}
    ~Decoder() {
        if (vorbis) stb_vorbis_close(vorbis);
    }
    Decoder(const Decoder&) = delete;
    Decoder& operator=(const Decoder&) = delete;
    stb_vorbis* vorbis;
};

// Frees `block` when the reallocation fails, so the caller only ever holds one live pointer.
short* Resize(short* block, std::size_t samples) {
    auto* resized =
        static_cast<short*>(std::realloc(block, std::max<std::size_t>(samples, 1) * sizeof(short)));
    if (!resized) std::free(block);
    return resized;
}

}  // namespace

unsigned char* LoadOGG(std::FILE* file, int* length, int* channels, int* bytesPerSample, int* hertz) {
    Decoder decoder(file);
    if (!decoder.vorbis) return nullptr;
    const stb_vorbis_info info = stb_vorbis_get_info(decoder.vorbis);
    const std::size_t frameRoom = static_cast<std::size_t>(info.channels) * kFrameRoom;

    std::size_t room = frameRoom;
    std::size_t used = 0;
    short* block = Resize(nullptr, room);
    while (block) {
        const int frames = stb_vorbis_get_frame_short_interleaved(decoder.vorbis, info.channels, block + used,
                                                                  static_cast<int>(room - used));
        if (frames == 0) break;
        used += static_cast<std::size_t>(frames) * info.channels;
        if (room - used >= frameRoom) continue;
        if (room * 2 * sizeof(short) > kLargestBlockBytes) {
            std::free(block);
            return nullptr;
        }
        room *= 2;
        block = Resize(block, room);
    }
    block = block ? Resize(block, used) : nullptr;
    if (!block) return nullptr;
    *length = static_cast<int>(used / info.channels);
    *channels = info.channels;
    *bytesPerSample = sizeof(short);
    *hertz = static_cast<int>(info.sample_rate);
    return reinterpret_cast<unsigned char*>(block);
}

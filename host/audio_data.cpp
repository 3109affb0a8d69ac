// host/audio_data.cpp: VxGlfwGame::LoadAudioData and LoadAudioFile, the host's sound service: opens the
// file (by framework path through the host's mapping, or by file-system path with no host state at all)
// and hands it to the decoders (audio/sound_decoders.h), which pick the format by extension and report the
// decoded bytes to the collector. The file is always closed here.
#include "audio/sound_decoders.h"
#include "host/platform.h"
#include "host/vx_game.h"

namespace {

unsigned char* DecodeAndClose(std::FILE* file, const String& path, int* length, int* channels, int* format,
                              int* hertz) {
    if (!file) return nullptr;
    unsigned char* data = DecodeSoundFile(file, path, length, channels, format, hertz);
    std::fclose(file);
    return data;
}

}  // namespace

unsigned char* VxGlfwGame::LoadAudioData(String path, int* length, int* channels, int* format, int* hertz) {
    return DecodeAndClose(OpenFile(path, "rb"), path, length, channels, format, hertz);
}

unsigned char* VxGlfwGame::LoadAudioFile(String file, int* length, int* channels, int* format, int* hertz) {
    if (file.Length() == 0) return nullptr;
    return DecodeAndClose(platform::OpenFile(file, "rb"), file, length, channels, format, hertz);
}

// host/audio_data.cpp: VxGlfwGame::LoadAudioData, the host's sound service: opens the file through the
// host's own path mapping and hands it to the decoders (audio/sound_decoders.h), which pick the format
// by extension and report the decoded bytes to the collector. The file is always closed here.
#include "audio/sound_decoders.h"
#include "host/vx_game.h"

unsigned char* VxGlfwGame::LoadAudioData(String path, int* length, int* channels, int* format, int* hertz) {
    std::FILE* file = OpenFile(path, "rb");
    if (!file) return nullptr;
    unsigned char* data = DecodeSoundFile(file, path, length, channels, format, hertz);
    std::fclose(file);
    return data;
}

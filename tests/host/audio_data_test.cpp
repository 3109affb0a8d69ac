// tests/host/audio_data_test.cpp: the host's sound service must open files through its own path
// mapping, decode by extension, report the bytes to the collector once, and never leave a file open.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "host/vx_game.h"
#include "runtime/gc.h"
#include "tests/audio/test_sounds.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

// Open files and other system handles of this process.
int OpenFileCount() {
#ifdef _WIN32
    DWORD handles = 0;
    GetProcessHandleCount(GetCurrentProcess(), &handles);
    return static_cast<int>(handles);
#else
    const std::filesystem::directory_iterator fds("/proc/self/fd");
    return static_cast<int>(std::distance(begin(fds), end(fds)));
#endif
}

struct Case {
    std::string path;
    bool loads;
};

TEST(HostAudioData, DecodesByExtensionThroughThePathMappingAndClosesEveryFile) {
    VxGlfwGame host;
    const zwtest::Bytes wav = zwtest::WavFile().Encode();
    const Case kCases[] = {
        {zwtest::WriteScratchFile("upper.WAV", wav), true},
        {"korvex://data/sfx/001.wav", true},  // the generated effects beside the test program
        {"korvex://data/sfx/worm.ogg", true},
        {zwtest::WriteScratchFile("named.mp3", wav), false},
        {zwtest::WriteScratchFile("wav_in_disguise.ogg", wav), false},
        {"korvex://data/sfx/missing.wav", false},
    };
    for (const Case& c : kCases) {
        const int filesBefore = OpenFileCount();
        const std::int64_t bytesBefore = gc_ext_new_bytes.load();
        int length = 0, channels = 0, bytesPerSample = 0, hertz = 0;
        unsigned char* data =
            host.LoadAudioData(String(c.path.c_str()), &length, &channels, &bytesPerSample, &hertz);
        EXPECT_EQ(data != nullptr, c.loads) << c.path;
        EXPECT_EQ(gc_ext_new_bytes.load() - bytesBefore, std::int64_t{length} * channels * bytesPerSample)
            << c.path;
        EXPECT_EQ(OpenFileCount(), filesBefore) << c.path << " left open";
        std::free(data);
    }
}

}  // namespace

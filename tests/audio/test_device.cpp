// tests/audio/test_device.cpp: opening the test programs' audio device and the OpenAL queries.
#include "tests/audio/test_device.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>

#include "host/vx_game.h"
#include "tests/test_env.h"

namespace zwtest {

// The device lives in a function-local static, so the lambda runs only on the first call and the
// arguments of any later call are ignored; C++ runs that initialization once even when several
// threads call this together.
const TestDevice& OpenTestDevice(const std::string& drivers, const std::string& config) {
    static const TestDevice device = [&] {
        const std::string configPath = WriteScratchFile("alsoft.conf", Bytes(config.begin(), config.end()));
        // Both variables are set before the gxtkAudio below is constructed, so the device opens
        // with this backend and configuration file.
        SetEnv("ALSOFT_DRIVERS", drivers.c_str());
        SetEnv("ALSOFT_CONF", configPath.c_str());
        // The host is created before the device and kept for the whole process; it is never
        // deleted.
        static VxGlfwGame* host = new VxGlfwGame();
        (void)host;
        TestDevice d;
        ::testing::internal::CaptureStdout();
        d.audio = new gxtkAudio();
        d.startupOutput = ::testing::internal::GetCapturedStdout();
        return d;
    }();
    return device;
}

std::string ToneFile(const std::string& name, double seconds, int channels, int hertz) {
    WavFile wav;
    wav.channels = channels;
    wav.hertz = hertz;
    // The frame count is truncated: 0.5 s at 22050 Hz gives 11025 frames; amplitude 16000 keeps
    // every sample within the 16-bit range.
    wav.data.payload = Tone(static_cast<int>(seconds * hertz), channels, hertz, 440.0, 16000.0);
    return WriteScratchFile(name, wav.Encode());
}

ALint SourceState(ALuint source) {
    // Starts at 0 so a query that writes nothing returns 0 rather than garbage.
    ALint state = 0;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    return state;
}

SourceSettings SettingsOf(ALuint source) {
    // The defaults in SourceSettings are values OpenAL would not report, so a field that no query
    // wrote stands out.
    SourceSettings s;
    alGetSourcef(source, AL_GAIN, &s.gain);
    alGetSourcef(source, AL_PITCH, &s.pitch);
    alGetSource3f(source, AL_POSITION, &s.x, &s.y, &s.z);
    alGetSourcei(source, AL_BUFFER, &s.buffer);
    alGetSourcei(source, AL_SAMPLE_OFFSET, &s.sampleOffset);
    return s;
}

ALuint SourceOf(int channel) {
    // Reads through the static gxtkAudio::audio, so this works only after OpenTestDevice has
    // created the device.
    return gxtkAudio::audio->channels[channel].source;
}

bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    // done is checked before the deadline, so it runs at least once, and a true result found after
    // the limit still counts.
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

void ResetChannels(gxtkAudio* audio) {
    for (int i = 0; i < gxtkAudio::kChannels; ++i) {
        audio->StopChannel(i);
        // A channel without a source is only stopped; the setters are skipped for it.
        if (!audio->channels[i].source) continue;
        audio->SetVolume(i, 1.0f);
        audio->SetPan(i, 0.0f);
        audio->SetRate(i, 1.0f);
    }
}

}  // namespace zwtest

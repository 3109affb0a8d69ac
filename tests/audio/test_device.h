// tests/audio/test_device.h: the one audio device of a test program, opened on real OpenAL Soft with a
// backend and settings the program chooses (null, wave, a low source limit, none at all), plus the
// OpenAL queries the tests check the device against. Not here: the sound files (test_sounds.h).
// OpenAL Soft reads its settings once per process, so each configuration is its own test program.
#pragma once

#include <AL/al.h>

#include <chrono>
#include <functional>
#include <string>

#include "audio/audio_device.h"
#include "tests/audio/test_sounds.h"

namespace zwtest {

struct TestDevice {
    gxtkAudio* audio = nullptr;
    std::string startupOutput;  // what the device printed while it opened
};

// Sets ALSOFT_DRIVERS to `drivers` and ALSOFT_CONF to a file holding `config`, then creates the host
// and the device. Only the first call of a process opens anything; later calls return the same device.
const TestDevice& OpenTestDevice(const std::string& drivers, const std::string& config);

// A 16-bit WAV file of a 440 Hz tone written for this process; returns its path.
std::string ToneFile(const std::string& name, double seconds, int channels = 1, int hertz = 22050);

ALint SourceState(ALuint source);

// What OpenAL holds for a source: the settings the device passes through and where it is in its sound.
struct SourceSettings {
    ALfloat gain = -1, pitch = -1, x = 9, y = 9, z = 9;
    ALint buffer = -1, sampleOffset = -1;
};
SourceSettings SettingsOf(ALuint source);
// The source of a channel of the test device, 0 while it has none.
ALuint SourceOf(int channel);

// Polls `done` until it holds or `limit` has passed; true when it held.
bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(5));

// Stops every channel and sets volume, pan and rate back to their defaults, so the cases of one program
// do not depend on the order they run in.
void ResetChannels(gxtkAudio* audio);

}  // namespace zwtest

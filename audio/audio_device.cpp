// audio/audio_device.cpp: the audio device over OpenAL Soft: device start-up, channels and their state
// machine, sources made lazily and lent between channels, samples and the discard list of their buffers.
// The only file of the project that calls OpenAL. Files are decoded by the host (LoadAudioData).
//
// Index: [SECTION] Start-up, Channels and sources, Samples and the discard list, Channel operations,
// Music, Suspend and resume, Collector marking.
#include "audio/audio_device.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "host/vx_game.h"
#include "runtime/debug.h"

gxtkAudio* gxtkAudio::audio = nullptr;

namespace {

// Devices tried in turn until one opens: the system's default, then two names some systems use instead.
constexpr const char* kDeviceNames[] = {nullptr, "Generic Hardware", "Generic Software"};

struct BufferFormat {
    int channels;
    int bytesPerSample;
    ALenum format;
};
constexpr BufferFormat kBufferFormats[] = {
    {1, 1, AL_FORMAT_MONO8},
    {2, 1, AL_FORMAT_STEREO8},
    {1, 2, AL_FORMAT_MONO16},
    {2, 2, AL_FORMAT_STEREO16},
};

// Buffers of discarded or collected samples, waiting until no source holds them.
std::vector<ALuint> discarded;

// A source that cannot be asked (no context, no source) counts as stopped.
ALint SourceState(ALuint source) {
    ALint state = AL_STOPPED;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    return state;
}

// 0 for a layout OpenAL cannot play: the buffer then stays empty and the sample plays nothing.
ALenum FormatOf(int channels, int bytesPerSample) {
    for (const BufferFormat& f : kBufferFormats)
        if (f.channels == channels && f.bytesPerSample == bytesPerSample) return f.format;
    return 0;
}

ALCdevice* OpenFirstDevice() {
    for (const char* name : kDeviceNames)
        if (ALCdevice* device = alcOpenDevice(name)) return device;
    return nullptr;
}

}  // namespace

// [SECTION] Start-up

gxtkAudio::gxtkAudio() {
    audio = this;
    ALCdevice* device = OpenFirstDevice();
    alDevice = device;
    vxPrint("opening openal device");
    if (!device) {
        vxPrint("OpenAl error: alcOpenDevice failed");
    } else {
        ALCcontext* context = alcCreateContext(device, nullptr);
        alContext = context;
        if (!context)
            vxPrint("OpenAl error: alcCreateContext failed");
        else if (!alcMakeContextCurrent(context))
            vxPrint("OpenAl error: alcMakeContextCurrent failed");
    }
    // No attenuation by distance: a source's position only gives the direction it sounds from.
    alDistanceModel(AL_NONE);
    channels[kMusicChannel].AL_Source();
}

// [SECTION] Channels and sources

ALuint gxtkChannel::AL_Source() {
    if (source) return source;
    alGetError();
    alGenSources(1, &source);
    if (alGetError() == AL_NO_ERROR) return source;
    source = 0;
    gxtkAudio* device = gxtkAudio::audio;
    for (int i = 0; i < gxtkAudio::kSoundChannels; ++i) {
        gxtkChannel& lender = device->channels[i];
        if (lender.source && device->ChannelState(i) == kChannelStopped) {
            source = lender.source;
            lender.source = 0;
            break;
        }
    }
    return source;
}

// [SECTION] Samples and the discard list

gxtkSample::~gxtkSample() {
    Discard();
}

void gxtkSample::Discard() {
    if (!buffer) return;
    discarded.push_back(buffer);
    buffer = 0;
}

void FlushDiscarded() {
    if (discarded.empty()) return;
    // A stopped source still holds the buffer it last played until it is told to let go: whether it
    // finished on its own or was stopped, and whether or not its channel has been seen to stop. Otherwise
    // each channel could keep one discarded buffer until it plays again.
    if (gxtkAudio* device = gxtkAudio::audio) {
        for (gxtkChannel& c : device->channels)
            if (c.source && SourceState(c.source) == AL_STOPPED) alSourcei(c.source, AL_BUFFER, 0);
    }
    std::vector<ALuint> stillHeld;
    for (ALuint buffer : discarded) {
        alGetError();
        alDeleteBuffers(1, &buffer);
        if (alGetError() != AL_NO_ERROR) stillHeld.push_back(buffer);
    }
    discarded.swap(stillHeld);
}

gxtkSample* gxtkAudio::LoadSample(String path) {
    FlushDiscarded();
    gxtkSample* sample = new gxtkSample();
    return LoadSample__UNSAFE__(sample, path) ? sample : nullptr;
}

bool gxtkAudio::LoadSample__UNSAFE__(gxtkSample* sample, String path) {
    int length = 0, channelCount = 0, bytesPerSample = 0, hertz = 0;
    // Through the host's virtual service, so that a host without decoders simply loads nothing.
    unsigned char* data = VxGame::_game->LoadAudioData(path, &length, &channelCount, &bytesPerSample, &hertz);
    if (!data) return false;
    FillSample(sample, data, length, channelCount, bytesPerSample, hertz);
    return true;
}

gxtkSample* gxtkAudio::LoadSampleData(unsigned char* data, int length, int channels, int bytesPerSample,
                                      int hertz) {
    FlushDiscarded();
    gxtkSample* sample = new gxtkSample();
    FillSample(sample, data, length, channels, bytesPerSample, hertz);
    return sample;
}

void gxtkAudio::FillSample(gxtkSample* sample, unsigned char* data, int length, int channels,
                           int bytesPerSample, int hertz) {
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    alBufferData(buffer, FormatOf(channels, bytesPerSample), data, bytesPerSample * channels * length, hertz);
    std::free(data);
    sample->buffer = buffer;
}

// [SECTION] Channel operations

int gxtkAudio::PlaySample(gxtkSample* sample, int channel, int flags) {
    FlushDiscarded();
    gxtkChannel& c = channels[channel];
    const ALuint source = c.AL_Source();
    if (!source) return -1;
    alSourceStop(source);
    alSourcei(source, AL_BUFFER, static_cast<ALint>(sample->buffer));
    alSourcei(source, AL_LOOPING, flags ? AL_TRUE : AL_FALSE);
    alSourcePlay(source);
    gc_assign(c.sample, sample);
    c.playFlags = flags;
    c.state = kChannelPlaying;
    return 0;
}

int gxtkAudio::StopChannel(int channel) {
    gxtkChannel& c = channels[channel];
    if (c.state == kChannelStopped) return 0;
    alSourceStop(c.source);
    c.state = kChannelStopped;
    return 0;
}

int gxtkAudio::PauseChannel(int channel) {
    gxtkChannel& c = channels[channel];
    if (c.state != kChannelPlaying) return 0;
    if (SourceState(c.source) == AL_STOPPED) {
        c.state = kChannelStopped;
        return 0;
    }
    alSourcePause(c.source);
    c.state = kChannelPaused;
    return 0;
}

int gxtkAudio::ResumeChannel(int channel) {
    gxtkChannel& c = channels[channel];
    if (c.state != kChannelPaused) return 0;
    alSourcePlay(c.source);
    c.state = kChannelPlaying;
    return 0;
}

int gxtkAudio::ChannelState(int channel) {
    gxtkChannel& c = channels[channel];
    if (c.state == kChannelPlaying && SourceState(c.source) == AL_STOPPED) c.state = kChannelStopped;
    return c.state;
}

int gxtkAudio::SetVolume(int channel, float volume) {
    alSourcef(channels[channel].AL_Source(), AL_GAIN, volume);
    return 0;
}

int gxtkAudio::SetPan(int channel, float pan) {
    alSource3f(channels[channel].AL_Source(), AL_POSITION, std::sin(pan), 0.0f, -std::cos(pan));
    return 0;
}

int gxtkAudio::SetRate(int channel, float rate) {
    alSourcef(channels[channel].AL_Source(), AL_PITCH, rate);
    return 0;
}

// [SECTION] Music: a sample like any other, on the music channel, through the channel operations.

int gxtkAudio::PlayMusic(String path, int flags) {
    StopMusic();
    gxtkSample* music = LoadSample(path);
    if (!music) return -1;
    PlaySample(music, kMusicChannel, flags);
    return 0;
}

int gxtkAudio::StopMusic() {
    return StopChannel(kMusicChannel);
}

int gxtkAudio::PauseMusic() {
    return PauseChannel(kMusicChannel);
}

int gxtkAudio::ResumeMusic() {
    return ResumeChannel(kMusicChannel);
}

int gxtkAudio::MusicState() {
    return ChannelState(kMusicChannel);
}

int gxtkAudio::SetMusicVolume(float volume) {
    return SetVolume(kMusicChannel, volume);
}

// [SECTION] Suspend and resume

int gxtkAudio::Suspend() {
    for (gxtkChannel& c : channels)
        if (c.state == kChannelPlaying && SourceState(c.source) == AL_PLAYING) alSourcePause(c.source);
    return 0;
}

int gxtkAudio::Resume() {
    for (gxtkChannel& c : channels)
        if (c.state == kChannelPlaying && SourceState(c.source) == AL_PAUSED) alSourcePlay(c.source);
    return 0;
}

// [SECTION] Collector marking

void gxtkAudio::mark() {
    for (gxtkChannel& c : channels)
        if (c.state != kChannelStopped && SourceState(c.source) != AL_STOPPED) gc_enqueue(c.sample);
}

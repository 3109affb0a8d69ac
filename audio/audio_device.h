// audio/audio_device.h: gxtkAudio, the audio device over OpenAL: 33 playback channels (0 to 31 for
// effects, 32 for music), samples each held whole in one OpenAL buffer, and the list of buffers whose
// samples are gone and that still have to be deleted. Decoding files is the host's job (LoadAudioData).
// Invariant: one device per process, reached through gxtkAudio::audio; OpenAL objects are never torn
// down, sources are made on demand and lent between channels when OpenAL has no more.
#pragma once

#include <cstdint>

#include "runtime/object.h"
#include "runtime/vx_string.h"

// A decoded sound in one OpenAL buffer. When the sample is discarded or collected, its buffer joins the
// discard list, to be deleted once no source plays it any more.
class gxtkSample : public Object {
  public:
    ~gxtkSample() override;
    virtual void Discard();

    std::uint32_t buffer = 0;  // 0 once discarded
};

// Channel states as callers see them.
constexpr int kChannelStopped = 0;
constexpr int kChannelPlaying = 1;
constexpr int kChannelPaused = 2;

// One playback channel, stored inside the device.
struct gxtkChannel {
    // The channel's OpenAL source, made on first use. When OpenAL has none left, the first effect
    // channel that has one and is stopped gives it up; 0 when none can.
    std::uint32_t AL_Source();

    std::uint32_t source = 0;
    gxtkSample* sample = nullptr;  // most recently started here
    int playFlags = 0;             // non-zero: looping
    int state = kChannelStopped;
};

class gxtkAudio : public Object {
  public:
    static constexpr int kSoundChannels = 32;
    static constexpr int kMusicChannel = 32;
    static constexpr int kChannels = kSoundChannels + 1;

    static gxtkAudio* audio;

    // Opens the default OpenAL device and makes its context current. Failures are printed and leave a
    // silent device whose operations still work and play nothing.
    gxtkAudio();

    // Keeps alive the sample of every channel that is still audible or paused.
    void mark() override;

    // Pauses every playing source without touching the channels' states; Resume restarts exactly those,
    // so a channel the game paused itself stays paused.
    virtual int Suspend();
    virtual int Resume();
    // A sample holding the whole decoded file, or null when the host cannot decode it.
    virtual gxtkSample* LoadSample(String path);
    virtual bool LoadSample__UNSAFE__(gxtkSample* sample, String path);
    // A sample made from a block the host has already decoded (as LoadAudioData returns it), for a file
    // decoded off the main thread; the block is taken and freed. Main thread only, like every OpenAL call.
    virtual gxtkSample* LoadSampleData(unsigned char* data, int length, int channels, int bytesPerSample,
                                       int hertz);
    // Puts the decoded block into a new OpenAL buffer of `sample` and frees the block. Both loads end here.
    virtual void FillSample(gxtkSample* sample, unsigned char* data, int length, int channels,
                            int bytesPerSample, int hertz);
    // Starts `sample` from its beginning on `channel`, looping when `flags` is non-zero; -1 when no
    // source can be had. Volume, pan and rate carry over from earlier settings of the channel.
    virtual int PlaySample(gxtkSample* sample, int channel, int flags);
    virtual int StopChannel(int channel);
    virtual int PauseChannel(int channel);
    virtual int ResumeChannel(int channel);
    // kChannelStopped, kChannelPlaying or kChannelPaused; a playing channel whose sound has ended is
    // noticed here and recorded as stopped.
    virtual int ChannelState(int channel);
    virtual int SetVolume(int channel, float volume);
    // Places the sound in the direction `pan` radians to the right of straight ahead.
    virtual int SetPan(int channel, float pan);
    virtual int SetRate(int channel, float rate);
    // Loads the file anew and loops or plays it on the music channel; -1 (with the old music stopped)
    // when it cannot be loaded.
    virtual int PlayMusic(String path, int flags);
    virtual int StopMusic();
    virtual int PauseMusic();
    virtual int ResumeMusic();
    virtual int MusicState();
    virtual int SetMusicVolume(float volume);

    // The OpenAL device and context (ALCdevice*, ALCcontext*), kept opaque so that only this folder sees
    // OpenAL's headers; null when they could not be made.
    void* alDevice = nullptr;
    void* alContext = nullptr;
    gxtkChannel channels[kChannels];
};

// Deletes the buffers of discarded samples that no source holds any more; the others stay queued for the
// next call. Runs at the start of every LoadSample and PlaySample.
void FlushDiscarded();

// framework/audio.h: the sound module, the game's interface to the audio device: sound objects that
// keep their samples alive, loading through the framework's data paths, and the channel and music
// commands passed on unchanged. The device itself (audio/audio_device.h) does the playing.
// Effect channels are 0 to 31; music has its own channel and is reached only through the music calls.
#pragma once

#include "audio/audio_device.h"
#include "runtime/object.h"
#include "runtime/vx_string.h"

// A loaded sound. While a sound refers to its sample, the sample and its OpenAL buffer stay.
class c_Sound : public Object {
  public:
    c_Sound* m_new(gxtkSample* sample);
    void mark() override;

    gxtkSample* m_Sample = nullptr;  // null for a sound made without one
};

// The audio device, set when the game starts; a root of the collector.
extern gxtkAudio* vx_audio_device;

int vx_audio_SetAudioDevice(gxtkAudio* device);
// A bare name refers to the data folder. Null, silently, when the file cannot be loaded.
c_Sound* vx_audio_LoadSound(String path);
// Plays nothing for a null sound or a sound without a sample. Non-zero flags loop.
int vx_audio_PlaySound(c_Sound* sound, int channel, int flags);
int vx_audio_StopChannel(int channel);
// Gain (1 full), pan (radians, positive to the right) and rate (1 the recorded speed), passed unchanged.
int vx_audio_SetChannelVolume(int channel, float volume);
int vx_audio_SetChannelPan(int channel, float pan);
int vx_audio_SetChannelRate(int channel, float rate);
// Plays the file on the music channel: 0, or -1 when it cannot be loaded (the previous music has been
// stopped either way). The last two tunes played stay decoded for the rest of the run: asking for one of
// them again restarts it from its beginning without reading the file again. A tune being decoded ahead is
// waited for here, then starts from its beginning as any other.
int vx_audio_PlayMusic(String path, int flags);
// Starts decoding the tune on a worker thread, so that the first PlayMusic of it need not decode. The
// decoded tune waits for that call (and only then joins the kept ones). Nothing happens for a tune that
// is kept or already being decoded; a file that cannot be decoded fails in PlayMusic, as it would have.
// The program may end while a worker runs: exit() waits for it.
void vx_audio_PrefetchMusic(String path);
int vx_audio_StopMusic();
int vx_audio_PauseMusic();
int vx_audio_ResumeMusic();

// Module start-up (from vxInit; it also waits for and drops tunes decoded ahead) and the collector roots.
void vx_audio_Init();
void vx_audio_MarkRoots();

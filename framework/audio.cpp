// framework/audio.cpp: the sound module's functions and c_Sound. Paths go through the data-path rule
// (framework/data.h) before the device sees them; everything else is forwarded to the device as it is,
// except that the last two tunes played stay decoded for the rest of the run (TuneAt).
#include "framework/audio.h"

#include "framework/data.h"

gxtkAudio* vx_audio_device = nullptr;

namespace {

// Music is decoded whole before it plays: tens of milliseconds for a long tune, and the game asks for two
// tunes in the update that starts a game. The last kKeptTunes tunes played stay decoded for the rest of
// the run, so each is decoded once per run. A file that fails to load is not remembered.
constexpr int kKeptTunes = 2;
struct KeptTune {
    String path;  // after the data-path rule
    c_Sound* sound = nullptr;
};
KeptTune keptTunes[kKeptTunes];  // most recently played first; a null sound marks a free entry

// Moves entry `at` to the front, the entries before it one place back.
void BringToFront(int at) {
    KeptTune front = keptTunes[at];
    for (int i = at; i > 0; --i) {
        keptTunes[i].path = keptTunes[i - 1].path;
        gc_assign(keptTunes[i].sound, keptTunes[i - 1].sound);
    }
    keptTunes[0].path = front.path;
    gc_assign(keptTunes[0].sound, front.sound);
}

// The tune at `path`, decoded now unless it is kept; null when it cannot be loaded.
c_Sound* TuneAt(const String& path) {
    for (int i = 0; i < kKeptTunes; ++i) {
        if (keptTunes[i].sound && keptTunes[i].path == path) {
            BringToFront(i);
            return keptTunes[0].sound;
        }
    }
    gxtkSample* sample = vx_audio_device->LoadSample(path);
    if (!sample) return nullptr;
    // The least recently played tune, in the last entry, gives way.
    keptTunes[kKeptTunes - 1].path = path;
    gc_assign(keptTunes[kKeptTunes - 1].sound, (new c_Sound())->m_new(sample));
    BringToFront(kKeptTunes - 1);
    return keptTunes[0].sound;
}

}  // namespace

c_Sound* c_Sound::m_new(gxtkSample* sample) {
    gc_assign(m_Sample, sample);
    return this;
}

void c_Sound::mark() {
    gc_enqueue(m_Sample);
}

int vx_audio_SetAudioDevice(gxtkAudio* device) {
    gc_assign(vx_audio_device, device);
    return 0;
}

c_Sound* vx_audio_LoadSound(String path) {
    gxtkSample* sample = vx_audio_device->LoadSample(vx_data_FixDataPath(path));
    if (!sample) return nullptr;
    return (new c_Sound())->m_new(sample);
}

int vx_audio_PlaySound(c_Sound* sound, int channel, int flags) {
    if (sound && sound->m_Sample) vx_audio_device->PlaySample(sound->m_Sample, channel, flags);
    return 0;
}

int vx_audio_StopChannel(int channel) {
    return vx_audio_device->StopChannel(channel);
}

int vx_audio_SetChannelVolume(int channel, float volume) {
    return vx_audio_device->SetVolume(channel, volume);
}

int vx_audio_SetChannelPan(int channel, float pan) {
    return vx_audio_device->SetPan(channel, pan);
}

int vx_audio_SetChannelRate(int channel, float rate) {
    return vx_audio_device->SetRate(channel, rate);
}

// The device's PlayMusic, with the decoded tune taken from the kept ones when it is there.
int vx_audio_PlayMusic(String path, int flags) {
    vx_audio_device->StopMusic();
    c_Sound* tune = TuneAt(vx_data_FixDataPath(path));
    if (!tune) return -1;
    vx_audio_device->PlaySample(tune->m_Sample, gxtkAudio::kMusicChannel, flags);
    return 0;
}

int vx_audio_StopMusic() {
    return vx_audio_device->StopMusic();
}

int vx_audio_PauseMusic() {
    return vx_audio_device->PauseMusic();
}

int vx_audio_ResumeMusic() {
    return vx_audio_device->ResumeMusic();
}

void vx_audio_Init() {
    vx_audio_device = nullptr;
    for (KeptTune& kept : keptTunes) kept = KeptTune();
}

void vx_audio_MarkRoots() {
    gc_enqueue(vx_audio_device);
    for (KeptTune& kept : keptTunes) gc_enqueue(kept.sound);
}

// framework/audio.cpp: the sound module's functions and c_Sound. Paths go through the data-path rule
// (framework/data.h) before the device sees them; everything else is forwarded to the device as it is,
// except music: the last two tunes played stay decoded for the rest of the run (TuneAt), and a tune can be
// decoded ahead on a worker thread (vx_audio_PrefetchMusic). Workers only decode; OpenAL stays on the
// caller's (the main) thread.
//
// [SECTION] Kept tunes
// [SECTION] Tunes decoded ahead
// [SECTION] Sounds
// [SECTION] Music
// [SECTION] Start-up and roots
#include "framework/audio.h"

#include <cstdlib>
#include <memory>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "framework/data.h"
#include "host/vx_game.h"

gxtkAudio* vx_audio_device = nullptr;

namespace {

// [SECTION] Kept tunes

// Music is decoded whole before it plays: tens of milliseconds for a long tune, and the game asks for two
// tunes in the update that starts a game. The last kKeptTunes tunes played stay decoded for the rest of
// the run, so each is decoded once per run. A file that fails to load is not remembered.
constexpr int kKeptTunes = 2;
struct KeptTune {
    String path;  // after the data-path rule
    c_Sound* sound = nullptr;
};
KeptTune keptTunes[kKeptTunes];  // most recently played first; a null sound marks a free entry

// Index of the kept tune at `path`, or -1.
int KeptIndex(const String& path) {
    for (int i = 0; i < kKeptTunes; ++i)
        if (keptTunes[i].sound && keptTunes[i].path == path) return i;
    return -1;
}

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

// The least recently played tune, in the last entry, gives way.
c_Sound* Keep(const String& path, gxtkSample* sample) {
    keptTunes[kKeptTunes - 1].path = path;
    gc_assign(keptTunes[kKeptTunes - 1].sound, (new c_Sound())->m_new(sample));
    BringToFront(kKeptTunes - 1);
    return keptTunes[0].sound;
}

// [SECTION] Tunes decoded ahead

// What the host's decoder gives for one file; null data when it could not be decoded.
struct DecodedTune {
    unsigned char* data = nullptr;
    int length = 0, channels = 0, bytesPerSample = 0, hertz = 0;
};

// A tune being decoded ahead, from vx_audio_PrefetchMusic until PlayMusic asks for it.
// Invariant: until `worker` is joined, `decoded` is the worker's alone (this thread neither reads nor
// frees it); join() hands it over. The worker shares nothing else: it gets its own copy of the file name
// (String's reference count is not atomic) and the host (never destroyed), whose LoadAudioFile reads no
// host state.
struct Prefetch {
    String path;  // after the data-path rule
    std::unique_ptr<DecodedTune> decoded;
    std::thread worker;
};
std::vector<Prefetch> prefetches;  // main thread only

void DecodeAhead(VxGame* host, const std::u16string& file, DecodedTune* out) {
    const String name(file.data(), static_cast<int>(file.size()));
    out->data = host->LoadAudioFile(name, &out->length, &out->channels, &out->bytesPerSample, &out->hertz);
}

int PrefetchIndex(const String& path) {
    for (std::size_t i = 0; i < prefetches.size(); ++i)
        if (prefetches[i].path == path) return static_cast<int>(i);
    return -1;
}

// Waits for every worker and frees what they decoded.
void DropPrefetches() {
    for (Prefetch& p : prefetches) {
        if (p.worker.joinable()) p.worker.join();
        std::free(p.decoded->data);
    }
    prefetches.clear();
}

// The program may end through exit() at any moment, a worker still decoding (F4 ends it from inside an
// update). exit() runs its handlers in reverse order of registration, so this one, registered before the
// first worker starts, runs before the destructors of the statics made before it (this file's vector
// among them): no joinable thread is destroyed, no worker runs on while statics go, and no decoded block
// is left unowned. Ending waits at most for the rest of one decode.
bool ExitWaitsForWorkers() {
    static const bool registered = std::atexit(DropPrefetches) == 0;
    return registered;
}

// The sample of prefetch `at`, after waiting for its worker when it is still decoding; null when the file
// could not be decoded. The prefetch is done with either way.
gxtkSample* FinishPrefetch(int at) {
    Prefetch done = std::move(prefetches[static_cast<std::size_t>(at)]);
    prefetches.erase(prefetches.begin() + at);
    done.worker.join();
    const DecodedTune& tune = *done.decoded;
    if (!tune.data) return nullptr;
    return vx_audio_device->LoadSampleData(tune.data, tune.length, tune.channels, tune.bytesPerSample,
                                           tune.hertz);
}

// The tune at `path`: kept, decoded ahead, or decoded now; null when it cannot be loaded.
c_Sound* TuneAt(const String& path) {
    const int kept = KeptIndex(path);
    if (kept >= 0) {
        BringToFront(kept);
        return keptTunes[0].sound;
    }
    const int ahead = PrefetchIndex(path);
    gxtkSample* sample = ahead >= 0 ? FinishPrefetch(ahead) : vx_audio_device->LoadSample(path);
    return sample ? Keep(path, sample) : nullptr;
}

}  // namespace

// [SECTION] Sounds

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

// [SECTION] Music

// The device's PlayMusic, with the decoded tune taken from the kept ones or the ones decoded ahead.
int vx_audio_PlayMusic(String path, int flags) {
    vx_audio_device->StopMusic();
    c_Sound* tune = TuneAt(vx_data_FixDataPath(path));
    if (!tune) return -1;
    vx_audio_device->PlaySample(tune->m_Sample, gxtkAudio::kMusicChannel, flags);
    return 0;
}

void vx_audio_PrefetchMusic(String path) {
    const String tune = vx_data_FixDataPath(path);
    VxGame* host = VxGame::_game;
    if (!host || KeptIndex(tune) >= 0 || PrefetchIndex(tune) >= 0 || !ExitWaitsForWorkers()) return;
    // Mapped here: the host's mapping may touch host state, which belongs to this thread.
    const String file = host->PathToFilePath(tune);
    prefetches.push_back(Prefetch{tune, std::make_unique<DecodedTune>(), std::thread()});
    Prefetch& p = prefetches.back();
    try {
        p.worker = std::thread(DecodeAhead, host,
                               std::u16string(file.Data(), static_cast<std::size_t>(file.Length())),
                               p.decoded.get());
    } catch (const std::system_error&) {
        prefetches.pop_back();  // PlayMusic decodes it when asked, as without a prefetch
    }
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

// [SECTION] Start-up and roots

void vx_audio_Init() {
    vx_audio_device = nullptr;
    for (KeptTune& kept : keptTunes) kept = KeptTune();
    DropPrefetches();
}

void vx_audio_MarkRoots() {
    gc_enqueue(vx_audio_device);
    for (KeptTune& kept : keptTunes) gc_enqueue(kept.sound);
}

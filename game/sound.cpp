// game/sound.cpp: the game's sound effects over a rotating set of 24 effect channels and its one tune on
// the music channel, both obeying the sound mode of the settings. The audio device plays; the sound slots
// are filled by the loader (game/loader.cpp), which also has the game's tunes decoded ahead (p_PrefetchTune).
// Writes: m_SoundCursor, m_MusicPlaying, m_TuneName.
#include "framework/audio.h"
#include "game/app.h"

namespace {

// Effects take channels in turn, so the 25th effect cuts off the first one if it still plays.
constexpr int kEffectChannels = 24;
constexpr int kNoLoop = 0;

// "-1" asks for the tune requested last.
const String kSameTune("-1");
const String kTuneFolder("sfx/");
const String kTuneExtension(".ogg");

bool EffectsAllowed(int mode) {
    return mode == kSoundAll || mode == kSoundEffectsOnly;
}

bool MusicAllowed(int mode) {
    return mode == kSoundAll || mode == kSoundMusicOnly;
}

String TunePath(const String& name) {
    return kTuneFolder + name + kTuneExtension;
}

}  // namespace

int c_MyApp::p_PlaySFX(int slot, float rate, float volume, float pan) {
    if (!EffectsAllowed(m_Settings[kSettingSoundMode])) return 0;
    if (slot < 0 || slot >= m_Sounds.Length() || !m_Sounds[slot]) return 0;
    m_SoundCursor = (m_SoundCursor + 1) % kEffectChannels;
    const int channel = m_ChannelMap[m_SoundCursor];
    vx_audio_StopChannel(channel);
    vx_audio_PlaySound(m_Sounds[slot], channel, kNoLoop);
    vx_audio_SetChannelRate(channel, rate);
    vx_audio_SetChannelVolume(channel, volume);
    vx_audio_SetChannelPan(channel, pan);
    return 0;
}

int c_MyApp::p_PlaySFX(int slot, float rate, float volume) {
    return p_PlaySFX(slot, rate, volume, 0.0f);
}

int c_MyApp::p_PlayTune(String name, int flags) {
    if (name == kSameTune) name = m_TuneName;
    if (name.Length() == 0) return 0;
    m_TuneName = name;
    const String path = TunePath(name);
    if (m_MusicPlaying == 1) p_StopTune();
    if (MusicAllowed(m_Settings[kSettingSoundMode])) {
        vx_audio_PlayMusic(path, flags);
        // Set even when the file is missing: the game then runs silent, as if the tune played.
        m_MusicPlaying = 1;
    }
    return 0;
}

int c_MyApp::p_PrefetchTune(String name) {
    // With music off the decoded tune would only take memory; p_PlayTune decodes it if music comes on.
    if (MusicAllowed(m_Settings[kSettingSoundMode])) vx_audio_PrefetchMusic(TunePath(name));
    return 0;
}

int c_MyApp::p_StopTune() {
    vx_audio_StopMusic();
    m_MusicPlaying = 0;
    return 0;
}

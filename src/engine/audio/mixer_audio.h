#pragma once
// The audio device of windowed runs: SDL_mixer on SDL's default sound device.
//
// Implements (AudioDevice):
//   [x] Play, Stop, StopAll, SetVolume, IsPlaying on kChannels mixer channels
//   [x] clips converted once to the device's format (first play), kept until the device closes
//   [x] the end of a sound, from SDL_mixer's channel-finished callback
//   [x] a machine without a sound card: falls back to SDL's dummy driver (silent, but it plays
//       in real time, so sounds still end when they should), and logs which driver it got
//   [ ] streamed music (the game's music is a short clip that loops), 3D positioning
//
//   std::unique_ptr<engine::MixerAudio> audio = engine::MixerAudio::Open();
//   if (!audio) ...;   // not even the dummy driver: logged; use NullAudio
//
// SDL_mixer is one per process, so only one MixerAudio may be open at a time. It starts SDL's
// audio subsystem itself and shuts it down when it closes.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/audio_device.h"

struct Mix_Chunk;

namespace engine {

class MixerAudio final : public AudioDevice {
public:
    static constexpr int kChannels = 16;

    // The default device, else the dummy driver; nullptr (logged) when neither opens or another
    // MixerAudio is open.
    static std::unique_ptr<MixerAudio> Open();
    ~MixerAudio() override;
    MixerAudio(const MixerAudio&) = delete;
    MixerAudio& operator=(const MixerAudio&) = delete;

    std::string_view Name() const override { return name_; }
    // SDL's audio driver in use: "pulseaudio", "alsa", "dummy", ...
    std::string_view Driver() const { return driver_; }
    // Plays on a free channel; kNoVoice (warned once) when all kChannels are busy.
    VoiceId Play(const AudioClip& clip, float volume, bool loop) override;
    void Stop(VoiceId voice) override;
    void SetVolume(VoiceId voice, float volume) override;
    bool IsPlaying(VoiceId voice) const override;
    void StopAll() override;

    // Sounds that have ended, by themselves or stopped, since the device opened.
    std::uint64_t FinishedCount() const;

private:
    explicit MixerAudio(std::string driver);
    Mix_Chunk* ChunkFor(const AudioClip& clip);
    // The channel `voice` was started on, while it is that channel's latest voice; -1 otherwise.
    int ChannelOf(VoiceId voice) const;

    std::string driver_;
    std::string name_;
    std::map<std::string, Mix_Chunk*, std::less<>> chunks_;
    std::uint32_t nextSerial_ = 1;
    bool warnedBusy_ = false;
};

}  // namespace engine

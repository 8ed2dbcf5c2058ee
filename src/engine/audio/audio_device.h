#pragma once
// Where sounds go: every backend (SDL_mixer for windowed runs, a recorder for headless ones)
// implements this one interface, and a world has exactly one among its services.
//
//   engine::AudioDevice& out = Service<engine::AudioDevice>();
//   engine::VoiceId voice = out.Play(*engine::FindClip("music"), 0.5f, /*loop=*/true);
//   out.SetVolume(voice, 0.25f);
//   out.Stop(voice);
//
// A voice is one playing of one clip. Its id stays valid after it ended: IsPlaying then says
// false, and Stop and SetVolume do nothing; ids are never reused while the device is open.
// Volumes are 0..1 (outside is clamped) and are the final ones: the listener's overall volume is
// already in them (AudioSource applies it). Main thread only.

#include <cstdint>
#include <string_view>

#include "engine/audio/audio_clip.h"

namespace engine {

using VoiceId = std::uint64_t;
inline constexpr VoiceId kNoVoice = 0;

class AudioDevice {
public:
    virtual ~AudioDevice() = default;

    // What plays the sound, for logs: "null", "SDL_mixer (pulseaudio)".
    virtual std::string_view Name() const = 0;
    // Starts `clip` at `volume`, looping until stopped when `loop`. kNoVoice, with a warning,
    // when it cannot play (an invalid clip, no free channel).
    virtual VoiceId Play(const AudioClip& clip, float volume, bool loop) = 0;
    virtual void Stop(VoiceId voice) = 0;
    virtual void SetVolume(VoiceId voice, float volume) = 0;
    // True from Play until the clip ends (never, for a loop) or it is stopped.
    virtual bool IsPlaying(VoiceId voice) const = 0;
    virtual void StopAll() = 0;
};

}  // namespace engine

#pragma once
// Where sounds go: every backend (SDL_mixer for windowed runs, a recorder for headless ones)
// implements this one interface, and a world has exactly one among its services.
//
//   engine::AudioDevice& out = Service<engine::AudioDevice>();
//   engine::VoiceId voice = out.Play(*engine::FindClip("music"),
//                                    {.volume = 0.5f, .group = engine::AudioGroup::Music,
//                                     .loop = true});
//   out.SetPitch(voice, 1.5f);
//   out.Stop(voice);
//
// A voice is one playing of one clip. Its id stays valid after it ended: IsPlaying then says
// false, and Stop and the setters do nothing; ids are never reused while the device is open.
//
// What a voice is heard at is its own volume × the gain of its group. The gains come from the
// listener (audio_listener.h), which tells the device whenever a group's volume, its mute or the
// listener's volume changes; the device applies a new gain to the voices already playing in that
// group at once. Game code does not set gains or pause the device itself: it goes through the
// listener, which keeps the groups' settings and counts who holds the audio paused.
//
// Pause holds every voice where it is: nothing is heard, a one-shot's time stands still, and on
// resume each goes on from the sample it stopped at. A Play during a pause makes a voice that waits
// at its first sample, paused like the others (IsPlaying says true), and starts when the pause
// ends: a sound asked for while an ad covers the game is never heard over the ad, and music or an
// engine started meanwhile is there when the game comes back.
//
// Volumes are 0..1 and pitches kMinPitch..kMaxPitch; values outside are clamped, and a value that
// is not a number is taken as the default (a volume of 0, a pitch of 1). Main thread only.

#include <cstdint>
#include <string_view>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_group.h"

namespace engine {

using VoiceId = std::uint64_t;
inline constexpr VoiceId kNoVoice = 0;

// A pitch of 2 plays a clip twice as fast, an octave higher; 0.5 an octave lower and twice as
// long.
inline constexpr float kMinPitch = 0.25f;
inline constexpr float kMaxPitch = 4.0f;

// How one voice plays.
struct VoiceSettings {
    float volume = 1.0f;  // the voice's own, before its group's gain
    float pitch = 1.0f;
    AudioGroup group = AudioGroup::Effects;
    bool loop = false;  // plays until stopped
};

// A volume in 0..1 (0 for a value that is not a number).
float ClampVolume(float volume);
// A pitch in kMinPitch..kMaxPitch (1 for a value that is not a number).
float ClampPitch(float pitch);

class AudioDevice {
public:
    virtual ~AudioDevice() = default;

    // What plays the sound, for logs: "null", "SDL_mixer (pulseaudio)".
    virtual std::string_view Name() const = 0;
    // Starts `clip` as `settings` say. kNoVoice, with a warning, when it cannot play (an invalid
    // clip, no free voice).
    virtual VoiceId Play(const AudioClip& clip, const VoiceSettings& settings) = 0;
    virtual void Stop(VoiceId voice) = 0;
    virtual void SetVolume(VoiceId voice, float volume) = 0;
    // Takes effect on the playing voice from where it is: the rest of the clip plays faster or
    // slower.
    virtual void SetPitch(VoiceId voice, float pitch) = 0;
    // Moves a playing voice to another group; it takes that group's gain at once.
    virtual void SetGroup(VoiceId voice, AudioGroup group) = 0;
    // True from Play until the clip ends (never, for a loop) or it is stopped; a paused voice is
    // still playing.
    virtual bool IsPlaying(VoiceId voice) const = 0;
    virtual void StopAll() = 0;

    // ----- For the listener (audio_listener.h) -----
    // The gain of every voice of `group`, 0..1; 1 for each group until told otherwise.
    virtual void SetGroupGain(AudioGroup group, float gain) = 0;
    // Holds every voice (true) or lets them go on (false); see above.
    virtual void SetPaused(bool paused) = 0;
    virtual bool IsPaused() const = 0;
};

}  // namespace engine

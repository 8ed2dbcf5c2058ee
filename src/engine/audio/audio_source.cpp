/*
 * Keeps one device voice in step with the component's fields. Play looks up the clip by name,
 * starts a voice and stores its settings in applied_; Update then compares the fields with
 * applied_ and passes on what changed. voice_ and device_ are set and cleared together, and
 * heldByClock_ marks a sound that Update stopped for a still clock and has to start again. Stop
 * clears all three, so an explicit stop while the clock stands still also cancels the restart.
 */
#include "engine/audio/audio_source.h"

#include <utility>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "engine/audio/audio_listener.h"
#include "engine/audio/builtin_clips.h"
#include "engine/audio/one_shot.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/core/scene_object.h"
#include "engine/core/services.h"
#include "engine/core/world.h"

namespace engine {

void AudioSource::Play() {
    Stop();
    heldByClock_ = false;
    AudioDevice* device = WorldServices().Find<AudioDevice>();
    if (device == nullptr) return;
    const AudioClip* sound = FindClip(clip);
    if (sound == nullptr) {
        if (warnedClip_ != clip) {
            warnedClip_ = clip;
            Log::Warning(fmt::format(
                "AudioSource on '{}': there is no clip named '{}' (there are: {}); nothing plays",
                GetObject().Name(), clip, fmt::join(BuiltInClipNames(), ", ")));
        }
        return;
    }
    // Stored as sent, so the first Update finds no difference to pass on.
    applied_ = Wanted();
    voice_ = device->Play(*sound, applied_);
    device_ = voice_ != kNoVoice ? device : nullptr;
}

void AudioSource::PlayOneShot() {
    if (WorldServices().Find<AudioDevice>() == nullptr) return;
    if (FindClip(clip) == nullptr) {
        Play();  // says what is wrong, once
        return;
    }
    const VoiceSettings once = Wanted();
    engine::PlayOneShot(GetWorld(), clip, once);
}

void AudioSource::Stop() {
    heldByClock_ = false;
    if (voice_ != kNoVoice && device_ != nullptr) device_->Stop(voice_);
    voice_ = kNoVoice;
    device_ = nullptr;
}

void AudioSource::SetClip(std::string name) {
    // Has to compare before the assignment; naming the same clip again leaves its sound playing.
    if (name != clip) Stop();
    clip = std::move(name);
}

bool AudioSource::IsPlaying() const {
    return voice_ != kNoVoice && device_ != nullptr && device_->IsPlaying(voice_);
}

VoiceSettings AudioSource::Wanted() const {
    return VoiceSettings{ClampVolume(volume), ClampPitch(pitch), group, loop};
}

float AudioSource::EffectiveVolume() const {
    const AudioListener* ears = WorldServices().Find<AudioListener>();
    return ClampVolume(volume) * (ears != nullptr ? ears->Gain(group) : 1.0f);
}

void AudioSource::OnEnable() {
    if (playOnAwake) Play();
}

void AudioSource::Update() {
    if (pauseWithClock) {
        const bool clockStopped = GetWorld().GetTime().TimeScale() <= 0.0f;
        if (clockStopped && IsPlaying()) {
            Stop();
            // Set after Stop, which clears it. A sound that had already ended does not get here,
            // so it stays silent when the clock runs again.
            heldByClock_ = true;
            return;
        }
        // Play clears the flag, so the restart happens once for each time the clock stopped the
        // sound.
        if (!clockStopped && heldByClock_) Play();
    }
    if (voice_ == kNoVoice) return;
    if (!IsPlaying()) {
        // It ended by itself: forget it, so that Stop has nothing to do later.
        voice_ = kNoVoice;
        device_ = nullptr;
        return;
    }
    // Both sides of the comparisons are clamped: a volume moved from 1.5 to 2 is 1 each time and
    // sends nothing. The device has no setter for loop, so a change of it counts from the next
    // Play.
    const VoiceSettings wanted = Wanted();
    if (wanted.volume != applied_.volume) device_->SetVolume(voice_, wanted.volume);
    if (wanted.pitch != applied_.pitch) device_->SetPitch(voice_, wanted.pitch);
    if (wanted.group != applied_.group) device_->SetGroup(voice_, wanted.group);
    applied_ = wanted;
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::OnDestroy() {
    Stop();
}

HS_REGISTER_TYPE(AudioSource) {
    type.Field("clip", &AudioSource::clip)
        .Field("volume", &AudioSource::volume)
        .Field("pitch", &AudioSource::pitch)
        .Field("group", &AudioSource::group)
        .Field("loop", &AudioSource::loop)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Field("pauseWithClock", &AudioSource::pauseWithClock)
        .Method("Play", &AudioSource::Play)
        .Method("PlayOneShot", &AudioSource::PlayOneShot)
        .Method("Stop", &AudioSource::Stop)
        .Method("SetClip", &AudioSource::SetClip);
}

}  // namespace engine

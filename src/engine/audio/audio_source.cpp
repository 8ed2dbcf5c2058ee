#include "engine/audio/audio_source.h"

#include <algorithm>
#include <utility>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "engine/audio/audio_listener.h"
#include "engine/audio/builtin_clips.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"

namespace engine {

void AudioSource::Play() {
    Stop();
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
    appliedVolume_ = EffectiveVolume();
    voice_ = device->Play(*sound, appliedVolume_, loop);
    device_ = voice_ != kNoVoice ? device : nullptr;
}

void AudioSource::Stop() {
    if (voice_ != kNoVoice && device_ != nullptr) device_->Stop(voice_);
    voice_ = kNoVoice;
    device_ = nullptr;
}

void AudioSource::SetClip(std::string name) {
    if (name != clip) Stop();
    clip = std::move(name);
}

bool AudioSource::IsPlaying() const {
    return voice_ != kNoVoice && device_ != nullptr && device_->IsPlaying(voice_);
}

float AudioSource::EffectiveVolume() const {
    const AudioListener* ears = WorldServices().Find<AudioListener>();
    const float listener = ears != nullptr ? ears->Volume() : 1.0f;
    return std::clamp(volume, 0.0f, 1.0f) * listener;
}

void AudioSource::OnEnable() {
    if (playOnAwake) Play();
}

void AudioSource::Update() {
    if (voice_ == kNoVoice) return;
    if (!IsPlaying()) {
        // It ended by itself: forget it, so that Stop has nothing to do later.
        voice_ = kNoVoice;
        device_ = nullptr;
        return;
    }
    const float wanted = EffectiveVolume();
    if (wanted != appliedVolume_) {
        appliedVolume_ = wanted;
        device_->SetVolume(voice_, wanted);
    }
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
        .Field("loop", &AudioSource::loop)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Method("Play", &AudioSource::Play)
        .Method("Stop", &AudioSource::Stop)
        .Method("SetClip", &AudioSource::SetClip);
}

}  // namespace engine

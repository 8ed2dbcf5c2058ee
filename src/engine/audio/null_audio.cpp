#include "engine/audio/null_audio.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/log.h"

namespace engine {
namespace {

float ClampVolume(float volume) {
    return std::clamp(volume, 0.0f, 1.0f);
}

}  // namespace

VoiceId NullAudio::Play(const AudioClip& clip, float volume, bool loop) {
    if (!clip.IsValid()) {
        Log::Warning(fmt::format("audio: cannot play '{}': the clip has no sound", clip.name));
        return kNoVoice;
    }
    const VoiceId id = nextVoice_++;
    volume = ClampVolume(volume);
    voices_.push_back(Voice{id, clip.name, volume, loop, clip.Duration()});
    records_.push_back(Record{Action::Play, clip.name, volume, loop, id});
    return id;
}

NullAudio::Voice* NullAudio::Find(VoiceId voice) {
    auto it = std::find_if(voices_.begin(), voices_.end(),
                           [voice](const Voice& v) { return v.id == voice; });
    return it == voices_.end() ? nullptr : &*it;
}

void NullAudio::Stop(VoiceId voice) {
    Voice* playing = Find(voice);
    if (playing == nullptr) return;
    records_.push_back(Record{Action::Stop, playing->clip, playing->volume, playing->loop, voice});
    voices_.erase(voices_.begin() + (playing - voices_.data()));
}

void NullAudio::SetVolume(VoiceId voice, float volume) {
    Voice* playing = Find(voice);
    if (playing == nullptr) return;
    playing->volume = ClampVolume(volume);
    records_.push_back(
        Record{Action::Volume, playing->clip, playing->volume, playing->loop, voice});
}

bool NullAudio::IsPlaying(VoiceId voice) const {
    return std::any_of(voices_.begin(), voices_.end(),
                       [voice](const Voice& v) { return v.id == voice; });
}

void NullAudio::StopAll() {
    for (const Voice& v : voices_)
        records_.push_back(Record{Action::Stop, v.clip, v.volume, v.loop, v.id});
    voices_.clear();
}

void NullAudio::Advance(double seconds) {
    for (Voice& v : voices_) {
        if (!v.loop) v.remaining -= seconds;
    }
    std::erase_if(voices_, [](const Voice& v) { return !v.loop && v.remaining <= 0.0; });
}

}  // namespace engine

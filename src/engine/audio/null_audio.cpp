/*
 * Keeps a list of playing voices and a log of what was done to them, and produces no samples. Play
 * adds a voice, Stop and the per-voice setters look it up by id, and changes are logged through
 * Write or WriteDevice, which trim the log first. Time moves only in Advance, which drops finished
 * one-shots. An id whose voice has ended is simply not found, so callers may keep it.
 */
#include "engine/audio/null_audio.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/log.h"

namespace engine {

VoiceId NullAudio::Play(const AudioClip& clip, const VoiceSettings& settings) {
    if (!clip.IsValid()) {
        Log::Warning(fmt::format("audio: cannot play '{}': the clip has no sound", clip.name));
        return kNoVoice;
    }
    const VoiceId id = nextVoice_++;
    voices_.push_back(Voice{id, clip.name, ClampVolume(settings.volume), ClampPitch(settings.pitch),
                            settings.group, settings.loop, clip.Duration()});
    Write(Action::Play, voices_.back());
    // Counted apart from the log, so trimming or clearing the records leaves the totals intact.
    if (auto it = plays_.find(clip.name); it != plays_.end()) {
        ++it->second;
    } else {
        plays_.emplace(clip.name, 1);
    }
    return id;
}

// The pointer goes into voices_, so it holds only until a voice is added or removed.
NullAudio::Voice* NullAudio::FindPlaying(VoiceId voice) {
    auto it = std::find_if(voices_.begin(), voices_.end(),
                           [voice](const Voice& v) { return v.id == voice; });
    return it == voices_.end() ? nullptr : &*it;
}

const NullAudio::Voice* NullAudio::Find(VoiceId voice) const {
    auto it = std::find_if(voices_.begin(), voices_.end(),
                           [voice](const Voice& v) { return v.id == voice; });
    return it == voices_.end() ? nullptr : &*it;
}

std::size_t NullAudio::PlayCount(std::string_view clip) const {
    const auto it = plays_.find(clip);
    return it == plays_.end() ? 0 : it->second;
}

void NullAudio::MakeRoom() {
    if (records_.size() < kKeptRecords) return;
    // At 4096 records the oldest 2048 go in one move, so the rest are shifted once per 2048
    // writes, not on each one.
    records_.erase(records_.begin(), records_.begin() + kKeptRecords / 2);
}

void NullAudio::Write(Action action, const Voice& voice) {
    MakeRoom();
    records_.push_back(
        Record{action, voice.clip, voice.volume, voice.loop, voice.id, voice.group, voice.pitch});
}

void NullAudio::WriteDevice(Action action, AudioGroup group, float gain) {
    MakeRoom();
    records_.push_back(Record{action, {}, gain, false, kNoVoice, group, 1.0f});
}

void NullAudio::Stop(VoiceId voice) {
    Voice* playing = FindPlaying(voice);
    if (playing == nullptr) return;
    // Logged before the erase, because playing points at the element that goes; the pointer
    // difference below is its index.
    Write(Action::Stop, *playing);
    voices_.erase(voices_.begin() + (playing - voices_.data()));
}

void NullAudio::SetVolume(VoiceId voice, float volume) {
    Voice* playing = FindPlaying(voice);
    // Compared after clamping, so asking for more than the limit when already at it logs nothing.
    if (playing == nullptr || playing->volume == ClampVolume(volume)) return;
    playing->volume = ClampVolume(volume);
    Write(Action::Volume, *playing);
}

void NullAudio::SetPitch(VoiceId voice, float pitch) {
    Voice* playing = FindPlaying(voice);
    if (playing == nullptr || playing->pitch == ClampPitch(pitch)) return;
    playing->pitch = ClampPitch(pitch);
    Write(Action::Pitch, *playing);
}

void NullAudio::SetGroup(VoiceId voice, AudioGroup group) {
    Voice* playing = FindPlaying(voice);
    if (playing == nullptr || playing->group == group) return;
    playing->group = group;
    Write(Action::Group, *playing);
}

bool NullAudio::IsPlaying(VoiceId voice) const {
    return Find(voice) != nullptr;
}

void NullAudio::StopAll() {
    for (const Voice& v : voices_)
        Write(Action::Stop, v);
    voices_.clear();
}

void NullAudio::SetGroupGain(AudioGroup group, float gain) {
    gains_[IndexOf(group)] = ClampVolume(gain);
    WriteDevice(Action::GroupGain, group, gains_[IndexOf(group)]);
}

void NullAudio::SetPaused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    // A pause concerns no group: Effects and the zero gain only fill the record's fields.
    WriteDevice(paused ? Action::Pause : Action::Resume, AudioGroup::Effects, 0.0f);
}

float NullAudio::Heard(VoiceId voice) const {
    const Voice* playing = Find(voice);
    return playing != nullptr ? playing->volume * GroupGain(playing->group) : 0.0f;
}

void NullAudio::Advance(double seconds) {
    if (paused_) return;
    for (Voice& v : voices_) {
        // With 0.25 s left at pitch 2, advancing by 0.1 s takes off 0.2 s and leaves 0.05 s.
        if (!v.loop) v.remaining -= seconds * v.pitch;
    }
    std::erase_if(voices_, [](const Voice& v) { return !v.loop && v.remaining <= 0.0; });
}

}  // namespace engine

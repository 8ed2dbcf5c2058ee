/*
 * Folds the overall volume, each group's volume and its mute into one gain per group and pushes it
 * to the device. The setters store their value, then SendGains forwards just the gains that differ
 * from the last ones sent. Pausing is counted by holds: the first one taken and the last one given
 * back reach the device, those between change only the list.
 */
#include "engine/audio/audio_listener.h"

#include <algorithm>
#include <utility>

#include <fmt/format.h>

#include "engine/core/log.h"

namespace engine {

AudioListener::AudioListener(AudioDevice& device) : device_(device) {
    for (AudioGroup group : AllAudioGroups()) {
        sentGains_[IndexOf(group)] = Gain(group);
        device_.SetGroupGain(group, sentGains_[IndexOf(group)]);
    }
    device_.SetPaused(false);
}

void AudioListener::SetVolume(float volume) {
    volume_ = ClampVolume(volume);
    SendGains();
}

void AudioListener::SetGroupVolume(AudioGroup group, float volume) {
    groups_[IndexOf(group)].volume = ClampVolume(volume);
    SendGains();
}

void AudioListener::SetMuted(AudioGroup group, bool muted) {
    groups_[IndexOf(group)].muted = muted;
    SendGains();
}

float AudioListener::Gain(AudioGroup group) const {
    const Group& g = groups_[IndexOf(group)];
    return g.muted ? 0.0f : g.volume * volume_;
}

void AudioListener::SendGains() {
    for (AudioGroup group : AllAudioGroups()) {
        const float gain = Gain(group);
        float& sent = sentGains_[IndexOf(group)];
        // While a group is muted, moving its volume from 1 to 0.5 leaves the gain at 0 and sends
        // nothing; unmuting then sends 0.5 × volume_.
        if (gain == sent) continue;
        sent = gain;
        device_.SetGroupGain(group, gain);
    }
}

AudioListener::PauseId AudioListener::Pause(std::string holder) {
    // Ids count up and are not reused, so a stale id cannot release a later hold.
    const PauseId id = nextHold_++;
    if (holds_.empty()) {
        Log::Info(fmt::format("audio: game audio paused ({})", holder));
        device_.SetPaused(true);
    }
    holds_.push_back(Hold{id, std::move(holder)});
    return id;
}

void AudioListener::Resume(PauseId hold) {
    auto it =
        std::find_if(holds_.begin(), holds_.end(), [hold](const Hold& h) { return h.id == hold; });
    if (hold == 0 || it == holds_.end()) return;
    holds_.erase(it);
    if (holds_.empty()) {
        Log::Info("audio: game audio goes on");
        device_.SetPaused(false);
    } else {
        Log::Info(fmt::format("audio: game audio stays paused ({})", holds_.front().holder));
    }
}

}  // namespace engine

#pragma once
// What the player hears: the listener's overall volume, the three groups under it (music,
// effects, interface, each with a volume and a mute) and whether game audio is paused. A world
// has one among its services; it passes every change on to the world's audio device at once, so
// sounds already playing follow within the frame.
//
//   engine::AudioListener& ears = Service<engine::AudioListener>();
//
//   // A menu's music switch and sound switch:
//   ears.SetMuted(engine::AudioGroup::Music, !musicOn);
//   ears.SetMuted(engine::AudioGroup::Effects, !soundOn);
//   ears.SetGroupVolume(engine::AudioGroup::Interface, 0.6f);
//
//   // A full-screen ad: everything the game plays holds still until the ad is gone.
//   adPause_ = ears.Pause("interstitial ad");       // on show
//   ears.Resume(adPause_);                          // on close
//   adPause_ = 0;
//
// A sound of group G plays at its source's volume × GroupVolume(G) (0 while G is muted) ×
// Volume(); Gain(G) is the product of the last two. Muting keeps the group's volume: unmuting
// brings it back as it was.
//
// Pause takes a hold and returns its id; audio stays paused while any hold is taken, so an ad and
// the app going to the background (the Engine takes a hold while the app has lost the focus) do
// not undo each other: focus coming back under an ad leaves the ad's hold in place. Paused voices
// keep their place and go on from it; a sound asked for during a pause waits at its start and
// plays when the last hold is given back (audio_device.h). Main thread only.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/audio_device.h"
#include "engine/audio/audio_group.h"

namespace engine {

class AudioListener {
public:
    // Names one hold of the pause; 0 is never given out.
    using PauseId = std::uint64_t;

    // Tells `device` the groups' gains (all 1) and that it is not paused.
    explicit AudioListener(AudioDevice& device);
    AudioListener(const AudioListener&) = delete;
    AudioListener& operator=(const AudioListener&) = delete;

    // ----- The listener's overall volume -----
    float Volume() const { return volume_; }
    // Clamped to 0..1.
    void SetVolume(float volume);

    // ----- Groups -----
    float GroupVolume(AudioGroup group) const { return groups_[IndexOf(group)].volume; }
    // Clamped to 0..1.
    void SetGroupVolume(AudioGroup group, float volume);
    bool IsMuted(AudioGroup group) const { return groups_[IndexOf(group)].muted; }
    void SetMuted(AudioGroup group, bool muted);
    // GroupVolume × Volume, or 0 while the group is muted: what the device scales the group by.
    float Gain(AudioGroup group) const;

    // ----- Pause -----
    // Takes a hold; `holder` says who, for the log ("interstitial ad", "the app lost the focus").
    PauseId Pause(std::string holder);
    // Gives a hold back; audio goes on once no hold is left. An id already given back, or 0, is
    // ignored.
    void Resume(PauseId hold);
    bool IsPaused() const { return !holds_.empty(); }
    // Holds taken and not yet given back.
    std::size_t PauseHolds() const { return holds_.size(); }

private:
    struct Group {
        float volume = 1.0f;
        bool muted = false;
    };
    struct Hold {
        PauseId id = 0;
        std::string holder;
    };
    // Tells the device the gains that changed since it was last told.
    void SendGains();

    AudioDevice& device_;
    float volume_ = 1.0f;
    std::array<Group, kAudioGroupCount> groups_{};
    std::array<float, kAudioGroupCount> sentGains_{};
    std::vector<Hold> holds_;
    PauseId nextHold_ = 1;
};

}  // namespace engine

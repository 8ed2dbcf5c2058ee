#pragma once
// A component that plays one clip at a time through the engine's audio device: a button's click
// on the camera, a car's engine, the menu's music.
//
//   auto& music = object.AddComponent<engine::AudioSource>();
//   music.clip = "music";
//   music.loop = true;
//   music.Play();                 // at volume × the listener's overall volume
//   music.Stop();
//
// Editor fields (registered as "AudioSource"):
//   clip         the clip's name (builtin_clips.h: "click", "engine", "groan", "hit", "coin",
//                "music")
//   volume       0..1, default 1
//   loop         plays until stopped, default false
//   playOnAwake  plays whenever the component is enabled, default false
//
// The device hears volume × Service<engine::AudioListener>().Volume(). That product is applied when
// the sound starts and again whenever it changes (the listener's volume set by a level, this
// source's volume set by code): each frame's Update compares and passes on a change. Play while
// playing starts the clip over; disabling or destroying the source stops it. A clip name the engine
// does not know plays nothing and logs one warning per source and name.

#include <string>

#include "engine/audio/audio_device.h"
#include "engine/core/component.h"

namespace engine {

class AudioSource : public Component {
public:
    // ----- Editor fields -----
    std::string clip;
    float volume = 1.0f;
    bool loop = false;
    bool playOnAwake = false;

    // ----- Methods callable by name -----
    void Play();
    void Stop();
    // Makes `name` the clip of this source. A sound of another clip that is playing stops; the
    // new one plays at the next Play.
    void SetClip(std::string name);

    // True from Play until the clip ends by itself (never, for a loop) or is stopped.
    bool IsPlaying() const;
    // What the device is asked for: volume × the listener's, both clamped to 0..1.
    float EffectiveVolume() const;

    // ----- Lifecycle -----
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    VoiceId voice_ = kNoVoice;
    AudioDevice* device_ = nullptr;  // what voice_ plays on
    float appliedVolume_ = 0.0f;     // what the device was last told for voice_
    std::string warnedClip_;         // the unknown clip name already warned about
};

}  // namespace engine

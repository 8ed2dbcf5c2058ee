#pragma once
// A component that plays one clip at a time through the engine's audio device: a button's click
// on the camera, a car's engine, the menu's music.
//
//   auto& music = object.AddComponent<engine::AudioSource>();
//   music.clip = "music";
//   music.group = engine::AudioGroup::Music;
//   music.loop = true;
//   music.Play();                 // at volume × the music group's gain (audio_listener.h)
//   music.Stop();
//   click.PlayOneShot();          // an extra voice of its own: overlaps, outlives the source
//
//   engineHum.pitch = 0.8f + speed / 20.0f;   // follows the car; heard from the next frame
//
// Editor fields (registered as "AudioSource"):
//   clip         the clip's name (builtin_clips.h: "click", "engine", "groan", "hit", "coin",
//                "music")
//   volume       0..1, default 1
//   pitch        0.25..4, default 1: 2 plays twice as fast, an octave up
//   group        "music", "effects" or "interface" (audio_group.h), default "effects"
//   loop         plays until stopped, default false
//   playOnAwake  plays whenever the component is enabled, default false
//   pauseWithClock  stops while the world's clock stands still (time scale 0: a pause dialog, a
//                game over) and plays again from the start once it runs, default false; for
//                the sounds of play, such as its music and the cars' engines
//
// The voice is heard at volume × the group's volume (0 while the group is muted) × the listener's
// volume: EffectiveVolume. A change of the group or the listener reaches the playing voice at once
// through the listener; a change of this source's volume, pitch or group made by code or a script
// is passed on by the next Update, which compares. Out-of-range volumes and pitches are clamped
// when they are applied; the fields keep what was set. Play while playing starts the clip over;
// disabling or destroying the source stops it; a Play while game audio is paused waits at the
// clip's start until the pause ends (audio_device.h). A clip name the engine does not know plays
// nothing and logs one warning per source and name.

#include <string>

#include "engine/audio/audio_device.h"
#include "engine/audio/audio_group.h"
#include "engine/core/component.h"

namespace engine {

class AudioSource : public Component {
public:
    // ----- Editor fields -----
    std::string clip;
    float volume = 1.0f;
    float pitch = 1.0f;
    AudioGroup group = AudioGroup::Effects;
    bool loop = false;
    bool playOnAwake = false;
    bool pauseWithClock = false;

    // ----- Methods callable by name -----
    void Play();
    // Plays the clip once more as a voice of its own, at this source's volume, pitch and group,
    // beside whatever the source plays: clicks that overlap, and a click that is still heard
    // after its button's scene has gone (stopping, disabling or destroying the source leaves it
    // alone).
    void PlayOneShot();
    void Stop();
    // Makes `name` the clip of this source. A sound of another clip that is playing stops; the
    // new one plays at the next Play.
    void SetClip(std::string name);

    // True from Play until the clip ends by itself (never, for a loop) or is stopped.
    bool IsPlaying() const;
    // What the voice is heard at: volume (clamped to 0..1) × the listener's Gain(group).
    float EffectiveVolume() const;

    // ----- Lifecycle -----
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    // The fields as the device takes them, clamped.
    VoiceSettings Wanted() const;

    VoiceId voice_ = kNoVoice;
    AudioDevice* device_ = nullptr;  // what voice_ plays on
    VoiceSettings applied_;          // what the device was last told for voice_
    std::string warnedClip_;         // the unknown clip name already warned about
    bool heldByClock_ = false;       // stopped by pauseWithClock, to play again when time runs
};

}  // namespace engine

#pragma once
// The listener's overall volume: every sound the game plays is scaled by it (AudioSource
// multiplies it in, and passes a change on to sounds already playing). Headless runs keep the
// value too, so that scripts can check it.

namespace engine {

class AudioListener {
public:
    float Volume() const { return volume_; }
    // Clamped to 0..1.
    void SetVolume(float volume) {
        volume_ = volume < 0.0f ? 0.0f : (volume > 1.0f ? 1.0f : volume);
    }

private:
    float volume_ = 1.0f;
};

}  // namespace engine

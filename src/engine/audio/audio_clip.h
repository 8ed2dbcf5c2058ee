#pragma once
// A sound as the audio devices play it: mono 16-bit PCM at a known rate, with the name that
// scenes and sources use for it.
//
//   const engine::AudioClip* click = engine::FindClip("click");
//   if (click) device.Play(*click, {.volume = 0.5f});
//
// The game's clips are made by code (builtin_clips.h); a clip never changes once made.

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct AudioClip {
    std::string name;
    int sampleRate = 22050;             // samples per second
    std::vector<std::int16_t> samples;  // mono

    // Seconds the clip lasts; 0 for an empty clip or a rate of 0.
    double Duration() const {
        return sampleRate > 0 ? static_cast<double>(samples.size()) / sampleRate : 0.0;
    }
    // A clip worth playing: it has samples and a rate.
    bool IsValid() const { return sampleRate > 0 && !samples.empty(); }
};

}  // namespace engine

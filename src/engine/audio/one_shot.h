#pragma once
// A sound played once, for moments that need no AudioSource of their own: a blow, a coin paid,
// a bite. It goes to the world's audio device in its group, under the listener's volume like
// every other voice, and ends by itself.
//
//   engine::PlayOneShot(GetWorld(), "coin");
//   engine::PlayOneShot(GetWorld(), "groan", {.volume = 0.6f, .pitch = 0.8f});
//
// A world without an audio device (a bare test world) plays nothing; a clip name the engine does
// not know plays nothing and logs a warning naming it.

#include <string_view>

#include "engine/audio/audio_device.h"

namespace engine {

class World;

VoiceId PlayOneShot(World& world, std::string_view clip, const VoiceSettings& settings = {});

}  // namespace engine

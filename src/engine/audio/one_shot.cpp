/*
 * Finds the world's audio device, then the built-in clip by name, and plays it there; if either is
 * missing the result is kNoVoice.
 */
#include "engine/audio/one_shot.h"

#include <string>

#include "engine/audio/builtin_clips.h"
#include "engine/core/log.h"
#include "engine/core/services.h"
#include "engine/core/world.h"

namespace engine {

VoiceId PlayOneShot(World& world, std::string_view clip, const VoiceSettings& settings) {
    AudioDevice* device = world.GetServices().Find<AudioDevice>();
    if (!device) return kNoVoice;
    const AudioClip* sound = FindClip(clip);
    if (!sound) {
        Log::Warning("no sound named \"" + std::string(clip) + "\" to play");
        return kNoVoice;
    }
    // Overrides a caller's loop flag, since a looping voice would never end by itself.
    VoiceSettings once = settings;
    once.loop = false;
    return device->Play(*sound, once);
}

}  // namespace engine

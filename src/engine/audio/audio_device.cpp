/*
 * Brings volumes and pitches into range, testing for NaN first because std::clamp would hand it
 * back unchanged.
 */
#include "engine/audio/audio_device.h"

#include <algorithm>
#include <cmath>

namespace engine {

float ClampVolume(float volume) {
    return std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
}

float ClampPitch(float pitch) {
    return std::isnan(pitch) ? 1.0f : std::clamp(pitch, kMinPitch, kMaxPitch);
}

}  // namespace engine

/*
 * Makes a looping AudioSource follow the car's speed and throttle. Start finds both components and
 * sets the loop going at idle; each Update then moves pitch and volume part of the way towards
 * what TargetPitch and TargetVolume return. If either component is missing at Start, ready_ stays
 * false and Update does nothing.
 */
#include "packages/vehicle/engine_sound.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "packages/vehicle/vehicle_controller.h"

namespace vehicle {

void EngineSound::Start() {
    source_ = GetObject().GetComponent<engine::AudioSource>();
    car_ = GetObject().GetComponent<VehicleController>();
    ready_ = source_ && car_;
    if (!ready_) {
        engine::Log::Warning("EngineSound on '" + GetObject().Name() +
                             "' needs an AudioSource and a VehicleController beside it; silent");
        return;
    }
    // Set before Play, so the sound begins at idle and does not glide there from the source's own
    // values.
    source_->pitch = idlePitch;
    source_->volume = idleVolume;
    source_->loop = true;
    source_->pauseWithClock = true;
    source_->Play();
}

// With idlePitch 1, topPitch 2 and throttlePitch 0.2, half of maxSpeed at full throttle gives 1 +
// 0.5 + 0.2 = 1.7. Reverse throttle counts by its size, and a maxSpeed of 0 leaves the speed part
// out.
float EngineSound::TargetPitch(float speed, float throttle, float maxSpeed) const {
    const float share = maxSpeed > 0.0f ? std::clamp(speed / maxSpeed, 0.0f, 1.0f) : 0.0f;
    return idlePitch + (topPitch - idlePitch) * share +
           throttlePitch * std::clamp(std::abs(throttle), 0.0f, 1.0f);
}

float EngineSound::TargetVolume(float throttle) const {
    return idleVolume + (loadVolume - idleVolume) * std::clamp(std::abs(throttle), 0.0f, 1.0f);
}

void EngineSound::Update() {
    // The references are tested again because either component may be gone since Start.
    if (!ready_ || !source_ || !car_) return;
    engine::AudioSource& hum = *source_;
    const engine::Time& time = GetWorld().GetTime();
    const VehicleController& car = *car_;
    // Glides on unscaled time, so that slow motion does not make the engine sluggish.
    const float follow = std::min(1.0f, response * time.UnscaledDeltaTime());
    // With a response of 5, a 0.02 s frame closes a tenth of the remaining gap. The cap of 1 on
    // follow stops a long frame from overshooting the target.
    hum.pitch +=
        (TargetPitch(car.CurrentSpeed(), car.Throttle(), car.maxSpeed) - hum.pitch) * follow;
    hum.volume += (TargetVolume(car.Throttle()) - hum.volume) * follow;
}

HS_REGISTER_TYPE(EngineSound) {
    using C = EngineSound;
    type.Field("idlePitch", &C::idlePitch)
        .Field("topPitch", &C::topPitch)
        .Field("throttlePitch", &C::throttlePitch)
        .Field("idleVolume", &C::idleVolume)
        .Field("loadVolume", &C::loadVolume)
        .Field("response", &C::response);
}

}  // namespace vehicle

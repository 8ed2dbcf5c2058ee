#pragma once
// A short shake of the camera, for blows the player takes. It sits on the camera's object after
// the camera's controller, so it moves the camera once the controller has placed it for the
// frame: the offset never builds up, and the camera is back where it belongs when the shake has
// died away. The shake runs on unscaled time and dies out over `seconds`.
//
//   for (auto* shake : engine::EnabledList<game::CameraShake>::Of(world)) shake->Shake(0.3f);

#include "engine/core/component.h"
#include "engine/core/enabled_list.h"
#include "engine/core/xorshift.h"

namespace game {

class CameraShake : public engine::Component {
public:
    float seconds = 0.25f;  // how long a shake lasts
    float strength = 1.0f;  // scales every shake, 0 turns them off

    // Starts a shake of `metres` at most (a stronger one takes over a weaker one still going).
    void Shake(float metres);
    void LateUpdate() override;
    void OnEnable() override { listed_.Join(*this); }
    void OnDisable() override { listed_.Leave(); }

    // The offset's greatest length now (0 when still).
    float Amplitude() const;

private:
    float metres_ = 0.0f;
    float left_ = 0.0f;  // seconds of the shake still to come
    engine::Xorshift32 random_{0x2545F491u};
    engine::EnabledList<CameraShake>::Entry listed_;  // what a bite's feedback finds
};

}  // namespace game

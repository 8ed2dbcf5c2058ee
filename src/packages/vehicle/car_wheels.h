#pragma once
// Turns a car model's wheels as the ray-cast wheels of the VehicleController on the same object
// go: each frame every wheel node spins by the distance the car rolled over the wheel's radius,
// the front pair turns by the steering angle, and each rides up and down with its suspension.
// Only while something watches the picture (engine::ViewWatchers: a window, a test that reads
// the wheels): headless, nothing reads them, and they hold their pose.
// The model (a ModelRenderer among the car's children) names its wheels WheelFL, WheelFR,
// WheelRL and WheelRR, in the controller's order; a model without them is left alone (logged).
//
// Scene data, on the car's root beside its VehicleController: {"type": "CarWheels"}

#include <array>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace engine {
class SceneObject;
}  // namespace engine

namespace vehicle {

class VehicleController;

class CarWheels : public engine::Component {
public:
    static constexpr int kWheelCount = 4;

    // Degrees wheel `index` has turned about its axle so far (0..360), for tests.
    float Spin(int index) const { return index >= 0 && index < kWheelCount ? spin_[index] : 0.0f; }
    // Whether the model's four wheels were found.
    bool HasWheels() const { return found_; }

    void Start() override;
    void LateUpdate() override;

private:
    bool Find();

    engine::Ref<VehicleController> controller_;
    std::array<engine::Ref<engine::SceneObject>, kWheelCount> wheels_{};
    std::array<engine::Vector3, kWheelCount> rest_{};  // each wheel node's local position at rest
    std::array<float, kWheelCount> spin_{};
    bool found_ = false;
    bool searched_ = false;
};

}  // namespace vehicle

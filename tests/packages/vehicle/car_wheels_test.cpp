// A car model's wheels follow the ray-cast wheels: they spin as far as the car rolls, the front
// pair steers, and a car without a proper model is told about it and left alone.

#include <cmath>
#include <filesystem>

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/services.h"
#include "engine/core/view_watchers.h"
#include "engine/render/model_library.h"
#include "engine/render/model_renderer.h"
#include "packages/vehicle/car_wheels.h"
#include "vehicle_scene.h"

namespace vehicle_test {
namespace {

using engine::Vector3;

class CarWheelsTest : public VehicleScene {
protected:
    // The test car with the bull's model and CarWheels on it.
    vehicle::CarWheels& DressedCar(vehicle::VehicleController& car) {
        // The test assets have no models: the game's own are read.
        if (!World().GetServices().Find<engine::ModelLibrary>())
            World().GetServices().Emplace<engine::ModelLibrary>(
                std::filesystem::path(HS_SOURCE_ASSETS) / "models");
        engine::SceneObject& body =
            World().CreateObject("Body", World().ActiveSceneId(), &car.GetTransform());
        body.SetActive(false);
        body.AddComponent<engine::ModelRenderer>().model = "cars/bull";
        body.SetActive(true);
        model = body.GetComponent<engine::ModelRenderer>();
        // The wheels are read here as a window would draw them.
        engine::ViewWatchers::Of(World()).Add();
        return car.GetObject().AddComponent<vehicle::CarWheels>();
    }
    engine::ModelRenderer* model = nullptr;
};

// How far the wheel's top has turned towards the car's front: the node's up axis in the car's
// frame, as an angle about the axle.
float TopTowardsFront(const engine::Transform& wheel) {
    const Vector3 up = wheel.LocalRotation() * engine::kUp;
    return glm::degrees(std::atan2(up.z, up.y));
}

TEST_F(CarWheelsTest, WheelsSpinAsFarAsTheCarRollsAndTheFrontPairSteers) {
    vehicle::VehicleController& car = BuildCar();
    vehicle::CarWheels& wheels = DressedCar(car);
    Settle();
    ASSERT_TRUE(wheels.HasWheels());
    const Vector3 start = car.GetTransform().Position();
    std::array<float, 4> spun{};
    std::array<float, 4> last{};
    for (int i = 0; i < 4; ++i)
        last[i] = wheels.Spin(i);
    HoldAxes(0.0f, 1.0f);
    for (int frame = 0; frame < 90; ++frame) {
        Run(1.0 / 60.0);
        for (int i = 0; i < 4; ++i) {
            float step = wheels.Spin(i) - last[i];
            if (step < -180.0f) step += 360.0f;
            spun[i] += step;
            last[i] = wheels.Spin(i);
        }
    }
    HoldAxes(0.0f, 0.0f);
    const float rolled = glm::distance(car.GetTransform().Position(), start);
    ASSERT_GT(rolled, 2.0f);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        // Spun angle times the radius is the distance rolled, within the slip of a start.
        EXPECT_NEAR(glm::radians(spun[i]) * car.wheelRadius, rolled, 0.15f * rolled);
        // The node shows it: forward rolls the top of the wheel towards the front.
        const engine::Transform* node = model->Node(i == 0   ? "WheelFL"
                                                    : i == 1 ? "WheelFR"
                                                    : i == 2 ? "WheelRL"
                                                             : "WheelRR");
        ASSERT_NE(node, nullptr);
        float shown = TopTowardsFront(*node);
        if (shown < 0.0f) shown += 360.0f;
        EXPECT_NEAR(std::fmod(shown - wheels.Spin(i) + 540.0f, 360.0f) - 180.0f, 0.0f, 0.5f);
    }

    // Full right lock: the front wheels point right, the rear ones straight.
    HoldAxes(1.0f, 0.0f);
    Run(0.5);
    ASSERT_GT(car.SteerAngle(), 20.0f);
    for (const char* name : {"WheelFL", "WheelFR", "WheelRL", "WheelRR"}) {
        SCOPED_TRACE(name);
        const Vector3 axle = model->Node(name)->LocalRotation() * engine::kRight;
        const float steered = glm::degrees(std::atan2(-axle.z, axle.x));
        EXPECT_NEAR(steered, name[5] == 'F' ? car.SteerAngle() : 0.0f, 0.5f);
    }
    // The wheels ride where the ray-cast wheels are.
    for (int i = 0; i < 4; ++i) {
        const char* names[] = {"WheelFL", "WheelFR", "WheelRL", "WheelRR"};
        EXPECT_NEAR(model->Node(names[i])->Position().y, car.WheelPosition(i).y, 0.02f) << names[i];
    }
}

TEST_F(CarWheelsTest, WheelsHoldStillWhileNobodyWatchesAndTurnOnceSomethingDoes) {
    vehicle::VehicleController& car = BuildCar();
    vehicle::CarWheels& wheels = DressedCar(car);
    Settle();
    ASSERT_TRUE(wheels.HasWheels());
    engine::ViewWatchers::Of(World()).Remove();
    const float spun = wheels.Spin(0);
    const engine::Quaternion before = model->Node("WheelFL")->LocalRotation();
    HoldAxes(1.0f, 1.0f);
    Run(1.0);
    ASSERT_GT(car.SteerAngle(), 20.0f) << "the car drove and steered";
    EXPECT_EQ(wheels.Spin(0), spun);
    EXPECT_EQ(model->Node("WheelFL")->LocalRotation(), before);
    // A window opens: the front wheel shows the steering at once.
    engine::ViewWatchers::Of(World()).Add();
    Run(1.0 / 60.0);
    EXPECT_GT(wheels.Spin(0), spun + 1.0f) << "a rolling car's wheel turns by degrees a frame";
    const Vector3 axle = model->Node("WheelFL")->LocalRotation() * engine::kRight;
    EXPECT_NEAR(glm::degrees(std::atan2(-axle.z, axle.x)), car.SteerAngle(), 0.5f);
}

TEST_F(CarWheelsTest, ACarWithoutAWheeledModelIsLoggedAndLeftAlone) {
    engine::Log::ClearMemory();
    vehicle::VehicleController& car = BuildCar();
    auto& wheels = car.GetObject().AddComponent<vehicle::CarWheels>();
    Run(0.2);
    EXPECT_FALSE(wheels.HasWheels());
    EXPECT_EQ(engine::Log::Count("the wheels stay still"), 1u);
}

}  // namespace
}  // namespace vehicle_test

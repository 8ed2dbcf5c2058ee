#pragma once
// Drives the player's character: a car on Bullet's ray-cast vehicle, steered by the axes
// "Horizontal" and "Vertical" (keyboard, game controller, on-screen controls or the autopilot).
//
// Put it on the chassis: an object with a dynamic Rigidbody (about 800 kg) and a BoxCollider for
// the body. In Start it hangs four wheels under the chassis and joins the physics world; each
// fixed step it reads the controls and works the engine, the brakes and the steering.
//
//   engine::SceneObject& car = world.CreateObject("Car", sceneId);
//   car.AddComponent<engine::BoxCollider>().size = {1.8f, 0.6f, 4.0f};
//   car.AddComponent<engine::Rigidbody>().mass = 800.0f;
//   car.AddComponent<vehicle::VehicleController>();
//
// Controls, read every fixed step:
//   "Vertical"    -1..1  throttle: forward above 0, reverse below. Pushing against the way the
//                        car rolls brakes first, so it comes to a stop before it backs away.
//   "Horizontal"  -1..1  steering: above 0 turns towards the car's right (+x when it faces +z).
//   "Jump"        held   brakes with maxBrakeForce and cuts the engine.
// The on-screen controls (MobileControls) join them through SetScreenControls: for steering and
// throttle the stronger of the two wins, and the brake is held while either holds it, so the
// keyboard and a game controller keep working beside the thumbs.
// SetDriveInput replaces all of it (bots) until ClearDriveInput.
//
// Wheels, in index order: 0 front left, 1 front right, 2 rear left, 3 rear right; the front pair
// steers. Their suspension mounts sit at ±track/2 across, ±wheelBase/2 along and wheelMountHeight
// up from the chassis's centre of mass (the centre of its box when the body has one collider),
// along the chassis's axes; each wheel hangs suspensionRestLength below its mount when unloaded.
// The wheels ride on static and dynamic colliders; they pass through triggers, kinematic bodies
// (the walking creatures, which the chassis itself hits) and the chassis. Every field takes effect
// at the next fixed step.

#include <memory>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace engine {
class Rigidbody;
class PhysicsWorld;
class World;
}  // namespace engine

namespace vehicle {

// The mobile control scheme: 0 touch buttons, 1 tilt, 2 steering wheel, 3 joystick.
enum class MobileController { TouchScreen = 0, Gyro = 1, SteeringWheel = 2, Joystick = 3 };

// What the on-screen controls ask of the car, in the axes' terms.
struct ScreenControls {
    float steer = 0.0f;     // -1..1, above 0 to the right
    float throttle = 0.0f;  // -1..1, above 0 forward
    bool brake = false;     // the handbrake
};

namespace detail {
class ChassisVehicle;
class WheelRaycaster;
}  // namespace detail

class VehicleController : public engine::Component {
public:
    static constexpr int kWheelCount = 4;

    // ----- Editor fields ----------------------------------------------------------------------
    // Wheels and suspension.
    float wheelRadius = 0.4f;            // metres
    float suspensionRestLength = 0.35f;  // metres from the mount to the wheel's centre, unloaded
    float wheelBase = 2.6f;              // metres between the front and the rear axle
    float track = 1.6f;                  // metres between the left and the right wheels
    float wheelMountHeight = 0.0f;       // metres from the centre of mass up to the mounts
    // Spring rate per kilogram of chassis, (N/m)/kg. At rest each spring gives way by about
    // 9.81 / (4 × suspensionStiffness) metres: 0.12 m at the default.
    float suspensionStiffness = 20.0f;
    float damping = 0.4f;   // of the springs, as a fraction of critical damping (0..1)
    float friction = 2.0f;  // tyre grip: the largest tyre force as a multiple of the wheel's load

    // Driving.
    float maxEngineForce = 3000.0f;  // newtons at full throttle, shared by the driven wheels
    bool allWheelDrive = false;      // false: the rear wheels drive
    float maxBrakeForce = 8000.0f;   // newtons at full brake, shared by the four wheels
    float coastBrakeForce = 400.0f;  // newtons of rolling resistance while no pedal is pressed
    float maxSteerAngle = 35.0f;     // degrees of the front wheels at full lock
    float steerSpeed = 150.0f;       // degrees per second the front wheels turn
    float maxSpeed = 90.0f;          // km/h forward beyond which the engine stops pushing
    float maxReverseSpeed = 25.0f;   // km/h backward likewise

    VehicleController();
    ~VehicleController() override;

    // ----- Reading the car ----------------------------------------------------------------------
    // The current speed in km/h (never negative): the chassis's speed in its own plane (its
    // velocity without the part along its up axis, which is suspension bounce), measured after
    // each fixed step.
    float CurrentSpeed() const { return currentSpeed_; }
    // The speed along the car's forward axis in km/h: negative while it rolls backwards.
    float ForwardSpeed() const { return forwardSpeed_; }
    // The pedal as the last fixed step applied it, -1..1 (above 0 forward): what the engine's
    // sound pulls against.
    float Throttle() const { return throttle_; }
    // True while the car is part of the physics world (started, enabled, with its Rigidbody).
    bool IsDriving() const;
    // Whether wheel `index` (0..3) touched the ground in the last fixed step; false when not
    // driving or for another index.
    bool WheelOnGround(int index) const;
    // The world position of wheel `index`'s centre as of the last fixed step; the object's
    // position when not driving or for another index.
    engine::Vector3 WheelPosition(int index) const;
    // Degrees the front wheels point away from straight ahead, positive to the right.
    float SteerAngle() const { return steerAngle_; }

    // ----- Driving from code ------------------------------------------------------------------
    // Drives with these controls instead of the axes and the brake button until ClearDriveInput:
    // `steer` and `throttle` as the axes (-1..1, clamped), `brake` as the button.
    void SetDriveInput(float steer, float throttle, bool brake);
    void ClearDriveInput();
    bool HasDriveInput() const { return hasDriveInput_; }

    // The package's setting: the scheme the on-screen controls use (0 to 3). A value outside the
    // four schemes is refused with a warning and the setting stays (TrySetMobileController says
    // whether it was taken). Kept in the world's VehicleSettings for the run; the automation
    // names it VehicleController.mobileController. MobileControls draws the scheme in force.
    static void SetMobileController(engine::World& world, MobileController mode);
    static bool TrySetMobileController(engine::World& world, MobileController mode);
    static MobileController GetMobileController(const engine::World& world);

    // The on-screen controls' wishes, one set per world like the axes (there is one pair of
    // thumbs), read by every controller at each fixed step until changed or cleared.
    static void SetScreenControls(engine::World& world, const ScreenControls& controls);
    static void ClearScreenControls(engine::World& world) { SetScreenControls(world, {}); }
    static ScreenControls GetScreenControls(const engine::World& world);

    // Lifecycle.
    void OnEnable() override;
    void Start() override;
    void FixedUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    float currentSpeed_ = 0.0f;
    float forwardSpeed_ = 0.0f;
    float throttle_ = 0.0f;

private:
    friend class detail::ChassisVehicle;

    struct DriveInput {
        float steer = 0.0f;
        float throttle = 0.0f;
        bool brake = false;
    };

    // Builds the vehicle on the Rigidbody's body and joins the physics world; false while
    // either is missing. Safe to call every step.
    bool Attach();
    // Leaves the physics world; `keepVehicle` keeps the wheels for a later Attach on the
    // same body.
    void Detach(bool keepVehicle);
    bool AttachmentStillValid() const;
    void ApplyTuning();
    void ApplyControls(const DriveInput& input, float dt);
    // Called by the vehicle after each of its physics steps.
    void RecordSpeed();

    DriveInput driveInput_;
    bool hasDriveInput_ = false;
    bool started_ = false;
    float steerAngle_ = 0.0f;  // degrees, where the front wheels point now
    engine::Ref<engine::Rigidbody> rigidbody_;
    engine::PhysicsWorld* physicsWorld_ = nullptr;  // the world the vehicle is part of, or null
    std::unique_ptr<detail::WheelRaycaster> raycaster_;
    std::unique_ptr<detail::ChassisVehicle> vehicle_;
};

}  // namespace vehicle

#include "packages/vehicle/vehicle_controller.h"

#include <algorithm>
#include <cmath>

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <btBulletDynamicsCommon.h>
#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/core/services.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "packages/vehicle/vehicle_settings.h"
#include "packages/vehicle/wheel_raycaster.h"

namespace vehicle {

namespace {

constexpr float kMetresPerSecondToKmh = 3.6f;
constexpr float kGravity = 9.81f;
// Side grip acts this close to the centre of mass (1 = at the tyre): hard turns lean the car
// instead of rolling it over, as arcade cars do.
constexpr float kRollInfluence = 0.1f;
// Below this speed (km/h) pushing the other way backs the car up; above it, it brakes.
constexpr float kDirectionChangeSpeed = 1.0f;
// The engine's push fades over this last part of the speed limit, so the car settles at the
// limit instead of shuddering around it.
constexpr float kSpeedLimitFade = 0.1f;
constexpr float kPedalDeadZone = 0.01f;

constexpr bool IsFront(int wheel) {
    return wheel < 2;
}

// Of two inputs for the same axis, the one pushed further.
float Stronger(float a, float b) {
    return std::abs(b) > std::abs(a) ? b : a;
}

float MoveTowards(float current, float target, float maxDelta) {
    if (std::abs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

}  // namespace

// ----- The Bullet vehicle ------------------------------------------------------------------------

namespace detail {

// Bullet's ray-cast vehicle, which tells its controller after each physics step so that the
// speed it reports is the one the chassis has now.
class ChassisVehicle final : public btRaycastVehicle {
public:
    ChassisVehicle(const btVehicleTuning& tuning, btRigidBody& chassis, btVehicleRaycaster& ray,
                   VehicleController& owner)
        : btRaycastVehicle(tuning, &chassis, &ray), owner_(&owner) {}

    void updateAction(btCollisionWorld* world, btScalar step) override {
        btRaycastVehicle::updateAction(world, step);
        owner_->RecordSpeed();
    }

private:
    VehicleController* owner_;
};

}  // namespace detail

// ----- Lifecycle ---------------------------------------------------------------------------------

VehicleController::VehicleController() = default;

VehicleController::~VehicleController() {
    // OnDestroy has left the physics world in every normal path; this covers a controller torn
    // down some other way, without asking the (possibly dying) scene for its Rigidbody.
    if (physicsWorld_ && WorldServices().Find<engine::PhysicsWorld>() == physicsWorld_) {
        physicsWorld_->Dynamics().removeAction(vehicle_.get());
    }
}

void VehicleController::OnEnable() {
    // The first enable comes before Start; Start attaches then.
    if (started_) Attach();
}

void VehicleController::Start() {
    started_ = true;
    if (!Attach() && !GetComponent<engine::Rigidbody>()) {
        engine::Log::Warning(fmt::format(
            "VehicleController on '{}' needs a Rigidbody on the same object; the car will not "
            "drive until it has one",
            GetObject().Path()));
    }
}

void VehicleController::OnDisable() {
    Detach(/*keepVehicle=*/true);
}

void VehicleController::OnDestroy() {
    Detach(/*keepVehicle=*/false);
}

bool VehicleController::Attach() {
    if (physicsWorld_ && AttachmentStillValid()) return true;
    Detach(/*keepVehicle=*/true);

    // A Rigidbody added after Start is picked up here.
    if (!rigidbody_) rigidbody_ = GetComponent<engine::Rigidbody>();
    engine::Rigidbody* rigidbody = rigidbody_.Get();
    engine::PhysicsWorld* world = WorldServices().Find<engine::PhysicsWorld>();
    if (!rigidbody || !rigidbody->IsActiveAndEnabled() || !world) return false;
    btRigidBody* chassis = rigidbody->Body();
    if (!chassis) return false;

    // A new body (the Rigidbody rebuilt it, or this is the first attach) or a new physics world
    // needs new wheels.
    if (!vehicle_ || vehicle_->getRigidBody() != chassis ||
        raycaster_->World() != &world->Dynamics()) {
        vehicle_.reset();
        raycaster_ = std::make_unique<detail::WheelRaycaster>(world->Dynamics(), *chassis);
        const btRaycastVehicle::btVehicleTuning tuning;  // ApplyTuning sets every wheel's values
        vehicle_ = std::make_unique<detail::ChassisVehicle>(tuning, *chassis, *raycaster_, *this);
        vehicle_->setCoordinateSystem(0, 1, 2);  // the engine's axes: x right, y up, z forward
        // Wheels hang down the chassis's -y; the axle points to -x so that Bullet's rolling
        // direction (up × axle) is the chassis's +z.
        const btVector3 down(0, -1, 0), axle(-1, 0, 0);
        for (int i = 0; i < kWheelCount; ++i) {
            vehicle_->addWheel(btVector3(0, 0, 0), down, axle, suspensionRestLength, wheelRadius,
                               tuning, IsFront(i));
        }
        ApplyTuning();
        vehicle_->resetSuspension();
        steerAngle_ = 0.0f;
    }
    world->Dynamics().addAction(vehicle_.get());
    physicsWorld_ = world;
    return true;
}

void VehicleController::Detach(bool keepVehicle) {
    if (physicsWorld_) {
        // The world may have gone first (a scene torn down); then there is nothing to leave.
        if (WorldServices().Find<engine::PhysicsWorld>() == physicsWorld_) {
            physicsWorld_->Dynamics().removeAction(vehicle_.get());
        }
        physicsWorld_ = nullptr;
    }
    if (!keepVehicle) {
        vehicle_.reset();
        raycaster_.reset();
    }
}

bool VehicleController::AttachmentStillValid() const {
    engine::Rigidbody* rigidbody = rigidbody_.Get();
    return rigidbody && rigidbody->IsActiveAndEnabled() && vehicle_ &&
           rigidbody->Body() == vehicle_->getRigidBody() &&
           WorldServices().Find<engine::PhysicsWorld>() == physicsWorld_;
}

bool VehicleController::IsDriving() const {
    return physicsWorld_ && AttachmentStillValid();
}

// ----- Each fixed step ---------------------------------------------------------------------------

void VehicleController::FixedUpdate() {
    if (!AttachmentStillValid() && !Attach()) return;
    DriveInput input = driveInput_;
    if (!hasDriveInput_) {
        engine::Input& controls = Service<engine::Input>();
        const ScreenControls& screenControls = VehicleSettings::Read(GetWorld()).screenControls;
        input.steer = Stronger(controls.GetAxis("Horizontal"), screenControls.steer);
        input.throttle = Stronger(controls.GetAxis("Vertical"), screenControls.throttle);
        input.brake = controls.GetButton("Jump") || screenControls.brake;
    }
    ApplyTuning();
    ApplyControls(input, GetWorld().GetTime().DeltaTime());
}

void VehicleController::ApplyTuning() {
    const btScalar mass = vehicle_->getRigidBody()->getInvMass() > 0
                              ? 1 / vehicle_->getRigidBody()->getInvMass()
                              : btScalar(0);
    // Bullet's damper constants are per kilogram like its spring rate; 2·√k is critical.
    const float damper = damping * 2.0f * std::sqrt(std::max(suspensionStiffness, 0.0f));
    for (int i = 0; i < kWheelCount; ++i) {
        btWheelInfo& wheel = vehicle_->getWheelInfo(i);
        const float side = (i % 2 == 0) ? -0.5f : 0.5f;
        const float along = IsFront(i) ? 0.5f : -0.5f;
        wheel.m_chassisConnectionPointCS =
            btVector3(side * track, wheelMountHeight, along * wheelBase);
        wheel.m_wheelsRadius = wheelRadius;
        wheel.m_suspensionRestLength1 = suspensionRestLength;
        // The wheel may travel from the mount down to twice the rest length.
        wheel.m_maxSuspensionTravelCm = suspensionRestLength * 100.0f;
        wheel.m_suspensionStiffness = suspensionStiffness;
        wheel.m_wheelsDampingCompression = damper;
        wheel.m_wheelsDampingRelaxation = damper;
        wheel.m_frictionSlip = friction;
        wheel.m_rollInfluence = kRollInfluence;
        // Each spring can carry the whole car twice over: enough for landings, and a cap that
        // keeps a deep compression from launching it.
        wheel.m_maxSuspensionForce = static_cast<float>(mass) * kGravity * 2.0f;
    }
}

void VehicleController::ApplyControls(const DriveInput& input, float dt) {
    const float steer = std::clamp(input.steer, -1.0f, 1.0f);
    const float throttle = std::clamp(input.throttle, -1.0f, 1.0f);
    throttle_ = throttle;

    steerAngle_ = MoveTowards(steerAngle_, steer * maxSteerAngle, steerSpeed * dt);
    const btScalar steerRadians = glm::radians(steerAngle_);

    float engineForce = 0.0f;
    float brakeForce = 0.0f;
    const bool pushing = std::abs(throttle) > kPedalDeadZone;
    const bool againstMotion = (throttle > 0.0f && forwardSpeed_ < -kDirectionChangeSpeed) ||
                               (throttle < 0.0f && forwardSpeed_ > kDirectionChangeSpeed);
    if (input.brake) {
        brakeForce = maxBrakeForce;
    } else if (pushing && againstMotion) {
        brakeForce = maxBrakeForce * std::abs(throttle);
    } else if (pushing) {
        const float limit = throttle > 0.0f ? maxSpeed : maxReverseSpeed;
        const float fadeStart = limit * (1.0f - kSpeedLimitFade);
        const float speed = std::abs(forwardSpeed_);
        float fade = 1.0f;
        if (speed >= limit) {
            fade = 0.0f;
        } else if (speed > fadeStart && limit > fadeStart) {
            fade = (limit - speed) / (limit - fadeStart);
        }
        engineForce = throttle * maxEngineForce * fade;
    } else {
        brakeForce = coastBrakeForce;
    }

    // Bullet brakes a wheel only while its engine force is zero, and takes the brake as the
    // largest impulse per step.
    const int driven = allWheelDrive ? kWheelCount : 2;
    const btScalar brakeImpulse = brakeForce / kWheelCount * dt;
    for (int i = 0; i < kWheelCount; ++i) {
        const bool drives = allWheelDrive || !IsFront(i);
        vehicle_->applyEngineForce(drives ? engineForce / driven : 0.0f, i);
        vehicle_->setBrake(engineForce == 0.0f ? brakeImpulse : 0.0f, i);
        vehicle_->setSteeringValue(IsFront(i) ? steerRadians : 0.0f, i);
    }
}

void VehicleController::RecordSpeed() {
    const btRigidBody& chassis = *vehicle_->getRigidBody();
    // Travel is what the chassis does in its own plane. Along its up axis there is only the
    // suspension's bounce and, at the end of every step, the springs' push that cancels the
    // next step's gravity: a parked car would otherwise read g·dt (0.7 km/h) forever.
    const btVector3 up = chassis.getCenterOfMassTransform().getBasis().getColumn(1);
    const btVector3& velocity = chassis.getLinearVelocity();
    const btVector3 travel = velocity - up * velocity.dot(up);
    currentSpeed_ = travel.length() * kMetresPerSecondToKmh;
    forwardSpeed_ = travel.dot(vehicle_->getForwardVector()) * kMetresPerSecondToKmh;
}

// ----- Reading the car ---------------------------------------------------------------------------

bool VehicleController::WheelOnGround(int index) const {
    if (!IsDriving() || index < 0 || index >= kWheelCount) return false;
    return vehicle_->getWheelInfo(index).m_raycastInfo.m_isInContact;
}

engine::Vector3 VehicleController::WheelPosition(int index) const {
    if (!IsDriving() || index < 0 || index >= kWheelCount) return GetTransform().Position();
    const btVector3& p = vehicle_->getWheelTransformWS(index).getOrigin();
    return {p.x(), p.y(), p.z()};
}

// ----- Driving from code -------------------------------------------------------------------------

void VehicleController::SetDriveInput(float steer, float throttle, bool brake) {
    // A NaN from a bot's maths must not reach Bullet, where it would spread through the world.
    driveInput_.steer = std::isfinite(steer) ? steer : 0.0f;
    driveInput_.throttle = std::isfinite(throttle) ? throttle : 0.0f;
    driveInput_.brake = brake;
    hasDriveInput_ = true;
}

void VehicleController::ClearDriveInput() {
    driveInput_ = {};
    hasDriveInput_ = false;
}

// ----- The mobile control scheme -----------------------------------------------------------------

VehicleSettings& VehicleSettings::Of(engine::World& world) {
    return world.GetServices().FindOrEmplace<VehicleSettings>();
}

const VehicleSettings& VehicleSettings::Read(const engine::World& world) {
    static const VehicleSettings defaults;
    const VehicleSettings* settings = world.GetServices().Find<VehicleSettings>();
    return settings ? *settings : defaults;
}

bool VehicleController::TrySetMobileController(engine::World& world, MobileController mode) {
    const int value = static_cast<int>(mode);
    VehicleSettings& settings = VehicleSettings::Of(world);
    if (value < static_cast<int>(MobileController::TouchScreen) ||
        value > static_cast<int>(MobileController::Joystick)) {
        engine::Log::Warning(
            fmt::format("vehicle: mobile control scheme {} does not exist (0 to 3); keeping {}",
                        value, static_cast<int>(settings.mobileController)));
        return false;
    }
    settings.mobileController = mode;
    return true;
}

void VehicleController::SetMobileController(engine::World& world, MobileController mode) {
    TrySetMobileController(world, mode);
}

MobileController VehicleController::GetMobileController(const engine::World& world) {
    return VehicleSettings::Read(world).mobileController;
}

void VehicleController::SetScreenControls(engine::World& world, const ScreenControls& controls) {
    ScreenControls& kept = VehicleSettings::Of(world).screenControls;
    kept.steer = std::isfinite(controls.steer) ? controls.steer : 0.0f;
    kept.throttle = std::isfinite(controls.throttle) ? controls.throttle : 0.0f;
    kept.brake = controls.brake;
}

ScreenControls VehicleController::GetScreenControls(const engine::World& world) {
    return VehicleSettings::Read(world).screenControls;
}

HS_REGISTER_TYPE(VehicleController) {
    type.Field("wheelRadius", &VehicleController::wheelRadius);
    type.Field("suspensionRestLength", &VehicleController::suspensionRestLength);
    type.Field("wheelBase", &VehicleController::wheelBase);
    type.Field("track", &VehicleController::track);
    type.Field("wheelMountHeight", &VehicleController::wheelMountHeight);
    type.Field("suspensionStiffness", &VehicleController::suspensionStiffness);
    type.Field("damping", &VehicleController::damping);
    type.Field("friction", &VehicleController::friction);
    type.Field("maxEngineForce", &VehicleController::maxEngineForce);
    type.Field("allWheelDrive", &VehicleController::allWheelDrive);
    type.Field("maxBrakeForce", &VehicleController::maxBrakeForce);
    type.Field("coastBrakeForce", &VehicleController::coastBrakeForce);
    type.Field("maxSteerAngle", &VehicleController::maxSteerAngle);
    type.Field("steerSpeed", &VehicleController::steerSpeed);
    type.Field("maxSpeed", &VehicleController::maxSpeed);
    type.Field("maxReverseSpeed", &VehicleController::maxReverseSpeed);
    type.Method("ClearDriveInput", &VehicleController::ClearDriveInput);
    type.WorldValue("mobileController", &VehicleController::GetMobileController,
                    &VehicleController::TrySetMobileController);
}

}  // namespace vehicle

#pragma once
// The car's on-screen controls: the scheme VehicleController::GetMobileController names, drawn
// over the game and driving the car with the player's thumbs.
//
// Its parts are scene data: the prefab ui/mobile_controls (assets/prefabs/ui/mobile_controls.json)
// has the component on its root and lays the parts out, anchored to the bottom corners; put an
// instance of it under the in-play interface (hide that, and the controls go with it). In Awake
// the component finds its parts below its object by these names (a part that is missing is
// logged once and does nothing):
//
//   0 touch buttons   "TouchButtons" with "Left" and "Right"; the pedals
//   1 tilt            "Tilt" with its "Meter" and the meter's "Marker": the device's tilt (the
//                     axis "Tilt") steers; the pedals
//   2 steering wheel  "Wheel" with its "Rim" (the image held) and "Knob", which a finger turns
//                     round its hub (steering_wheel.h); the pedals
//   3 joystick        "Joystick" with its "Base" (the image held) and "Stick": across steers,
//                     up is the throttle, down brakes and then reverses; "Handbrake"
//   the pedals        "Pedals" with "Gas" (throttle +1) and "Brake" (-1: brakes, then reverses,
//                     as pulling back on the keyboard does)
//
// A part's backing (the skin's dark glass behind a part that the controls fade, so that it reads
// on snow) is a sibling drawn before it; the groups show and hide theirs with them, and a
// "HandbrakeBacking" beside the handbrake, if there is one, comes and goes with the handbrake.
//
// The knob rides the middle of the rim's band (the "ring" sprite's) and the marker stays inside
// its meter, whatever sizes the data gives them.
//
// The scheme is read every frame, so a change made in a menu shows at once.
//
// Fingers. A finger that touches down on a part of the scheme shown (the topmost graphic there,
// as HitTester finds it, so a dialog over the controls keeps them) belongs to that part until it
// lifts, and is claimed (Input::ClaimTouch): the camera's gestures and the interface's buttons
// leave it alone. Several parts work at once: gas with one thumb, steering with the other; the
// wheel and the stick follow one finger each, and a second finger on them does nothing. A
// finger on a button slides to its neighbour (Left to Right, Gas to Brake) as on a gamepad, and
// off it lets go. Without fingers, mouse button 0 works the parts the same way.
//
// It is one of the interface's screen controls (engine::Interface::AddScreenControl): every frame,
// in the Interface phase and before the interface's pointer looks, it takes the fingers that touch
// down on its parts, follows the ones it holds and hands VehicleController::SetScreenControls
// what the parts ask for, which the car joins with the keyboard's and the game controller's
// axes. It hit-tests on the interface's frame layout, and only in frames where a finger or the
// mouse button is down. While the interface's overlay holds something (an ad) it lets go of every
// part, and so it does when disabled.

#include <array>
#include <cstddef>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/input/input.h"
#include "engine/ui_render/interface.h"
#include "engine/ui_render/ui_layout.h"
#include "packages/vehicle/steering_wheel.h"
#include "packages/vehicle/vehicle_controller.h"

namespace engine {
class Image;
class RectTransform;
}  // namespace engine

namespace vehicle {

class MobileControls : public engine::Component, public engine::Interface::ScreenControl {
public:
    // ----- Editor fields ----------------------------------------------------------------------
    float opacity = 0.35f;            // of a part at rest
    float pressedOpacity = 0.7f;      // of a part a finger holds
    float wheelMaxTurn = 120.0f;      // degrees from straight to each stop of the wheel
    float wheelReturnSpeed = 360.0f;  // degrees per second back to straight once let go
    float stickDeadZone = 0.15f;      // of the stick's reach, reading as centred

    // What the controls asked of the car this frame.
    const ScreenControls& Controls() const { return controls_; }
    // The part or group with this name ("Gas", "Wheel", "Stick", ...), or null.
    engine::SceneObject* Part(std::string_view name) const;
    // The scheme shown.
    MobileController Scheme() const { return shown_; }

    // Lifecycle.
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void HandleFingers(engine::Interface& interface, bool overlayHolds) override;

private:
    enum class PartId { Left, Right, Gas, Brake, Handbrake, Wheel, Stick, Count };
    static constexpr std::size_t Index(PartId id) { return static_cast<std::size_t>(id); }
    static constexpr int kPartCount = static_cast<int>(PartId::Count);
    static constexpr int kMousePointer = -2;

    // A finger (or the mouse) holding a part.
    struct Grip {
        bool used = false;
        int pointer = 0;  // finger id, or kMousePointer
        PartId part = PartId::Left;
        engine::Vector2 position{0.0f};  // pixels, where it is this frame
    };
    // Where a pointer is this frame.
    struct Pointer {
        int id = 0;
        engine::Vector2 position{0.0f};
        bool began = false;
        bool down = false;  // still on the screen after this frame
    };

    // Finds the parts below the component's object by their names.
    void Bind();
    void ShowScheme(MobileController scheme);
    void ReleaseAll();
    int GatherPointers(const engine::Input& input);
    void FollowGrips(int pointerCount);
    void TakeNewPointers(engine::Input& input, int pointerCount);
    bool PartOf(const engine::SceneObject* object, PartId& part) const;
    bool PartShown(PartId part) const;
    // The part's element in this frame's layout; null in frames without one.
    const engine::UiLayout::Element* ElementOf(PartId part) const;
    bool Contains(PartId part, engine::Vector2 point) const;
    engine::Vector2 CentreOf(PartId part) const;
    // Holds whichever of the two parts lies under the point, if either.
    void HoldUnder(engine::Vector2 point, PartId first, PartId second);
    void Work(float deltaSeconds);
    void Draw();

    MobileController shown_ = MobileController::TouchScreen;
    bool bound_ = false;
    float knobRadius_ = 0.0f;  // units from the wheel's hub to the knob
    float tiltTravel_ = 0.0f;  // units the tilt marker moves each way from the middle
    std::array<engine::Ref<engine::SceneObject>, kPartCount> parts_;
    std::array<engine::Ref<engine::Image>, kPartCount> images_;
    std::array<bool, kPartCount> held_{};
    // The groups each scheme shows.
    engine::Ref<engine::SceneObject> touchButtons_, tilt_, pedals_;  // the groups of parts
    engine::Ref<engine::SceneObject> handbrakeBacking_;
    engine::Ref<engine::RectTransform> knob_, stick_, tiltMarker_;

    std::array<Grip, engine::Input::kMaxTouches + 1> grips_{};
    std::array<Pointer, engine::Input::kMaxTouches + 1> pointers_{};
    engine::Interface* interface_ = nullptr;    // the one it is registered with
    bool overlay_ = false;                      // this frame, the interface's overlay holds
    const engine::UiLayout* layout_ = nullptr;  // this frame's, while it handles the fingers
    SteeringWheel wheel_;
    engine::Vector2 stickOffset_{0.0f};  // -1..1 each way, within the unit circle
    engine::Vector2 stickPixels_{0.0f};  // the stick's offset from the base's centre, pixels
    ScreenControls controls_;
};

}  // namespace vehicle

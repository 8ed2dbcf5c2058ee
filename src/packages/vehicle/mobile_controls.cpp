/*
 * Turns fingers, or the mouse, on the car's on-screen parts into one set of steering, throttle and
 * brake requests per frame. Bind resolves the parts once; after that HandleFingers runs a fixed
 * sequence: switch scheme if needed, gather pointers, update the grips already held, take new
 * ones, work out the controls, draw, and publish. The grips, the wheel's turn and the stick's
 * offset last from frame to frame, while held_ and controls_ are rebuilt by Work. The layout
 * pointer is set only inside HandleFingers, so the geometry helpers treat null as having no
 * element this frame.
 */
#include "packages/vehicle/mobile_controls.h"

// Sections: the parts (finding them, showing a scheme) · each frame (pointers, grips, what the
// parts ask for, their looks) · registration.

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>
#include <glm/glm.hpp>

#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/core/scene_object.h"
#include "engine/core/services.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui_render/hit_tester.h"

namespace vehicle {
namespace {

using engine::Color;
using engine::SceneObject;
using engine::Vector2;

constexpr std::string_view kTiltAxis = "Tilt";

// The ring sprite's band spans 0.84 to 1 of its radius; the knob rides the band's middle.
constexpr float kRimMiddle = 0.92f;
// Within this fraction of the rim's radius the finger's angle is not followed.
constexpr float kHubFraction = 0.2f;

// A part's element: the object a finger presses, and the Image that shows whether it is held.
struct PartPaths {
    const char* part;
    const char* image;  // relative to the controls, like `part`
};

}  // namespace

// ----- The parts ---------------------------------------------------------------------------------

void MobileControls::Awake() {
    // Scripts and tests steer the tilt scheme through the axis; windowed runs feed it from the
    // accelerometer (or the mouse) and find it defined.
    engine::Input& input = Service<engine::Input>();
    // An axis that already exists is kept with whatever bindings it has; the one defined here gets
    // empty ones.
    if (!input.HasAxis(kTiltAxis)) input.DefineAxis(std::string(kTiltAxis), {}, {});
    Bind();
}

// Runs its body once. The refs, the knob radius and the tilt travel are therefore fixed at the
// first call, and a later change of the parts' sizes does not reach them.
void MobileControls::Bind() {
    if (bound_) return;
    bound_ = true;
    engine::Transform& root = GetTransform();
    const auto find = [&](const char* path) -> SceneObject* {
        engine::Transform* found = root.Find(path);
        if (!found) {
            engine::Log::Warning(fmt::format(
                "MobileControls on \"{}\": there is no \"{}\" below it; that part does nothing",
                GetObject().Path(), path));
        }
        return found ? &found->Object() : nullptr;
    };
    // The rows must stay in the order of PartId, because the row number is cast to and from it in
    // PartOf, Work and Draw. The last row is PartId::Stick: its part is the whole "Joystick"
    // object, not the child named "Stick", which is the moving picture held in stick_.
    static constexpr PartPaths kParts[kPartCount] = {
        {"TouchButtons/Left", "TouchButtons/Left"},
        {"TouchButtons/Right", "TouchButtons/Right"},
        {"Pedals/Gas", "Pedals/Gas"},
        {"Pedals/Brake", "Pedals/Brake"},
        {"Handbrake", "Handbrake"},
        {"Wheel", "Wheel/Rim"},
        {"Joystick", "Joystick/Base"},
    };
    for (int i = 0; i < kPartCount; ++i) {
        SceneObject* part = find(kParts[i].part);
        parts_[i] = part;
        // Most parts draw themselves; the wheel and the stick are drawn by a child. A part that
        // is missing has been reported once, with its picture.
        SceneObject* imageObject = std::string_view(kParts[i].image) == kParts[i].part
                                       ? part
                                       : (part ? find(kParts[i].image) : nullptr);
        // Stays null for a missing part or one without an Image; Draw skips it, and a part that
        // exists still takes fingers.
        images_[i] = imageObject ? imageObject->GetComponent<engine::Image>() : nullptr;
    }
    touchButtons_ = find("TouchButtons");
    tilt_ = find("Tilt");
    pedals_ = find("Pedals");
    // Optional: the handbrake stands alone under the root, and so does its backing.
    if (engine::Transform* backing = root.Find("HandbrakeBacking")) {
        // Looked up with root.Find instead of the find helper, so its absence logs nothing.
        handbrakeBacking_ = &backing->Object();
    }
    const auto rect = [&](const char* path) -> engine::RectTransform* {
        SceneObject* object = find(path);
        return object ? object->GetComponent<engine::RectTransform>() : nullptr;
    };
    knob_ = rect("Wheel/Knob");
    stick_ = rect("Joystick/Stick");
    tiltMarker_ = rect("Tilt/Meter/Marker");
    // How far the knob and the tilt marker move follow from how the parts are drawn: the knob
    // rides the middle of the rim's band, the marker stays inside its meter.
    if (engine::RectTransform* wheel =
            parts_[Index(PartId::Wheel)]
                ? parts_[Index(PartId::Wheel)]->GetComponent<engine::RectTransform>()
                : nullptr) {
        // Half the width is the rim's radius: a wheel 200 units wide gives 100 * 0.92 = 92 units
        // from hub to knob.
        knobRadius_ = wheel->sizeDelta.x * 0.5f * kRimMiddle;
    }
    if (engine::RectTransform* marker = tiltMarker_.Get()) {
        const engine::Transform* meter = marker->GetTransform().Parent();
        const auto* meterRect =
            meter ? meter->Object().GetComponent<engine::RectTransform>() : nullptr;
        // Half of what the meter has to spare beside the marker: a meter of 200 and a marker of 20
        // give 90, so at full tilt a centred marker's edge, at 90 + 10, just meets the meter's.
        if (meterRect) tiltTravel_ = (meterRect->sizeDelta.x - marker->sizeDelta.x) * 0.5f;
    }
}

// The scheme is shown before registering, so the right groups are up even when no interface is
// found. The interface is remembered because OnDisable must unregister from the same one.
void MobileControls::OnEnable() {
    ShowScheme(VehicleController::GetMobileController(GetWorld()));
    interface_ = WorldServices().Find<engine::Interface>();
    if (interface_) {
        interface_->AddScreenControl(*this);
    } else {
        engine::Log::Warning(fmt::format(
            "MobileControls on \"{}\": this world has no interface; the controls do nothing",
            GetObject().Path()));
    }
}

// Unregisters first, then lets go of everything before drawing, so the parts are left at their
// resting opacity with the wheel straight. Clearing the world's controls keeps the last frame's
// request from outliving the component.
void MobileControls::OnDisable() {
    if (interface_) interface_->RemoveScreenControl(*this);
    interface_ = nullptr;
    ReleaseAll();
    Draw();
    controls_ = {};
    VehicleController::ClearScreenControls(GetWorld());
}

// Every grip is dropped with the old scheme. A finger still down does not carry over:
// TakeNewPointers accepts a pointer only in the frame it touches down, so the player has to lift
// and press again.
void MobileControls::ShowScheme(MobileController scheme) {
    shown_ = scheme;
    ReleaseAll();
    const auto show = [](const engine::Ref<SceneObject>& group, bool on) {
        if (SceneObject* object = group.Get(); object && object->ActiveSelf() != on) {
            object->SetActive(on);
        }
    };
    show(touchButtons_, scheme == MobileController::TouchScreen);
    show(tilt_, scheme == MobileController::Gyro);
    show(parts_[Index(PartId::Wheel)], scheme == MobileController::SteeringWheel);
    show(parts_[Index(PartId::Stick)], scheme == MobileController::Joystick);
    // The joystick needs no pedals, as its vertical direction is the throttle; it gets the
    // handbrake instead. These conditions have to agree with PartShown, which decides whether a
    // finger may take a part.
    show(pedals_, scheme != MobileController::Joystick);
    show(parts_[Index(PartId::Handbrake)], scheme == MobileController::Joystick);
    show(handbrakeBacking_, scheme == MobileController::Joystick);
    Draw();
}

// Puts the wheel straight at once, unlike a finger lifting, after which it turns back over several
// frames. controls_ is left alone here; Work or OnDisable replaces it.
void MobileControls::ReleaseAll() {
    for (Grip& grip : grips_)
        grip.used = false;
    held_.fill(false);
    wheel_.Reset();
    stickOffset_ = stickPixels_ = Vector2(0.0f);
}

// The last entry of the open list is visited next, so children are pushed in reverse to come out
// in their own order. With duplicate names the first one in that order wins, and the component's
// own object is not considered.
SceneObject* MobileControls::Part(std::string_view name) const {
    // Depth first through the controls; lookups by name are for tests and scripts.
    std::vector<const engine::Transform*> open(GetTransform().Children().rbegin(),
                                               GetTransform().Children().rend());
    while (!open.empty()) {
        const engine::Transform* at = open.back();
        open.pop_back();
        if (at->Object().Name() == name) return &at->Object();
        open.insert(open.end(), at->Children().rbegin(), at->Children().rend());
    }
    return nullptr;
}

bool MobileControls::PartShown(PartId part) const {
    switch (part) {
        case PartId::Left:
        case PartId::Right:
            return shown_ == MobileController::TouchScreen;
        case PartId::Gas:
        case PartId::Brake:
            return shown_ != MobileController::Joystick;
        case PartId::Handbrake:
        case PartId::Stick:
            return shown_ == MobileController::Joystick;
        case PartId::Wheel:
            return shown_ == MobileController::SteeringWheel;
        case PartId::Count:
            break;
    }
    return false;
}

// Climbs from the graphic that was hit to the nearest ancestor that is a part, so a press on "Rim"
// or "Knob" counts as the wheel. The output is written only when the result is true.
bool MobileControls::PartOf(const SceneObject* object, PartId& part) const {
    for (; object != nullptr;
         object = object->transform.Parent() ? &object->transform.Parent()->Object() : nullptr) {
        // Reaching the controls' own object means the hit lay on none of the parts, a backing for
        // instance.
        if (object == &GetObject()) return false;
        for (int i = 0; i < kPartCount; ++i) {
            if (parts_[i].Id() == object->Id()) {
                part = static_cast<PartId>(i);
                return true;
            }
        }
    }
    return false;
}

// ----- Each frame --------------------------------------------------------------------------------

void MobileControls::HandleFingers(engine::Interface& interface, bool overlayHolds) {
    // Settled before any pointer is looked at, so a finger landing in the frame of a switch is
    // matched against the new scheme.
    const MobileController scheme = VehicleController::GetMobileController(GetWorld());
    if (scheme != shown_) ShowScheme(scheme);

    engine::Input& input = interface.GetInput();
    // Under an overlay there are no fingers for the controls: every part lets go.
    overlay_ = overlayHolds;
    // A count of 0 is enough to let go: FollowGrips then finds no pointer for any grip and frees
    // them all, and Work reads the parts as not held.
    const int pointerCount = overlayHolds ? 0 : GatherPointers(input);
    layout_ = pointerCount > 0 ? &interface.Layout() : nullptr;
    // Must come before TakeNewPointers. A finger lifted and put down again under the same id would
    // otherwise still own its old grip, and the new touch would be turned away as already taken.
    FollowGrips(pointerCount);
    TakeNewPointers(input, pointerCount);
    // Unscaled time lets the wheel turn back to straight even while the game's clock is slowed or
    // stopped.
    Work(GetWorld().GetTime().UnscaledDeltaTime());
    Draw();
    // Draw also runs from ShowScheme and OnDisable, outside this call, and must not find an
    // earlier frame's layout there.
    layout_ = nullptr;
    VehicleController::SetScreenControls(GetWorld(), controls_);
}

// Fills pointers_ from the front and returns how many entries count; those beyond are left over
// from earlier frames. Touches beyond the array's size are dropped.
int MobileControls::GatherPointers(const engine::Input& input) {
    int count = 0;
    const int touches = input.TouchCount();
    if (touches > 0) {
        // Fingers win over the mouse: phones report the first finger as a mouse as well.
        for (int i = 0; i < touches && count < static_cast<int>(pointers_.size()); ++i) {
            const engine::Touch touch = input.GetTouch(i);
            pointers_[count++] = {
                .id = touch.fingerId,
                .position = touch.position,
                .began = touch.phase == engine::TouchPhase::Began,
                .down = touch.phase != engine::TouchPhase::Ended &&
                        touch.phase != engine::TouchPhase::Canceled,
            };
        }
    } else if (input.GetMouseButton(0) || input.GetMouseButtonUp(0)) {
        // The frame of the release is included with down false. A click pressed and released
        // within one frame has both began and a release, so TakeNewPointers still takes it and the
        // part is held for that one frame.
        pointers_[count++] = {
            .id = kMousePointer,
            .position = input.MousePosition(),
            .began = input.GetMouseButtonDown(0),
            .down = input.GetMouseButton(0),
        };
    }
    return count;
}

void MobileControls::FollowGrips(int pointerCount) {
    for (Grip& grip : grips_) {
        if (!grip.used) continue;
        const Pointer* found = nullptr;
        for (int i = 0; i < pointerCount; ++i) {
            // A finger that touched down this frame is a new one, even with an old finger's id.
            if (pointers_[i].id == grip.pointer && !pointers_[i].began) {
                found = &pointers_[i];
                break;
            }
        }
        // Covers both a pointer that vanished without a final report and one reported as ended.
        // The freed slot can be used again in this same frame.
        if (found == nullptr || !found->down) {
            grip.used = false;
            continue;
        }
        // The grip keeps its part even when the finger has moved off it; Work decides from the
        // position what that means.
        grip.position = found->position;
    }
}

// Needs layout_ set, which HandleFingers ensures whenever pointerCount is above 0. A finger that
// came down elsewhere and slides onto a part is not taken.
void MobileControls::TakeNewPointers(engine::Input& input, int pointerCount) {
    for (int i = 0; i < pointerCount; ++i) {
        const Pointer& pointer = pointers_[i];
        if (!pointer.began) continue;
        const engine::UiHit hit = engine::HitTester::Test(*layout_, pointer.position);
        PartId part{};
        // The order matters: PartOf fills in the part that PartShown then checks.
        if (hit.element == nullptr || !PartOf(hit.element->object, part) || !PartShown(part)) {
            continue;
        }
        // The wheel and the stick follow one finger; a second one on them does nothing.
        const bool single = part == PartId::Wheel || part == PartId::Stick;
        // Looks for a reason to refuse: this pointer already holds something, or the part follows
        // one finger and has it. Buttons may be held by several fingers at once.
        const auto taken = std::find_if(grips_.begin(), grips_.end(), [&](const Grip& g) {
            return g.used && (g.pointer == pointer.id || (single && g.part == part));
        });
        const auto slot =
            std::find_if(grips_.begin(), grips_.end(), [](const Grip& g) { return !g.used; });
        if (taken != grips_.end() || slot == grips_.end()) continue;
        *slot = {.used = true, .pointer = pointer.id, .part = part, .position = pointer.position};
        // The mouse has no touch to claim.
        if (pointer.id != kMousePointer) input.ClaimTouch(pointer.id);
        if (part == PartId::Wheel) {
            if (const engine::UiLayout::Element* rim = ElementOf(PartId::Wheel)) {
                // Set before Grab, which already compares the offset with it. A wheel 300 pixels
                // wide on screen gets a hub of 150 * 0.2 = 30 pixels.
                wheel_.hubRadius = rim->screen.Width() * 0.5f * kHubFraction;
            }
            wheel_.Grab(pointer.position - CentreOf(PartId::Wheel));
        }
    }
}

const engine::UiLayout::Element* MobileControls::ElementOf(PartId part) const {
    if (!layout_) return nullptr;
    const SceneObject* object = parts_[static_cast<int>(part)].Get();
    return object ? layout_->Find(*object) : nullptr;
}

// The point must be inside the visible clip as well as the rectangle, so a portion of a part that
// is cut off does not respond.
bool MobileControls::Contains(PartId part, Vector2 point) const {
    const engine::UiLayout::Element* e = ElementOf(part);
    return e != nullptr && e->clip.Contains(point) && e->screen.Contains(point);
}

Vector2 MobileControls::CentreOf(PartId part) const {
    const engine::UiLayout::Element* e = ElementOf(part);
    return e ? e->screen.Center() : Vector2(0.0f);
}

// The first part wins where the two overlap. It only sets flags, never clears them, so several
// fingers add up; a finger that started on Left and slid to Right holds Right although its grip
// still says Left.
void MobileControls::HoldUnder(Vector2 point, PartId first, PartId second) {
    for (PartId part : {first, second}) {
        if (Contains(part, point)) {
            held_[static_cast<int>(part)] = true;
            return;
        }
    }
}

// Works from the grips' positions, so FollowGrips and TakeNewPointers must have run first. It
// fills held_ for Draw, updates the wheel and the stick, and ends with controls_ for the scheme
// shown.
void MobileControls::Work(float deltaSeconds) {
    held_.fill(false);
    bool wheelHeld = false;
    bool stickHeld = false;
    for (const Grip& grip : grips_) {
        if (!grip.used) continue;
        switch (grip.part) {
            // A finger slides between the two arrows and between the two pedals, and off
            // them lets go.
            case PartId::Left:
            case PartId::Right:
                HoldUnder(grip.position, PartId::Left, PartId::Right);
                break;
            case PartId::Gas:
            case PartId::Brake:
                HoldUnder(grip.position, PartId::Gas, PartId::Brake);
                break;
            case PartId::Handbrake:
                HoldUnder(grip.position, PartId::Handbrake, PartId::Handbrake);
                break;
            case PartId::Wheel:
                wheelHeld = true;
                wheel_.Drag(grip.position - CentreOf(PartId::Wheel));
                break;
            case PartId::Stick: {
                stickHeld = true;
                const engine::UiLayout::Element* base = ElementOf(PartId::Stick);
                // The stick can travel half the base's width on screen. Without an element the
                // reach is 0, and the branches below then centre the stick instead of dividing by
                // zero.
                const float reach = base ? base->screen.Width() * 0.5f : 0.0f;
                Vector2 offset = grip.position - CentreOf(PartId::Stick);
                const float length = glm::length(offset);
                if (reach <= 0.0f) {
                    offset = Vector2(0.0f);
                } else if (length > reach) {
                    // Shortens the offset to the edge and keeps its direction: with a reach of
                    // 100, (300, 400) has length 500 and becomes (60, 80), which reads as (0.6,
                    // 0.8).
                    offset *= reach / length;
                }
                stickPixels_ = offset;
                stickOffset_ = reach > 0.0f ? offset / reach : Vector2(0.0f);
                break;
            }
            case PartId::Count:
                break;
        }
    }
    held_[static_cast<int>(PartId::Wheel)] = wheelHeld;
    held_[static_cast<int>(PartId::Stick)] = stickHeld;
    // Called in every frame without a finger on the wheel; SteeringWheel::Update turns back only
    // once it is released.
    if (!wheelHeld) wheel_.Release();
    if (!stickHeld) stickOffset_ = stickPixels_ = Vector2(0.0f);
    // Copied each frame so that edits to the fields take effect while running, and ahead of
    // Update, which uses the return speed. At 360 degrees per second a frame of 1/60 s turns back
    // 6 degrees.
    wheel_.maxTurn = wheelMaxTurn;
    wheel_.returnSpeed = wheelReturnSpeed;
    wheel_.Update(deltaSeconds);

    const auto held = [&](PartId part) { return held_[static_cast<int>(part)] ? 1.0f : 0.0f; };
    // Gas and brake together cancel to 0, as do both arrows in the steering below.
    const float pedals = held(PartId::Gas) - held(PartId::Brake);
    // Starts from defaults because each scheme sets only some fields; a handbrake from an earlier
    // frame would otherwise stay on.
    controls_ = {};
    switch (shown_) {
        case MobileController::TouchScreen:
            controls_.steer = held(PartId::Right) - held(PartId::Left);
            controls_.throttle = pedals;
            break;
        case MobileController::Gyro:
            // The device's tilt is one of the inputs an overlay takes.
            controls_.steer =
                overlay_ ? 0.0f
                         : std::clamp(Service<engine::Input>().GetAxis(kTiltAxis), -1.0f, 1.0f);
            controls_.throttle = pedals;
            break;
        case MobileController::SteeringWheel:
            controls_.steer = wheel_.Steer();
            controls_.throttle = pedals;
            break;
        case MobileController::Joystick: {
            // A radial dead zone, and the rest of the reach rescaled to 0..1.
            const float length = glm::length(stickOffset_);
            // The upper limit keeps 1 - dead at 0.05 or more, so the division below cannot be by
            // zero.
            const float dead = std::clamp(stickDeadZone, 0.0f, 0.95f);
            if (length > dead) {
                // Passing the test above means length is over 0. With a dead zone of 0.15, an
                // offset of (0.575, 0) gives 0.425 / 0.85 = 0.5 of steering, and a full push still
                // gives 1; the response starts from 0 at the zone's edge without a jump.
                const Vector2 stick = stickOffset_ * ((length - dead) / (1.0f - dead) / length);
                controls_.steer = stick.x;
                controls_.throttle = stick.y;
            }
            // Outside the dead zone test, so the handbrake works with the stick centred.
            controls_.brake = held_[static_cast<int>(PartId::Handbrake)];
            break;
        }
    }
}

// Reads held_, the wheel, the stick and controls_, and so runs after Work in a frame.
void MobileControls::Draw() {
    for (int i = 0; i < kPartCount; ++i) {
        engine::Image* image = images_[i].Get();
        if (image == nullptr) continue;
        const float alpha = held_[i] ? pressedOpacity : opacity;
        // The joystick's base stays fainter than the stick on it.
        image->color.a =
            std::clamp(i == static_cast<int>(PartId::Stick) ? alpha * 0.6f : alpha, 0.0f, 1.0f);
    }
    const auto moveTo = [](const engine::Ref<engine::RectTransform>& ref, Vector2 position) {
        engine::RectTransform* rect = ref.Get();
        if (rect && rect->AnchoredPosition() != position) rect->SetAnchoredPosition(position);
    };
    const float turn = glm::radians(wheel_.Turn());
    // The turn is measured clockwise from the top, hence sine for x and cosine for y: 0 degrees
    // puts the knob at (0, radius) and 90 degrees at (radius, 0).
    moveTo(knob_, knobRadius_ * Vector2(std::sin(turn), std::cos(turn)));
    Vector2 stickUnits(0.0f);
    if (engine::RectTransform* stick = stick_.Get(); stick && layout_) {
        if (const engine::UiLayout::Element* e = layout_->Find(stick->GetObject())) {
            // Positions are set in the parent's units while the finger is measured in pixels: 60
            // pixels at a scale of 2 are 30 units. In frames without a layout no finger is held,
            // and the stick goes to the centre.
            stickUnits = stickPixels_ / e->parentScale;
        }
    }
    moveTo(stick_, stickUnits);
    const float tilt = shown_ == MobileController::Gyro ? controls_.steer : 0.0f;
    // The steering value scales the travel: -0.5 with a travel of 90 puts the marker at -45. Under
    // the other schemes it rests in the middle.
    moveTo(tiltMarker_, {tilt * tiltTravel_, 0.0f});
}

// ----- Registration ------------------------------------------------------------------------------

HS_REGISTER_TYPE(MobileControls) {
    // No ranges are given here. Draw clamps the final alpha and Work limits the dead zone, while
    // the two wheel values go to SteeringWheel as they are.
    type.Field("opacity", &MobileControls::opacity)
        .Field("pressedOpacity", &MobileControls::pressedOpacity)
        .Field("wheelMaxTurn", &MobileControls::wheelMaxTurn)
        .Field("wheelReturnSpeed", &MobileControls::wheelReturnSpeed)
        .Field("stickDeadZone", &MobileControls::stickDeadZone);
}

}  // namespace vehicle

#include "packages/vehicle/mobile_controls.h"

// Sections: the parts (building, showing a scheme) · each frame (pointers, grips, what the
// parts ask for, their looks) · registration.

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <glm/glm.hpp>

#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui_render/hit_tester.h"
#include "engine/ui_render/ui_painter.h"

namespace vehicle {
namespace {

using engine::Color;
using engine::SceneObject;
using engine::Vector2;

constexpr std::string_view kTiltAxis = "Tilt";
constexpr const char* kLeftArrow = "\xE2\x97\x80";   // U+25C0
constexpr const char* kRightArrow = "\xE2\x96\xB6";  // U+25B6

constexpr Vector2 kBottomLeft{0.0f, 0.0f};
constexpr Vector2 kBottomRight{1.0f, 0.0f};
constexpr Vector2 kMiddle{0.5f, 0.5f};

constexpr Color kPlain{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Color kGasColour{0.35f, 0.9f, 0.45f, 1.0f};
constexpr Color kBrakeColour{0.95f, 0.35f, 0.3f, 1.0f};
constexpr Color kKnobColour{1.0f, 0.85f, 0.2f, 1.0f};

// The ring sprite's band spans 0.84 to 1 of its radius; the knob rides the band's middle.
constexpr float kRimMiddle = 0.92f;
// Within this fraction of the rim's radius the finger's angle is not followed.
constexpr float kHubFraction = 0.2f;
// The wheel is 400 units across; the knob rides this far from its hub.
constexpr float kWheelSize = 400.0f;
constexpr float kKnobRadius = kWheelSize * 0.5f * kRimMiddle;
// The tilt meter is 440 units long; its marker reaches this far each way from the middle.
constexpr float kMeterLength = 440.0f;
constexpr float kTiltTravel = 205.0f;

// Makes the controls' objects unplaced, so that each wakes with its fields set, and remembers
// them for placing together.
class PartBuilder {
public:
    explicit PartBuilder(SceneObject& root) : root_(root) {}

    // A child of `parent` anchored at `anchor` of the parent's rect, centred at `position` from
    // there, `size` large (parent units).
    SceneObject& Make(const std::string& name, SceneObject& parent, Vector2 anchor,
                      Vector2 position, Vector2 size) {
        SceneObject& object = root_.GetWorld().CreateObject(name, root_.SceneId(),
                                                            &parent.transform, /*place=*/false);
        object.SetLayer(root_.Layer());
        auto& rect = object.AddComponent<engine::RectTransform>();
        rect.anchorMin = rect.anchorMax = anchor;
        rect.anchoredPosition = position;
        rect.sizeDelta = size;
        made_.push_back(&object);
        return object;
    }
    // A child covering all of its parent.
    SceneObject& Cover(const std::string& name, SceneObject& parent) {
        SceneObject& object = Make(name, parent, kBottomLeft, {0.0f, 0.0f}, {0.0f, 0.0f});
        auto* rect = object.GetComponent<engine::RectTransform>();
        rect->anchorMax = {1.0f, 1.0f};
        rect->pivot = {0.0f, 0.0f};
        return object;
    }
    static engine::Image& Paint(SceneObject& object, Color color, std::string_view sprite = {},
                                bool takesTaps = true) {
        auto& image = object.AddComponent<engine::Image>();
        image.color = color;
        image.sprite = std::string(sprite);
        image.raycastTarget = takesTaps;
        return image;
    }
    void Label(SceneObject& parent, const char* text, int size) {
        auto& label = Cover("Label", parent).AddComponent<engine::Text>();
        label.SetText(std::string(text));
        label.fontSize = size;
    }

    void PlaceAll() { root_.GetWorld().Place(made_); }

private:
    SceneObject& root_;
    std::vector<SceneObject*> made_;
};

Color WithAlpha(Color color, float alpha) {
    color.a = std::clamp(alpha, 0.0f, 1.0f);
    return color;
}

}  // namespace

// ----- The parts ---------------------------------------------------------------------------------

void MobileControls::Awake() {
    // Scripts and tests steer the tilt scheme through the axis; windowed runs feed it from the
    // accelerometer (or the mouse) and find it defined.
    engine::Input& input = Service<engine::Input>();
    if (!input.HasAxis(kTiltAxis)) input.DefineAxis(std::string(kTiltAxis), {}, {});
    Build();
}

void MobileControls::Build() {
    if (built_) return;
    built_ = true;
    SceneObject& root = GetObject();
    PartBuilder b(root);
    const auto part = [&](PartId id, SceneObject& object, engine::Image& image) {
        parts_[static_cast<int>(id)] = &object;
        images_[static_cast<int>(id)] = &image;
    };

    SceneObject& buttons = b.Cover("TouchButtons", root);
    touchButtons_ = &buttons;
    SceneObject& left = b.Make("Left", buttons, kBottomLeft, {170, 170}, {220, 220});
    part(PartId::Left, left, PartBuilder::Paint(left, kPlain));
    b.Label(left, kLeftArrow, 90);
    SceneObject& right = b.Make("Right", buttons, kBottomLeft, {430, 170}, {220, 220});
    part(PartId::Right, right, PartBuilder::Paint(right, kPlain));
    b.Label(right, kRightArrow, 90);

    SceneObject& tilt = b.Cover("Tilt", root);
    tilt_ = &tilt;
    SceneObject& meter = b.Make("Meter", tilt, kBottomLeft, {300, 110}, {kMeterLength, 60});
    PartBuilder::Paint(meter, WithAlpha(kPlain, 0.3f), {}, /*takesTaps=*/false);
    SceneObject& marker = b.Make("Marker", meter, kMiddle, {0, 0}, {30, 100});
    PartBuilder::Paint(marker, kKnobColour, {}, /*takesTaps=*/false);
    tiltMarker_ = marker.GetComponent<engine::RectTransform>();
    SceneObject& tiltLabel = b.Make("Caption", tilt, kBottomLeft, {300, 190}, {440, 60});
    tiltLabel.AddComponent<engine::Text>().SetText(std::string("TILT TO STEER"));
    tiltLabel.GetComponent<engine::Text>()->fontSize = 34;

    SceneObject& wheel = b.Make("Wheel", root, kBottomLeft, {270, 270}, {kWheelSize, kWheelSize});
    wheelGroup_ = &wheel;
    SceneObject& rim = b.Cover("Rim", wheel);
    part(PartId::Wheel, wheel, PartBuilder::Paint(rim, kPlain, engine::UiPainter::kRingSprite));
    SceneObject& hub = b.Make("Hub", wheel, kMiddle, {0, 0}, {110, 110});
    PartBuilder::Paint(hub, WithAlpha(kPlain, 0.25f), engine::UiPainter::kCircleSprite);
    SceneObject& knob = b.Make("Knob", wheel, kMiddle, {0, kKnobRadius}, {70, 70});
    PartBuilder::Paint(knob, kKnobColour, engine::UiPainter::kCircleSprite);
    knob_ = knob.GetComponent<engine::RectTransform>();

    SceneObject& joystick = b.Make("Joystick", root, kBottomLeft, {270, 270}, {360, 360});
    joystick_ = &joystick;
    SceneObject& base = b.Cover("Base", joystick);
    part(PartId::Stick, joystick,
         PartBuilder::Paint(base, WithAlpha(kPlain, 0.5f), engine::UiPainter::kCircleSprite));
    SceneObject& stick = b.Make("Stick", joystick, kMiddle, {0, 0}, {160, 160});
    PartBuilder::Paint(stick, WithAlpha(kPlain, 0.8f), engine::UiPainter::kCircleSprite);
    stick_ = stick.GetComponent<engine::RectTransform>();

    SceneObject& pedals = b.Cover("Pedals", root);
    pedals_ = &pedals;
    SceneObject& gas = b.Make("Gas", pedals, kBottomRight, {-170, 220}, {220, 320});
    part(PartId::Gas, gas, PartBuilder::Paint(gas, kGasColour));
    b.Label(gas, "GAS", 44);
    SceneObject& brake = b.Make("Brake", pedals, kBottomRight, {-430, 170}, {220, 220});
    part(PartId::Brake, brake, PartBuilder::Paint(brake, kBrakeColour));
    b.Label(brake, "BRAKE", 40);

    SceneObject& handbrake = b.Make("Handbrake", root, kBottomRight, {-200, 170}, {280, 220});
    handbrake_ = &handbrake;
    part(PartId::Handbrake, handbrake, PartBuilder::Paint(handbrake, kBrakeColour));
    b.Label(handbrake, "BRAKE", 44);

    b.PlaceAll();
}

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

void MobileControls::OnDisable() {
    if (interface_) interface_->RemoveScreenControl(*this);
    interface_ = nullptr;
    ReleaseAll();
    Draw();
    controls_ = {};
    VehicleController::ClearScreenControls(GetWorld());
}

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
    show(wheelGroup_, scheme == MobileController::SteeringWheel);
    show(joystick_, scheme == MobileController::Joystick);
    show(pedals_, scheme != MobileController::Joystick);
    show(handbrake_, scheme == MobileController::Joystick);
    Draw();
}

void MobileControls::ReleaseAll() {
    for (Grip& grip : grips_)
        grip.used = false;
    held_.fill(false);
    wheel_.Reset();
    stickOffset_ = stickPixels_ = Vector2(0.0f);
}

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

bool MobileControls::PartOf(const SceneObject* object, PartId& part) const {
    for (; object != nullptr;
         object = object->transform.Parent() ? &object->transform.Parent()->Object() : nullptr) {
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
    const MobileController scheme = VehicleController::GetMobileController(GetWorld());
    if (scheme != shown_) ShowScheme(scheme);

    engine::Input& input = interface.GetInput();
    // Under an overlay there are no fingers for the controls: every part lets go.
    overlay_ = overlayHolds;
    const int pointerCount = overlayHolds ? 0 : GatherPointers(input);
    layout_ = pointerCount > 0 ? &interface.Layout() : nullptr;
    FollowGrips(pointerCount);
    TakeNewPointers(input, pointerCount);
    Work(GetWorld().GetTime().UnscaledDeltaTime());
    Draw();
    layout_ = nullptr;
    VehicleController::SetScreenControls(GetWorld(), controls_);
}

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
        if (found == nullptr || !found->down) {
            grip.used = false;
            continue;
        }
        grip.position = found->position;
    }
}

void MobileControls::TakeNewPointers(engine::Input& input, int pointerCount) {
    for (int i = 0; i < pointerCount; ++i) {
        const Pointer& pointer = pointers_[i];
        if (!pointer.began) continue;
        const engine::UiHit hit = engine::HitTester::Test(*layout_, pointer.position);
        PartId part{};
        if (hit.element == nullptr || !PartOf(hit.element->object, part) || !PartShown(part)) {
            continue;
        }
        // The wheel and the stick follow one finger; a second one on them does nothing.
        const bool single = part == PartId::Wheel || part == PartId::Stick;
        const auto taken = std::find_if(grips_.begin(), grips_.end(), [&](const Grip& g) {
            return g.used && (g.pointer == pointer.id || (single && g.part == part));
        });
        const auto slot =
            std::find_if(grips_.begin(), grips_.end(), [](const Grip& g) { return !g.used; });
        if (taken != grips_.end() || slot == grips_.end()) continue;
        *slot = {.used = true, .pointer = pointer.id, .part = part, .position = pointer.position};
        if (pointer.id != kMousePointer) input.ClaimTouch(pointer.id);
        if (part == PartId::Wheel) {
            if (const engine::UiLayout::Element* rim = ElementOf(PartId::Wheel)) {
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

bool MobileControls::Contains(PartId part, Vector2 point) const {
    const engine::UiLayout::Element* e = ElementOf(part);
    return e != nullptr && e->clip.Contains(point) && e->screen.Contains(point);
}

Vector2 MobileControls::CentreOf(PartId part) const {
    const engine::UiLayout::Element* e = ElementOf(part);
    return e ? e->screen.Center() : Vector2(0.0f);
}

void MobileControls::HoldUnder(Vector2 point, PartId first, PartId second) {
    for (PartId part : {first, second}) {
        if (Contains(part, point)) {
            held_[static_cast<int>(part)] = true;
            return;
        }
    }
}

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
                const float reach = base ? base->screen.Width() * 0.5f : 0.0f;
                Vector2 offset = grip.position - CentreOf(PartId::Stick);
                const float length = glm::length(offset);
                if (reach <= 0.0f) {
                    offset = Vector2(0.0f);
                } else if (length > reach) {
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
    if (!wheelHeld) wheel_.Release();
    if (!stickHeld) stickOffset_ = stickPixels_ = Vector2(0.0f);
    wheel_.maxTurn = wheelMaxTurn;
    wheel_.returnSpeed = wheelReturnSpeed;
    wheel_.Update(deltaSeconds);

    const auto held = [&](PartId part) { return held_[static_cast<int>(part)] ? 1.0f : 0.0f; };
    const float pedals = held(PartId::Gas) - held(PartId::Brake);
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
            const float dead = std::clamp(stickDeadZone, 0.0f, 0.95f);
            if (length > dead) {
                const Vector2 stick = stickOffset_ * ((length - dead) / (1.0f - dead) / length);
                controls_.steer = stick.x;
                controls_.throttle = stick.y;
            }
            controls_.brake = held_[static_cast<int>(PartId::Handbrake)];
            break;
        }
    }
}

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
    moveTo(knob_, kKnobRadius * Vector2(std::sin(turn), std::cos(turn)));
    Vector2 stickUnits(0.0f);
    if (engine::RectTransform* stick = stick_.Get(); stick && layout_) {
        if (const engine::UiLayout::Element* e = layout_->Find(stick->GetObject())) {
            stickUnits = stickPixels_ / e->parentScale;
        }
    }
    moveTo(stick_, stickUnits);
    const float tilt = shown_ == MobileController::Gyro ? controls_.steer : 0.0f;
    moveTo(tiltMarker_, {tilt * kTiltTravel, 0.0f});
}

// ----- Registration ------------------------------------------------------------------------------

HS_REGISTER_TYPE(MobileControls) {
    type.Field("opacity", &MobileControls::opacity)
        .Field("pressedOpacity", &MobileControls::pressedOpacity)
        .Field("wheelMaxTurn", &MobileControls::wheelMaxTurn)
        .Field("wheelReturnSpeed", &MobileControls::wheelReturnSpeed)
        .Field("stickDeadZone", &MobileControls::stickDeadZone);
}

}  // namespace vehicle

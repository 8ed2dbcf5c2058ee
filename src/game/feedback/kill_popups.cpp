/*
 * Marks a kill with a particle burst, a floating coin label and a swelling coin counter. Both Show
 * overloads feed Raise, which starts the burst and the swell, then claims the next label slot and
 * fills in its Rising record. Update ages the records, has Place put the labels beside their
 * bodies through Beside, and hides those whose time is up. The entries of rising_ and popups
 * correspond by index, so the two must stay the same length.
 */
#include "game/feedback/kill_popups.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/core/registry.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "game/feedback/screen_point.h"
#include "packages/creature_ai/ragdoll.h"

namespace game {
namespace {

constexpr float kSwellSeconds = 0.25f;
constexpr float kMiddleHeight = 1.0f;  // metres above a standing creature's feet

// The middle of a body as the player sees it: its ragdoll's, once it is one.
engine::Vector3 MiddleOf(const engine::SceneObject& body) {
    if (const auto* ragdoll = body.GetComponent<creature_ai::Ragdoll>();
        ragdoll && ragdoll->IsBuilt()) {
        return ragdoll->CenterOfMass();
    }
    // Without a built ragdoll the middle is estimated from the feet: a creature scaled to 1.5 gets
    // a point 1.5 metres up.
    const engine::Transform& t = body.transform;
    return t.Position() + engine::Vector3(0.0f, kMiddleHeight * t.LocalScale().y, 0.0f);
}

// When low exceeds high, low wins. That happens in Beside when a label is larger than the canvas,
// a case in which std::clamp would be undefined.
float Between(float low, float value, float high) {
    return std::max(low, std::min(high, value));
}

}  // namespace

void KillPopups::Start() {
    canvas_ = CanvasAbove(GetObject());
    // A fresh Rising has a negative age, which marks its slot as free.
    rising_.assign(popups.size(), Rising{});
    for (const auto& popup : popups) {
        if (engine::Text* label = popup.Get()) label->GetObject().SetActive(false);
    }
}

std::size_t KillPopups::Showing() const {
    return static_cast<std::size_t>(
        std::count_if(rising_.begin(), rising_.end(), [](const Rising& r) { return r.age >= 0; }));
}

void KillPopups::Show(engine::SceneObject& body, int coins) {
    Raise(MiddleOf(body), &body, coins);
}

void KillPopups::Show(const engine::Vector3& where, int coins) {
    // The caller gives the feet, so the point is lifted to the middle of an unscaled body.
    Raise(where + engine::Vector3(0.0f, kMiddleHeight, 0.0f), nullptr, coins);
}

void KillPopups::Raise(const engine::Vector3& where, engine::SceneObject* body, int coins) {
    // Comes ahead of the early returns below, so the counter swells even when no label can be
    // shown.
    swellLeft_ = kSwellSeconds;
    if (engine::ParticleEmitter* bits = burst.Get()) {
        bits->GetTransform().SetPosition(where);
        bits->Burst(burstCount);
    }
    // A kill in the frame the level starts comes before Start has counted the labels.
    if (rising_.size() != popups.size()) rising_.assign(popups.size(), Rising{});
    // Before Start canvas_ is still null, so a kill that early gets its burst and swell but no
    // label.
    if (popups.empty() || !canvas_) return;
    const engine::Camera* camera = engine::Camera::Main(GetWorld());
    if (!camera) return;
    const CanvasProjection projection(GetWorld(), *canvas_, camera);
    const ScreenPoint point = projection.Of(where);
    if (!point.valid || !point.inFront) return;
    const std::size_t slot = next_;
    // Slots are handed out in a ring, and labels share one lifetime, so the next slot is the one
    // raised longest ago. The turn passes on even if this slot's label is missing, so the next
    // kill tries another.
    next_ = (next_ + 1) % popups.size();
    engine::Text* label = popups[slot].Get();
    if (!label) return;
    SetLabelText(label, FormatLabel(buffer_, "+{}", coins));
    if (auto* rect = label->GetObject().GetComponent<engine::RectTransform>()) {
        // Anchoring to the bottom-left corner makes the anchored position the same as the canvas
        // coordinates Beside returns.
        rect->anchorMin = rect->anchorMax = engine::Vector2(0.0f);
    }
    Rising& r = rising_[slot];
    r.body = body;
    r.where = where;
    r.size = body ? std::abs(body->transform.LocalScale().y) : 1.0f;
    // The starting height is kept, so a body that falls or flies up does not drag its label along;
    // Place normally takes only the sideways position from the body.
    r.height = point.position.y;
    // Towards the middle of the screen, where there is more room.
    r.side = point.position.x <= point.canvasSize.x * 0.5f ? 1.0f : -1.0f;
    r.age = 0.0f;
    // Placed before it is activated, so a reused label does not appear at its previous spot. Place
    // reads the record, so the fields above must be set first.
    Place(slot, *camera, projection);
    label->color.a = 1.0f;
    label->GetObject().SetActive(true);
}

engine::Vector2 KillPopups::Beside(engine::Vector2 body, float reach, engine::Vector2 half,
                                   float height, engine::Vector2 size, float margin, float& side) {
    // Distance from the body's middle to the label's centre: a reach of 100, a half width of 50
    // and a margin of 16 give 166.
    const float out = reach + half.x + margin;
    const auto fits = [&](float x) {
        return x - half.x >= margin && x + half.x <= size.x - margin;
    };
    float x = body.x + side * out;
    if (!fits(x)) {
        // On a canvas 1000 wide, with out at 166 and half.x at 50, a body at 900 puts the
        // right-hand label at 1066, past the edge, while 734 on the left fits. The flip is written
        // back through side, so the label stays on the left in later frames instead of jumping
        // back.
        if (fits(body.x - side * out)) {
            side = -side;
            x = body.x + side * out;
        } else {
            x = Between(half.x + margin, body.x, size.x - half.x - margin);
            // Lifts the label clear of the body's reach, but never lowers one that has already
            // risen further.
            height = std::max(height, body.y + reach + half.y + margin);
        }
    }
    return {x, Between(half.y + margin, height, size.y - half.y - margin)};
}

void KillPopups::Place(std::size_t slot, const engine::Camera& camera,
                       const CanvasProjection& projection) {
    Rising& r = rising_[slot];
    engine::Text* label = popups[slot].Get();
    auto* rect = label ? label->GetObject().GetComponent<engine::RectTransform>() : nullptr;
    if (!rect) return;
    // Refreshes the stored middle while the body is there; once the reference yields nothing, the
    // last known point goes on being used.
    if (const engine::SceneObject* body = r.body.Get()) r.where = MiddleOf(*body);
    const ScreenPoint middle = projection.Of(r.where);
    if (!middle.valid || !middle.inFront) return;  // it stays where it was last
    // How far the body reaches on the screen: its reach across the camera's view, seen there.
    const engine::Vector3 across = camera.GetTransform().Right() * (bodyReach * r.size);
    // Measuring between two projected points makes the reach shrink with distance. If the second
    // point cannot be seen, the reach counts as 0 and only the gap and the label's half width
    // remain.
    const ScreenPoint hand = projection.Of(r.where + across);
    const float reach =
        hand.valid && hand.inFront ? glm::length(hand.position - middle.position) : 0.0f;
    const float share = seconds > 0.0f ? std::min(r.age / seconds, 1.0f) : 1.0f;
    const engine::Vector2 half = glm::abs(rect->Size()) * 0.5f;
    rect->SetAnchoredPosition(Beside(middle.position, reach, half, r.height + rise * share,
                                     middle.canvasSize, gap, r.side));
}

void KillPopups::Update() {
    const float dt = GetWorld().GetTime().UnscaledDeltaTime();
    // The camera's matrices once for every label up this frame.
    const engine::Camera* camera =
        Showing() > 0 && canvas_ ? engine::Camera::Main(GetWorld()) : nullptr;
    std::optional<CanvasProjection> projection;
    if (camera) projection.emplace(GetWorld(), *canvas_, camera);
    for (std::size_t i = 0; i < rising_.size(); ++i) {
        Rising& r = rising_[i];
        // Free slots are skipped before the time is added, or a negative age would creep up to 0
        // and count as showing.
        if (r.age < 0.0f) continue;
        engine::Text* label = popups[i].Get();
        r.age += dt;
        if (!label || r.age >= seconds) {
            r.age = -1.0f;
            if (label) label->GetObject().SetActive(false);
            continue;
        }
        const float share = seconds > 0.0f ? r.age / seconds : 1.0f;
        // Without a projection the label still ages and fades, but stays where it was.
        if (projection) Place(i, *camera, *projection);
        // The square keeps the label readable for longer: halfway through its life it is still at
        // 0.75, and the fade speeds up towards the end.
        label->color.a = 1.0f - share * share;
    }
    if (engine::RectTransform* coins = coinLabel.Get()) {
        swellLeft_ = std::max(0.0f, swellLeft_ - dt);
        // Falls in a straight line from coinSwell to 1: with 1.35 and half the time left the scale
        // is 1.175. At zero time left it is exactly 1, so the comparison below stops further
        // writes.
        const float scale = 1.0f + (coinSwell - 1.0f) * swellLeft_ / kSwellSeconds;
        if (coins->GetTransform().LocalScale().x != scale) {
            coins->GetTransform().SetLocalScale(engine::Vector3(scale, scale, 1.0f));
        }
    }
}

HS_REGISTER_TYPE(KillPopups) {
    type.Field("popups", &KillPopups::popups)
        .Field("coinLabel", &KillPopups::coinLabel)
        .Field("seconds", &KillPopups::seconds)
        .Field("rise", &KillPopups::rise)
        .Field("coinSwell", &KillPopups::coinSwell)
        .Field("burst", &KillPopups::burst)
        .Field("burstCount", &KillPopups::burstCount)
        .Field("bodyReach", &KillPopups::bodyReach)
        .Field("gap", &KillPopups::gap);
}

}  // namespace game

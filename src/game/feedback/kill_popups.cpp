#include "game/feedback/kill_popups.h"

#include <algorithm>

#include "engine/core/registry.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "game/feedback/screen_point.h"

namespace game {
namespace {

constexpr float kSwellSeconds = 0.25f;

}  // namespace

void KillPopups::Start() {
    canvas_ = CanvasAbove(GetObject());
    rising_.assign(popups.size(), Rising{});
    for (const auto& popup : popups) {
        if (engine::Text* label = popup.Get()) label->GetObject().SetActive(false);
    }
}

std::size_t KillPopups::Showing() const {
    return static_cast<std::size_t>(
        std::count_if(rising_.begin(), rising_.end(), [](const Rising& r) { return r.age >= 0; }));
}

void KillPopups::Show(const engine::Vector3& where, int coins) {
    swellLeft_ = kSwellSeconds;
    if (engine::ParticleEmitter* bits = burst.Get()) {
        bits->GetTransform().SetPosition(where + engine::Vector3(0.0f, 1.0f, 0.0f));
        bits->Burst(burstCount);
    }
    // A kill in the frame the level starts comes before Start has counted the labels.
    if (rising_.size() != popups.size()) rising_.assign(popups.size(), Rising{});
    if (popups.empty() || !canvas_) return;
    const ScreenPoint point = CanvasPointOf(GetWorld(), *canvas_, where + engine::Vector3(0, 1, 0));
    if (!point.valid || !point.inFront) return;
    const std::size_t slot = next_;
    next_ = (next_ + 1) % popups.size();
    engine::Text* label = popups[slot].Get();
    if (!label) return;
    SetLabelText(label, FormatLabel(buffer_, "+{}", coins));
    if (auto* rect = label->GetObject().GetComponent<engine::RectTransform>()) {
        rect->anchorMin = rect->anchorMax = engine::Vector2(0.0f);
        rect->SetAnchoredPosition(point.position);
    }
    label->color.a = 1.0f;
    label->GetObject().SetActive(true);
    rising_[slot] = Rising{point.position, 0.0f};
}

void KillPopups::Update() {
    const float dt = GetWorld().GetTime().UnscaledDeltaTime();
    for (std::size_t i = 0; i < rising_.size(); ++i) {
        Rising& r = rising_[i];
        if (r.age < 0.0f) continue;
        engine::Text* label = popups[i].Get();
        r.age += dt;
        if (!label || r.age >= seconds) {
            r.age = -1.0f;
            if (label) label->GetObject().SetActive(false);
            continue;
        }
        const float share = seconds > 0.0f ? r.age / seconds : 1.0f;
        if (auto* rect = label->GetObject().GetComponent<engine::RectTransform>()) {
            rect->SetAnchoredPosition(r.from + engine::Vector2(0.0f, rise * share));
        }
        label->color.a = 1.0f - share * share;
    }
    if (engine::RectTransform* coins = coinLabel.Get()) {
        swellLeft_ = std::max(0.0f, swellLeft_ - dt);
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
        .Field("burstCount", &KillPopups::burstCount);
}

}  // namespace game

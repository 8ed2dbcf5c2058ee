/*
 * Eases an object's scale to a pressed size while its Button or Toggle is held down, and back when
 * it is let go. Awake looks up the control, Update compares the pointer's state on it with held_,
 * and Hold starts a tween only when the two differ. OnDisable ends the effect at once.
 */
#include "packages/ui_anim/press_scale.h"

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/core/scene_object.h"
#include "engine/core/services.h"
#include "engine/core/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/toggle.h"
#include "engine/ui_render/interface.h"

namespace ui_anim {

void PressScale::Awake() {
    engine::Component* selectable = GetComponent<engine::Button>();
    if (!selectable) selectable = GetComponent<engine::Toggle>();
    selectable_ = selectable;
    if (!selectable) {
        engine::Log::Warning(
            fmt::format("PressScale on '{}' has no Button or Toggle on its object; it never gives "
                        "under a press",
                        GetObject().Path()));
    }
}

void PressScale::Update() {
    const engine::Component* selectable = selectable_.Get();
    const engine::Interface* interface = WorldServices().Find<engine::Interface>();
    if (!selectable || !interface) return;
    const bool pressed =
        interface->Pointer().StateOf(*selectable) == engine::UiPointerState::Pressed;
    if (pressed != held_) Hold(pressed);
}

void PressScale::Hold(bool held) {
    if (held == held_) return;
    engine::Tweener& tweens = engine::Tweener::Of(GetWorld());
    // The running tween goes first, or two would write the scale at once; the new one starts from
    // the scale reached so far, so a quick release does not jump.
    tweens.Cancel(tween_);
    const engine::Vector3 now = GetTransform().LocalScale();
    if (held) rest_ = now;
    held_ = held;
    const engine::Vector3 to = held ? rest_ * pressedScale : rest_;
    // OutBack shoots a little past the rest scale before settling on it.
    tween_ =
        tweens.Start(*this, now, to,
                     {.duration = held ? downDuration : upDuration,
                      .ease = held ? engine::Ease::OutQuad : engine::Ease::OutBack},
                     [](PressScale& p, engine::Vector3 s) { p.GetTransform().SetLocalScale(s); });
}

void PressScale::OnDisable() {
    engine::Tweener& tweens = engine::Tweener::Of(GetWorld());
    // With nothing held or playing the scale is left alone, since rest_ may not have been taken
    // yet.
    if (!held_ && !tweens.IsPlaying(tween_)) return;
    tweens.Cancel(tween_);
    GetTransform().SetLocalScale(rest_);
    held_ = false;
}

HS_REGISTER_TYPE(PressScale) {
    type.Field("pressedScale", &PressScale::pressedScale)
        .Field("downDuration", &PressScale::downDuration)
        .Field("upDuration", &PressScale::upDuration)
        .Method("Hold", &PressScale::Hold);
}

}  // namespace ui_anim

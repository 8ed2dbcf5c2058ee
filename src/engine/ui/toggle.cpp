/*
 * Flips the switch through a notifying or a silent setter, both of which bring the marks in step.
 */
#include "engine/ui/toggle.h"

#include "engine/core/registry.h"
#include "engine/core/scene_object.h"

namespace engine {

void Toggle::SetIsOn(bool on) {
    if (on == isOn) return;
    isOn = on;
    ShowMarks();
    // Comes last, so listeners find the new state and marks in place; one that sets the same state
    // again returns at once.
    onValueChanged.Invoke(isOn);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    isOn = on;
    ShowMarks();
}

void Toggle::Awake() {
    // Needed even when the switch starts off: shown_ is then already equal to isOn, so LateUpdate
    // would leave wrong marks alone.
    ShowMarks();
}

// A state written straight into the field (scene code, the automation) shows by the frame's end.
void Toggle::LateUpdate() {
    if (shown_ != isOn) ShowMarks();
}

void Toggle::ShowMarks() {
    shown_ = isOn;
    if (SceneObject* on = onMark.Get(); on && on->ActiveSelf() != isOn) on->SetActive(isOn);
    if (SceneObject* off = offMark.Get(); off && off->ActiveSelf() == isOn) off->SetActive(!isOn);
}

bool Toggle::Press() {
    if (!interactable || !IsActiveAndEnabled()) return false;
    SetIsOn(!isOn);
    return true;
}

HS_REGISTER_TYPE(Toggle) {
    type.Field("isOn", &Toggle::isOn);
    type.Field("interactable", &Toggle::interactable);
    type.Field("onValueChanged", &Toggle::onValueChanged);
    type.Field("onMark", &Toggle::onMark);
    type.Field("offMark", &Toggle::offMark);
    type.Method("SetIsOn", &Toggle::SetIsOn);
    type.Method("SetIsOnWithoutNotify", &Toggle::SetIsOnWithoutNotify);
    type.Method("Press", &Toggle::Press);
}

}  // namespace engine

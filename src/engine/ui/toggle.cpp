#include "engine/ui/toggle.h"

#include "engine/core/registry.h"

namespace engine {

void Toggle::SetIsOn(bool on) {
    if (on == isOn) return;
    isOn = on;
    onValueChanged.Invoke(isOn);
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
    type.Method("SetIsOn", &Toggle::SetIsOn);
    type.Method("SetIsOnWithoutNotify", &Toggle::SetIsOnWithoutNotify);
    type.Method("Press", &Toggle::Press);
}

}  // namespace engine

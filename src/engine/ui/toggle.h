#pragma once
// An on/off switch (sound on, vibration off). Its onValueChanged calls are made with the new
// state whenever the state changes: a bool method listed without an argument receives it.
//
//   {"type": "Toggle", "fields": {"isOn": true, "onValueChanged": [
//       {"target": "settings", "type": "Settings", "method": "SetMusic"}]}}
//
// The state read from scene data is where the switch starts; it raises nothing.
//
// Marks: `onMark` is shown while the switch is on and `offMark` while it is off (a tick, a
// crossed speaker), however the state changes (a tap, code, the automation writing isOn). A
// toggle with neither mark is drawn with a check box of its own.

#include "engine/core/component.h"
#include "engine/ui/call_list.h"

namespace engine {

class Toggle : public Component {
public:
    bool isOn = false;
    bool interactable = true;
    BoolCallList onValueChanged;
    Ref<SceneObject> onMark;
    Ref<SceneObject> offMark;

    bool IsOn() const { return isOn; }
    // Sets the state; raises onValueChanged only when the state changes.
    void SetIsOn(bool on);
    // Sets the state and raises nothing (to show a stored setting).
    void SetIsOnWithoutNotify(bool on);
    bool HasMarks() const { return onMark.Id().Valid() || offMark.Id().Valid(); }
    // What a tap does: flips the state when the toggle is interactable and active and enabled.
    // Returns whether it flipped.
    bool Press();

    void Awake() override;
    void LateUpdate() override;

private:
    void ShowMarks();
    bool shown_ = false;  // the state the marks show
};

}  // namespace engine

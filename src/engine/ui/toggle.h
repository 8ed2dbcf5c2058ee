#pragma once
// An on/off switch (sound on, vibration off). Its onValueChanged calls are made with the new
// state whenever the state changes: a bool method listed without an argument receives it.
//
//   {"type": "Toggle", "fields": {"isOn": true, "onValueChanged": [
//       {"target": "settings", "type": "Settings", "method": "SetMusic"}]}}
//
// The state read from scene data is where the switch starts; it raises nothing.

#include "engine/core/component.h"
#include "engine/ui/call_list.h"

namespace engine {

class Toggle : public Component {
public:
    bool isOn = false;
    bool interactable = true;
    BoolCallList onValueChanged;

    bool IsOn() const { return isOn; }
    // Sets the state; raises onValueChanged only when the state changes.
    void SetIsOn(bool on);
    // Sets the state and raises nothing (to show a stored setting).
    void SetIsOnWithoutNotify(bool on) { isOn = on; }
    // What a tap does: flips the state when the toggle is interactable and active and enabled.
    // Returns whether it flipped.
    bool Press();
};

}  // namespace engine

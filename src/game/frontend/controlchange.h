#pragma once
// The settings' choice of touch-control scheme: four buttons, each with a tick, that hand the
// vehicle package its mobile-controller mode (0 touch buttons, 1 tilt, 2 steering wheel,
// 3 joystick) and keep it in the store under "controlNo". Every creation of the component applies
// the stored mode again, so the level, which carries one without ticks, drives with what the
// player chose in the menu (and with mode 0 when they never chose).
//
//   {"type": "controlchange", "fields": {"touchTick": {"ref": "tick-0"}, "btntick": {"ref":
//       "tick-1"}, "steeringTick": {"ref": "tick-2"}, "JoystickTick": {"ref": "tick-3"}}}
//
// The buttons' names are the scene's: `tilt` chooses mode 0 and `btn` mode 1. A stored mode
// outside 0..3 changes nothing, neither the package's mode nor the ticks.

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class SceneObject;
}

namespace game {

class controlchange : public engine::Component {
public:
    static constexpr const char* kSchemeKey = "controlNo";

    engine::Ref<engine::SceneObject> btntick;       // shown while mode 1 is in force
    engine::Ref<engine::SceneObject> touchTick;     // mode 0
    engine::Ref<engine::SceneObject> steeringTick;  // mode 2
    engine::Ref<engine::SceneObject> JoystickTick;  // mode 3

    // Button targets: store the mode, then apply what the store holds.
    void btn();
    void tilt();
    void steering();
    void joy();
    // Hands mode `index` to the vehicle package and shows its tick alone; nothing for an index
    // outside 0..3.
    void SetMobileController(int index);

    void Awake() override;

private:
    void Choose(int mode);
};

}  // namespace game

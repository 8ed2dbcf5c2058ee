#pragma once
// The lock over the second map's button in the map choice: shown while the second map is closed
// (the player's level below 10, as ControlBackground decides), hidden once it opens. It looks
// again each time its object comes into view, so the choice panel is always up to date.
//
//   {"type": "SecondMapLock", "fields": {"lockMark": {"ref": "lock"}}}

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class SceneObject;
}

namespace game {

class SecondMapLock : public engine::Component {
public:
    engine::Ref<engine::SceneObject> lockMark;

    void OnEnable() override;
};

}  // namespace game

#pragma once
// The shop's start button: it takes the player into a level behind the shop's loading screen,
// with the bar and the percent label of the other by-name loads. The level is the map whose Menu
// button brought the player to the shop (ShopReturnMap), else `defaultScene`, the dry map. The
// level then spawns the character the shop chose (`currentSelectedCharacterIndex`).
//
//   {"type": "ShopLevelLoader", "fields": {"LoadingObject": {"ref": "loading"},
//       "ProgressBar": {"ref": "bar", "component": "Image"},
//       "progressText": {"ref": "percent", "component": "Text"}}}
//
// A load that fails (a map missing from the build) is logged and the shop comes back as it was.

#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace engine {
class SceneObject;
}

namespace game {

class ShopLevelLoader : public engine::Component {
public:
    engine::Ref<engine::SceneObject> LoadingObject;  // hidden at start, shown by the load
    engine::Ref<engine::Image> ProgressBar;
    engine::Ref<engine::Text> progressText;
    std::string defaultScene = "Level Dry";

    // Button target: loads the level.
    void StartLevel();
    // The map StartLevel loads.
    std::string LevelToStart() const;

    void Start() override;
};

}  // namespace game

#pragma once
// A loading screen that loads a scene by build index behind a progress bar and a percent label.
// Leaving the scene named "SELECTION SCENE" this way also shows an interstitial and hides the
// banners, through the connectivity gate.

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/level/load_progress.h"

namespace engine {
class SceneObject;
}

namespace game {

class LevelLoader : public engine::Component {
public:
    engine::Ref<engine::SceneObject> Loading_Sceneobject;  // hidden at start, shown by a load
    engine::Ref<engine::Text> loadingText;                 // the percent label
    engine::Ref<engine::Image> sliderBar;                  // the bar; its object is shown by a load

    static constexpr const char* kAdScene = "SELECTION SCENE";

    // Button target: shows the loading screen and loads build index `levelName`.
    void laod_scen(int levelName);
    // The by-index load-with-progress routine for build index `scene`.
    engine::Routine AsynchronousLoad(int scene, GameBack back);

    void Start() override;
};

}  // namespace game

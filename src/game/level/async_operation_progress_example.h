#pragma once
// A loading screen that loads a scene by name and waits for the player: it shows the progress in
// words and on a scroll bar's handle, and once loading has reached 0.9 it asks the player to press
// the play-now button; only then does the new scene take over. The interstitial manager uses it
// for its own scene changes (its `loadingBarPanel` on the ad host holds one), so once the scene is
// let in, that panel is hidden.
//
// A press is remembered for good: once pressed, every later load on this component goes through
// as soon as it reaches 0.9.

#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/ui/scrollbar.h"
#include "engine/ui/text.h"

namespace engine {
class SceneObject;
}

namespace game {

class AsyncOperationProgressExample : public engine::Component {
public:
    engine::Ref<engine::Text> m_Text;             // progress and instruction text
    engine::Ref<engine::SceneObject> PlayNowBtn;  // shown once loading has reached 0.9
    engine::Ref<engine::Scrollbar> scroller;      // the handle's size follows the progress

    // Button target: starts the play-now load of `SceneName` on this component.
    void LoadButton(const std::string& SceneName);
    // The play-now routine for `SceneName`.
    engine::Routine LoadScene(std::string SceneName);
    // Button target: the player wants to go on.
    void PlayNow();

private:
    bool isPlayClick = false;
};

}  // namespace game

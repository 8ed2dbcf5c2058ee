#pragma once
// Two small scenes that lead to each other, one by a button and one by a delayed call: the whole
// path from scene data to behaviour, before the game proper exists.

#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/text.h"

namespace game {

// A button target: loads the named scene (at the end of the frame).
class DemoSceneSwitcher : public engine::Component {
public:
    void LoadByName(const std::string& sceneName);
    void LoadByIndex(int buildIndex);
};

// Counts the visits of its scene in the prefs ("demoVisits") and shows the count.
class DemoVisitCounter : public engine::Component {
public:
    engine::Ref<engine::Text> label;

    void Start() override;
};

// Goes back to `sceneName` `delay` seconds of game time after the scene starts.
class DemoDelayedReturn : public engine::Component {
public:
    std::string sceneName;
    float delay = 2.0f;

    void Start() override;
    void GoBack();
};

}  // namespace game

#pragma once
// The first scene of the build (index 0): it shows the game's title for a moment and then makes
// way for the menu, the scene at build index 1, by itself.
//
//   {"type": "SplashScreenScene"}     // anywhere in the splash scene
//
// The change comes 4 seconds of game time after the splash's first frame, whatever the player
// touches meanwhile.

#include "engine/core/component.h"

namespace game {

class SplashScreenScene : public engine::Component {
public:
    static constexpr double kSplashSeconds = 4.0;
    static constexpr int kNextBuildIndex = 1;

    // The delayed call: loads build index 1 at once (the splash scene is replaced).
    void LoadNextScene();

    void Start() override;
};

}  // namespace game

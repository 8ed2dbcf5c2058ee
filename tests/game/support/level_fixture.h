#pragma once
// The fixture of the game's level tests: a headless engine on the game test assets
// (tests/game/assets), with a fresh data folder, the network reachable over the local network,
// the process-wide values back at their starting values and an empty ad journal.
//
// The test scenes' ad host "AdCallScriptPrefab" carries the game's two ad managers, which bring
// up no network there (their `buildIndexValue` is no scene's); AdCalls() lists what the game
// asked of them.

#include <string>
#include <vector>

#include "common/engine_fixture.h"

namespace engine {
class SceneObject;
class Text;
}  // namespace engine

namespace game_test {

// Every ad manager operation the game made through the gate since the test began, by name, in
// order (the running world's AdHostCalls).
std::vector<std::string>& AdCalls();

class GameTest : public test::EngineTest {
protected:
    void SetUp() override;

    // Loads a scene of the game test assets now, outside the frame loop.
    void Load(const std::string& scene);
    // The text of the Text on the object at `path` ("" when there is none).
    std::string TextOf(const std::string& path);
    bool Active(const std::string& path);
    // Runs frames for `seconds` of unscaled time at the fixed frame time (1/60 s).
    void RunSeconds(double seconds);
    void SetNetwork(bool reachable);
};

}  // namespace game_test

#pragma once
// Keeps an object for debug builds: in a release build the object deactivates itself as it is
// created, so a tester's way into the test screens (the menu's "AD TESTS" button) never reaches
// a player.
//
//   {"id": "ad-tests", "prefab": "ui/button", ...,
//    "components": [{"type": "DebugBuildOnly"}]}
//
// A debug build is one compiled without NDEBUG, the same test the engine's F9 network switch
// uses. The component has no fields.

#include "engine/core/component.h"

namespace game {

class DebugBuildOnly : public engine::Component {
public:
#ifdef NDEBUG
    static constexpr bool kDebugBuild = false;
#else
    static constexpr bool kDebugBuild = true;
#endif

    void Awake() override;
};

}  // namespace game

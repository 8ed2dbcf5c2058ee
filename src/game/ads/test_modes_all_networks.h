#pragma once
// The ad host's test-mode switch. When `isTestAdds` is set, AdMob requests use the network's
// public test units instead of the configured ones, and Quendra starts in its test mode. The ad
// managers on the same object read it; it has no behaviour of its own.

#include "engine/core/component.h"

namespace game {

class TestModesAllNetworks : public engine::Component {
public:
    static constexpr bool kDefaultTestAdds = true;

    bool isTestAdds = kDefaultTestAdds;
};

}  // namespace game

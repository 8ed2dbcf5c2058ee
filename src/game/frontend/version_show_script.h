#pragma once
// The version label of the settings panel: "V" followed by the version the scene gives it
// ("V1.4"), written into the label on its own object before the first frame. The shipped menu
// gives the build's own version, the one `hordesmash --version` prints (a test keeps them equal).
//
//   {"type": "Text"}, {"type": "VersionShowScript", "fields": {"version": "1.4"}}

#include <string>

#include "engine/core/component.h"

namespace game {

class VersionShowScript : public engine::Component {
public:
    std::string version;  // without the "V"

    void Start() override;
};

}  // namespace game

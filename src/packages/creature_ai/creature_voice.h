#pragma once
// A creature's groans, heard by the player by distance: every few seconds of game time (a
// random wait between `minInterval` and `maxInterval`, different for each creature) it groans,
// at `volume` near the player's character (tagged "Player") and fading to nothing at
// `hearingDistance`; farther away it keeps quiet. `pitch` tells the kinds apart: a brute groans
// lower than a runner. A dead creature is silent (its death has a sound of its own), and so is
// one while the game stands still.
//
//   {"type": "CreatureVoice", "fields": {"pitch": 0.8}}

#include <string>

#include "engine/core/component.h"
#include "engine/core/xorshift.h"

namespace creature_ai {

class CreatureVoice : public engine::Component {
public:
    // ----- Editor fields -----
    std::string clip = "groan";
    float volume = 0.6f;
    float pitch = 1.0f;
    float hearingDistance = 25.0f;  // metres
    float minInterval = 3.0f;       // seconds of game time
    float maxInterval = 8.0f;

    void Start() override;
    void Update() override;

    // The volume heard at `distance` metres from the player: `volume` at 0, falling with the
    // square of the distance's share of hearingDistance, 0 from there on.
    float VolumeAt(float distance) const;

private:
    float NextWait();

    double nextGroan_ = 0.0;
    engine::Xorshift32 random_;
};

}  // namespace creature_ai

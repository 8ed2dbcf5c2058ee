#pragma once
// The round a machine without a display plays: one level with the autopilot at the wheel, told
// in the game's own words once it is cleared, lost, or out of time.
//
//   game::RoundState round = game::ReadRound(world);
//   if (round.outcome != game::RoundOutcome::Playing) ...
//   std::cout << game::Describe(round) << "\n";
//   // "LEVEL 1 CLEARED: 12 kills of 12 in 41.3 s of play; 240 coins in all."
//
// Cleared is when the kills reach the level's target (the cleared dialog follows 2 s later);
// lost is when the game-over dialog is up.

#include <string>

namespace engine {
class World;
}

namespace game {

enum class RoundOutcome { Playing, Cleared, Lost };

struct RoundState {
    RoundOutcome outcome = RoundOutcome::Playing;
    int level = 0;         // "currlevel1"
    int kills = 0;         // the kill tally
    int target = 0;        // the kills that clear the level
    int coins = 0;         // the stored balance
    double seconds = 0.0;  // of game time
};

RoundState ReadRound(engine::World& world);
std::string Describe(const RoundState& round);

}  // namespace game

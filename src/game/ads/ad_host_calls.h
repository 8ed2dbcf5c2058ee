#pragma once
// What the game asked of the ad host, in order: each operation that reached a manager, from the
// gated calls at the game's transitions ("ShowAllInterstitialAds", "ShowAllBannerAds",
// "HideAllBannerAds") and from the test panels' buttons ("LoadBannerAdmob",
// "OpenNextSceneAsync(Level Dry)": an argument in parentheses). One per world,
// among its services; the last kKept are kept. Testers read it to see which transition asked for
// what; `onCall` lets a tool (or a test) act right after an operation was made.
//
//   const auto& calls = game::AdHostCalls::Of(world).calls;

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace engine {
class World;
}

namespace game {

struct AdHostCalls {
    static constexpr std::size_t kKept = 256;

    std::vector<std::string> calls;
    std::function<void(const std::string& operation)> onCall;

    static AdHostCalls& Of(engine::World& world);
    void Record(std::string operation);
};

}  // namespace game

#pragma once
// The words the ad networks share: which network, which kind of ad, where a banner sits. Scripts,
// the command line, the settings file and the inspector write them in lower case:
//
//   ads admob fill 0.5            // network "admob"
//   expect ad:applovin:interstitial:shows == 1
//
// The game itself never names these: it talks to each network through that network's own SDK
// (admob.h, applovin.h, chartboost.h, adcolony.h, quendra.h).

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace ads {

enum class Network { Quendra, AdMob, AppLovin, Chartboost, AdColony };
inline constexpr std::size_t kNetworkCount = 5;
inline constexpr std::array<Network, kNetworkCount> kNetworks{
    Network::Quendra, Network::AdMob, Network::AppLovin, Network::Chartboost, Network::AdColony};

enum class Format { Interstitial, Banner, Rewarded };
inline constexpr std::size_t kFormatCount = 3;
inline constexpr std::array<Format, kFormatCount> kFormats{Format::Interstitial, Format::Banner,
                                                           Format::Rewarded};

// "quendra", "admob", "applovin", "chartboost", "adcolony".
const char* ToString(Network network);
// As players see it on an ad: "Quendra", "AdMob", "AppLovin", "Chartboost", "AdColony".
const char* DisplayName(Network network);
// The lower-case word, in any case; nullopt for anything else.
std::optional<Network> ParseNetwork(std::string_view text);

// "interstitial", "banner", "rewarded".
const char* ToString(Format format);
std::optional<Format> ParseFormat(std::string_view text);

inline std::size_t IndexOf(Network network) {
    return static_cast<std::size_t>(network);
}
inline std::size_t IndexOf(Format format) {
    return static_cast<std::size_t>(format);
}

// Where a banner strip is placed on the screen; each network's own position names map onto these.
enum class BannerSlot {
    TopLeft,
    TopCenter,
    TopRight,
    Center,
    BottomLeft,
    BottomCenter,
    BottomRight
};

// A banner's size in the interface's reference pixels (1920 × 1080): a full-width strip, or a
// fixed box.
struct BannerSize {
    float width = 640.0f;  // 0: the screen's width
    float height = 100.0f;
};

}  // namespace ads

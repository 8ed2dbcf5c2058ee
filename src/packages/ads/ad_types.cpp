/*
 * Maps networks and formats to the words scripts use and the names players see, and parses those
 * words back by comparing the text with what ToString gives for each value.
 */
#include "packages/ads/ad_types.h"

#include "engine/core/ascii.h"

namespace ads {
namespace {

// Indexed by the enum's number, so the order must follow Network in ad_types.h: AppLovin is 2 and
// picks "applovin". A new network needs an entry here, in kNetworkNames and in kNetworks.
constexpr std::array<const char*, kNetworkCount> kNetworkWords{"quendra", "admob", "applovin",
                                                               "chartboost", "adcolony"};
constexpr std::array<const char*, kNetworkCount> kNetworkNames{"Quendra", "AdMob", "AppLovin",
                                                               "Chartboost", "AdColony"};
constexpr std::array<const char*, kFormatCount> kFormatWords{"interstitial", "banner", "rewarded"};

}  // namespace

const char* ToString(Network network) {
    return kNetworkWords[IndexOf(network)];
}
const char* DisplayName(Network network) {
    return kNetworkNames[IndexOf(network)];
}

std::optional<Network> ParseNetwork(std::string_view text) {
    for (const Network network : kNetworks) {
        if (engine::EqualsIgnoreCase(text, ToString(network))) return network;
    }
    return std::nullopt;
}

const char* ToString(Format format) {
    return kFormatWords[IndexOf(format)];
}

std::optional<Format> ParseFormat(std::string_view text) {
    for (const Format format : kFormats) {
        if (engine::EqualsIgnoreCase(text, ToString(format))) return format;
    }
    return std::nullopt;
}

}  // namespace ads

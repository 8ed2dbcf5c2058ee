#pragma once
// How each simulated ad network behaves: how often it fills a request, how long it takes, which
// error it answers with, how long a filled ad stays good, how long its full-screen ads play. The
// defaults come from assets/ads/networks.json; the command line (--ads), the automation's `ads`
// command and the inspector (F4) change them while the game runs.
//
//   {"networks": {"applovin": {"fill": 0.9, "latency": 1.5, "seed": 7},
//                 "quendra": {"placements": {"video": "interstitial", "rewardedVideo": "rewarded",
//                                            "banner": "banner"},
//                             "defaultPlacement": "video"},
//                 "adcolony": {"rewardedZones": ["vz_rewarded"]}}}
//
// A setting the file leaves out keeps its default below; an unknown network or setting, or a
// value of the wrong form, is refused with the file and the place, and the defaults stand.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "packages/ads/ad_types.h"

namespace ads {

struct NetworkSettings {
    float fill = 1.0f;                 // the share of requests that get an ad, 0..1
    double latency = 1.0;              // seconds from a request to its answer
    std::optional<int> error;          // every request fails with this code of the network's own
    double expiry = 3600.0;            // seconds a filled ad stays good
    std::uint32_t seed = 1;            // of the fill's dice: the same seed, the same run
    bool offline = false;              // the network's servers cannot be reached
    double interstitialSeconds = 5.0;  // how long a full-screen interstitial plays
    double rewardedSeconds = 15.0;     // how long a rewarded video plays
    // Quendra: its placements and what each shows; the default placement's id.
    std::map<std::string, Format, std::less<>> placements;
    std::string defaultPlacement;
    // AdColony: the zones whose ads are rewarded videos.
    std::vector<std::string> rewardedZones;
};

// The settings of every network, in Network order.
using AllNetworkSettings = std::array<NetworkSettings, kNetworkCount>;

// The built-in defaults (what a run without the file uses).
AllNetworkSettings DefaultNetworkSettings();

// Reads the settings file's text over `into`. False with `error` ("FILE: ..." naming the place);
// `into` is then unchanged.
bool ReadNetworkSettings(std::string_view text, std::string_view file, AllNetworkSettings& into,
                         std::string& error);

// One setting as scripts and the command line name it: "fill", "latency", "error" (a code or
// "none"), "expiry", "seed", "offline" (on|off), "interstitial-seconds", "rewarded-seconds".
// False with `error` for an unknown name or a bad value; `settings` is then unchanged.
bool ApplySetting(NetworkSettings& settings, std::string_view name, std::string_view value,
                  std::string& error);
// Whether ApplySetting would take them, without settings at hand (scripts are checked first).
bool CheckSetting(std::string_view name, std::string_view value, std::string& error);

}  // namespace ads

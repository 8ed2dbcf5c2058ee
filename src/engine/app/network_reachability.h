#pragma once
// Whether the device can reach the internet, and how: what the game checks before it offers
// anything that needs a connection (ads, links), and what a debug key or a script can pretend.
//
//   if (engine::ProbeSystemReachability() == engine::NetworkReachability::NotReachable) {
//       ShowOfflineBadge();
//   }
//
// The probe looks at the network interfaces the kernel lists, so it only says a link is up, not
// that the internet answers; that is as much as the game needs to decide what to offer.

#include <filesystem>
#include <optional>
#include <string_view>

namespace engine {

enum class NetworkReachability {
    NotReachable,
    ReachableViaCarrierDataNetwork,  // mobile data: may cost the player money
    ReachableViaLocalAreaNetwork,    // Wi-Fi or cable
};

// "none", "carrier" or "lan" (any case), as scripts and settings write them.
std::optional<NetworkReachability> ParseReachability(std::string_view text);
// The same words: "none", "carrier", "lan".
const char* ToString(NetworkReachability reachability);

// Reads the interfaces under `sysClassNet` (one folder each, as in Linux's /sys/class/net):
//   - "lo" is ignored, and so is every interface whose `operstate` is not "up", except that
//     "unknown" counts as up when its `carrier` file reads 1 (some drivers never say "up");
//   - an up interface named like a mobile data link (wwan*, rmnet*, ppp*, ccmni*) is carrier,
//     any other up interface is local network, and local network wins over carrier;
//   - nothing up, or a folder that cannot be read, is NotReachable.
// Reads the files on every call: the answer changes as the player walks out of Wi-Fi range.
// Never throws. The parameter lets tests point it at a fake tree. In the browser build, where a
// page sees no interfaces, it asks the browser instead, whatever the folder: offline
// (navigator.onLine false) is NotReachable, a connection the browser calls "cellular" is
// carrier, anything else local network.
NetworkReachability ProbeSystemReachability(
    const std::filesystem::path& sysClassNet = "/sys/class/net") noexcept;

}  // namespace engine

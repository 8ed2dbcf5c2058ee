#pragma once
// The application as the game sees it: asking to quit, opening web links, and whether the
// internet can be reached.
//
//   if (input.GetButtonDown("Cancel")) app.Quit();
//   app.OpenURL("https://example.org/privacy");   // refused, and logged, unless http(s)
//   if (app.InternetReachability() == engine::NetworkReachability::NotReachable) HideShopButton();
//
// Scripts and a debug key can pretend any network state with SetReachabilityOverride, so the
// offline paths can be played without pulling the cable.

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>

#include "engine/app/network_reachability.h"
#include "engine/app/url_opener.h"

namespace engine {

class App {
public:
    // Links longer than this are refused: no real page needs more, and browsers cut them anyway.
    static constexpr std::size_t kMaxUrlLength = 2048;

    // Opens links with a SystemUrlOpener and probes /sys/class/net.
    App();
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    // --- Quitting ---

    // Asks the frame loop to stop after the current frame.
    void Quit();
    bool QuitRequested() const { return quitRequested_; }

    // --- Links ---

    // Hands `url` to the opener when it is a web link: scheme http or https (any case) followed
    // by "//" and a non-empty host, no whitespace or control characters, at most kMaxUrlLength
    // characters. Anything else (file:, javascript:, an option like "-x", a relative path, an
    // empty string) is refused with a warning naming the URL and the reason, and gives false;
    // so does an opener that fails.
    bool OpenURL(std::string_view url);
    // Replaces the opener; null leaves the app unable to open links (each attempt is logged).
    void SetUrlOpener(std::unique_ptr<UrlOpener> opener);

    // --- Network ---

    // The override when one is set, else what ProbeSystemReachability says right now (asked
    // afresh on every call, as the player's connection comes and goes).
    NetworkReachability InternetReachability() const;
    // Pretends the network is in this state from now on; nullopt hands back to the probe.
    void SetReachabilityOverride(std::optional<NetworkReachability> reachability);
    std::optional<NetworkReachability> ReachabilityOverride() const { return override_; }
    // For a debug key: steps the override none -> carrier -> lan -> (no override) -> none ...
    // Returns, and logs, the new override.
    std::optional<NetworkReachability> CycleReachabilityOverride();
    // Where the probe reads the interfaces (default /sys/class/net); tests point it elsewhere.
    void SetNetworkInterfacesPath(std::filesystem::path sysClassNet);

private:
    bool quitRequested_ = false;
    std::unique_ptr<UrlOpener> urlOpener_;
    std::optional<NetworkReachability> override_;
    std::filesystem::path sysClassNet_ = "/sys/class/net";
};

}  // namespace engine

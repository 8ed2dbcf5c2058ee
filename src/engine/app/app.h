#pragma once
// The application as the game sees it: asking to quit, opening web links, whether the internet
// can be reached, and whether the player is looking at the game.
//
//   if (input.GetButtonDown("Cancel")) app.Quit();
//   app.OpenURL("https://example.org/privacy");   // refused, and logged, unless http(s)
//   if (app.InternetReachability() == engine::NetworkReachability::NotReachable) HideShopButton();
//   auto id = app.AddFocusListener([](bool focused) { if (!focused) PauseTheRound(); });
//   app.RemoveFocusListener(id);                   // in OnDisable
//
// Scripts and a debug key can pretend any network state with SetReachabilityOverride, so the
// offline paths can be played without pulling the cable.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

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

    // --- Focus ---

    // Names one focus listener, to remove it; 0 is never given out.
    using FocusListenerId = std::uint64_t;

    // Calls `listener` with false when the game loses the player's attention (its window loses
    // focus, the phone sends it to the background) and with true when it gets it back. Listeners
    // are called in the order they were added.
    FocusListenerId AddFocusListener(std::function<void(bool focused)> listener);
    // Unknown ids (already removed, or 0) are ignored. A listener may remove itself, or any
    // other, while it is being called; a removed listener is not called again.
    void RemoveFocusListener(FocusListenerId id);
    // The platform layer reports a change. Reports that repeat the current state are dropped
    // (losing focus and then going to the background is one loss), so listeners see only
    // changes. Listeners added while the others are being called wait for the next change.
    void NotifyFocus(bool focused);
    // Whether the game has the focus, as last reported; true until a loss is.
    bool HasFocus() const { return focused_; }
    // The listeners added and not removed (for soak runs that watch for ones never removed).
    std::size_t FocusListenerCount() const;

private:
    struct FocusListener {
        FocusListenerId id = 0;
        std::function<void(bool)> call;
    };

    bool quitRequested_ = false;
    std::unique_ptr<UrlOpener> urlOpener_;
    std::optional<NetworkReachability> override_;
    std::filesystem::path sysClassNet_ = "/sys/class/net";
    std::vector<FocusListener> focusListeners_;
    FocusListenerId nextFocusListenerId_ = 1;
    bool focused_ = true;
    int notifyingFocus_ = 0;  // depth of NotifyFocus calls under way
};

}  // namespace engine

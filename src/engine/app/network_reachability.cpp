#include "engine/app/network_reachability.h"

#include <array>
#include <fstream>
#include <mutex>
#include <set>
#include <string>
#include <system_error>

#include <fmt/format.h>

#include "engine/core/ascii.h"
#include "engine/core/log.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

namespace engine {
namespace {

// A page sees no interfaces; the browser says whether it is online, and some (Chrome on
// Android) what kind of connection it has.
#if defined(__EMSCRIPTEN__)
constexpr bool kInPage = true;
NetworkReachability AskTheBrowser() {
    // clang-format off
    const int state = EM_ASM_INT({
        if (typeof navigator === 'undefined') return 2;
        if (navigator.onLine === false) return 0;
        var connection = navigator.connection;
        return connection && connection.type === 'cellular' ? 1 : 2;
    });
    // clang-format on
    if (state == 0) return NetworkReachability::NotReachable;
    return state == 1 ? NetworkReachability::ReachableViaCarrierDataNetwork
                      : NetworkReachability::ReachableViaLocalAreaNetwork;
}
#else
constexpr bool kInPage = false;
NetworkReachability AskTheBrowser() {
    return NetworkReachability::NotReachable;
}
#endif

// The first line of a small sysfs file without its line break; empty when it cannot be read.
std::string ReadFirstLine(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::string line;
    if (in) std::getline(in, line);
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) {
        line.pop_back();
    }
    return line;
}

bool InterfaceIsUp(const std::filesystem::path& interfaceDir) {
    const std::string state = ReadFirstLine(interfaceDir / "operstate");
    if (state == "up") return true;
    // Some drivers (tun devices, a few phone modems) never leave "unknown" while passing traffic.
    return state == "unknown" && ReadFirstLine(interfaceDir / "carrier") == "1";
}

bool IsMobileDataLink(std::string_view name) {
    constexpr std::array<std::string_view, 4> kPrefixes = {"wwan", "rmnet", "ppp", "ccmni"};
    for (std::string_view prefix : kPrefixes) {
        if (name.starts_with(prefix)) return true;
    }
    return false;
}

// The game may ask every frame; one line per folder that cannot be read is enough.
void WarnUnreadableOnce(const std::filesystem::path& dir, const std::error_code& error) {
    static std::mutex mutex;
    static std::set<std::string> warned;
    {
        std::lock_guard lock(mutex);
        if (!warned.insert(dir.string()).second) return;
    }
    Log::Warning(
        fmt::format("network: cannot list the network interfaces in {} ({}); the game "
                    "will act as if there is no internet connection",
                    dir.string(), error.message()));
}

}  // namespace

std::optional<NetworkReachability> ParseReachability(std::string_view text) {
    constexpr std::array kAll = {NetworkReachability::NotReachable,
                                 NetworkReachability::ReachableViaCarrierDataNetwork,
                                 NetworkReachability::ReachableViaLocalAreaNetwork};
    for (NetworkReachability reachability : kAll) {
        if (EqualsIgnoreCase(text, ToString(reachability))) return reachability;
    }
    return std::nullopt;
}

const char* ToString(NetworkReachability reachability) {
    switch (reachability) {
        case NetworkReachability::NotReachable:
            return "none";
        case NetworkReachability::ReachableViaCarrierDataNetwork:
            return "carrier";
        case NetworkReachability::ReachableViaLocalAreaNetwork:
            return "lan";
    }
    return "?";
}

NetworkReachability ProbeSystemReachability(const std::filesystem::path& sysClassNet) noexcept {
    if constexpr (kInPage) return AskTheBrowser();
    try {
        std::error_code error;
        std::filesystem::directory_iterator it(sysClassNet, error);
        if (error) {
            WarnUnreadableOnce(sysClassNet, error);
            return NetworkReachability::NotReachable;
        }
        bool carrier = false;
        for (const std::filesystem::directory_iterator end; it != end; it.increment(error)) {
            if (error) break;
            const std::string name = it->path().filename().string();
            if (name == "lo" || !InterfaceIsUp(it->path())) continue;
            if (!IsMobileDataLink(name)) return NetworkReachability::ReachableViaLocalAreaNetwork;
            carrier = true;
        }
        if (error) WarnUnreadableOnce(sysClassNet, error);
        return carrier ? NetworkReachability::ReachableViaCarrierDataNetwork
                       : NetworkReachability::NotReachable;
    } catch (const std::exception& e) {
        // Only an allocation failure gets here; the probe must not take the frame down with it.
        Log::Error(fmt::format("network: probing the interfaces failed ({})", e.what()));
        return NetworkReachability::NotReachable;
    }
}

}  // namespace engine

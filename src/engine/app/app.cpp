#include "engine/app/app.h"

#include <algorithm>
#include <string>
#include <utility>

#include <fmt/format.h>

#include "engine/core/ascii.h"
#include "engine/core/log.h"

namespace engine {
namespace {

bool IsSpaceOrControl(unsigned char c) {
    return c <= 0x20 || c == 0x7f;
}

// The URL as a log line can show it: quoted, control characters escaped (a refused URL may
// carry a line break or a terminal escape), and cut short when it is very long.
std::string QuoteForLog(std::string_view url) {
    constexpr std::size_t kShown = 200;
    std::string quoted = "\"";
    for (std::size_t i = 0; i < url.size() && i < kShown; ++i) {
        const auto c = static_cast<unsigned char>(url[i]);
        if (c < 0x20 || c == 0x7f) {
            quoted += fmt::format("\\x{:02x}", c);
        } else if (c == '"' || c == '\\') {
            quoted += '\\';
            quoted += static_cast<char>(c);
        } else {
            quoted += static_cast<char>(c);
        }
    }
    quoted += '"';
    if (url.size() > kShown) quoted += fmt::format(" ({} characters)", url.size());
    return quoted;
}

// Why `url` is not a web link we are willing to open, or nothing when it is one.
std::optional<std::string_view> RefusalReason(std::string_view url) {
    if (url.empty()) return "it is empty";
    static_assert(App::kMaxUrlLength == 2048, "the reason below names the limit");
    if (url.size() > App::kMaxUrlLength) return "it is longer than 2048 characters";
    for (char c : url) {
        if (IsSpaceOrControl(static_cast<unsigned char>(c))) {
            return "it contains whitespace or control characters";
        }
    }

    std::string_view rest;
    if (StartsWithIgnoreCase(url, "https://")) {
        rest = url.substr(8);
    } else if (StartsWithIgnoreCase(url, "http://")) {
        rest = url.substr(7);
    } else {
        return "only http:// and https:// links are opened";
    }

    // The authority runs to the first '/', '?' or '#'; it is [user@]host[:port].
    std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    if (const auto at = authority.rfind('@'); at != std::string_view::npos) {
        authority.remove_prefix(at + 1);
    }
    std::string_view host = authority;
    std::string_view port;
    if (authority.starts_with('[')) {
        // An IPv6 literal: its colons are not the port separator.
        const auto close = authority.find(']');
        if (close == std::string_view::npos) return "its IPv6 host has no closing ']'";
        host = authority.substr(0, close + 1);
        port = authority.substr(close + 1);
    } else if (const auto colon = authority.find(':'); colon != std::string_view::npos) {
        host = authority.substr(0, colon);
        port = authority.substr(colon);
    }
    if (host.empty() || host == "[]") return "it has no host";
    if (!port.empty()) {
        if (port.front() != ':') return "it has characters after the host that are not a port";
        for (char c : port.substr(1)) {
            if (c < '0' || c > '9') return "its port is not a number";
        }
    }
    return std::nullopt;
}

}  // namespace

App::App() : urlOpener_(std::make_unique<SystemUrlOpener>()) {}

App::~App() = default;

void App::Quit() {
    if (!quitRequested_) Log::Info("app: quit requested");
    quitRequested_ = true;
}

bool App::OpenURL(std::string_view url) {
    if (const auto reason = RefusalReason(url)) {
        Log::Warning(fmt::format("app: not opening URL {}: {}", QuoteForLog(url), *reason));
        return false;
    }
    if (!urlOpener_) {
        Log::Error(fmt::format("app: cannot open URL {}: no URL opener is set", QuoteForLog(url)));
        return false;
    }
    Log::Info(fmt::format("app: opening URL {}", QuoteForLog(url)));
    if (!urlOpener_->Open(std::string(url))) {
        Log::Error(fmt::format("app: the system could not open URL {}", QuoteForLog(url)));
        return false;
    }
    return true;
}

void App::SetUrlOpener(std::unique_ptr<UrlOpener> opener) {
    urlOpener_ = std::move(opener);
}

NetworkReachability App::InternetReachability() const {
    if (override_) return *override_;
    return ProbeSystemReachability(sysClassNet_);
}

void App::SetReachabilityOverride(std::optional<NetworkReachability> reachability) {
    override_ = reachability;
}

std::optional<NetworkReachability> App::CycleReachabilityOverride() {
    if (!override_) {
        override_ = NetworkReachability::NotReachable;
    } else if (*override_ == NetworkReachability::NotReachable) {
        override_ = NetworkReachability::ReachableViaCarrierDataNetwork;
    } else if (*override_ == NetworkReachability::ReachableViaCarrierDataNetwork) {
        override_ = NetworkReachability::ReachableViaLocalAreaNetwork;
    } else {
        override_.reset();
    }
    Log::Info(fmt::format("app: network reachability {}",
                          override_ ? fmt::format("pretends '{}'", ToString(*override_))
                                    : std::string("follows the system again")));
    return override_;
}

void App::SetNetworkInterfacesPath(std::filesystem::path sysClassNet) {
    sysClassNet_ = std::move(sysClassNet);
}

App::FocusListenerId App::AddFocusListener(std::function<void(bool focused)> listener) {
    const FocusListenerId id = nextFocusListenerId_++;
    focusListeners_.push_back(FocusListener{id, std::move(listener)});
    return id;
}

void App::RemoveFocusListener(FocusListenerId id) {
    if (id == 0) return;  // also the mark of entries already removed during a notification
    auto it = std::find_if(focusListeners_.begin(), focusListeners_.end(),
                           [id](const FocusListener& l) { return l.id == id; });
    if (it == focusListeners_.end()) return;
    if (notifyingFocus_ > 0) {
        // The list is being walked: blank the entry now and drop it once the walk is over.
        it->id = 0;
        it->call = nullptr;
    } else {
        focusListeners_.erase(it);
    }
}

std::size_t App::FocusListenerCount() const {
    return static_cast<std::size_t>(
        std::count_if(focusListeners_.begin(), focusListeners_.end(),
                      [](const FocusListener& l) { return l.id != 0; }));
}

void App::NotifyFocus(bool focused) {
    if (focused == focused_) return;
    focused_ = focused;
    Log::Info(focused ? "app: the game has the focus again" : "app: the game lost the focus");
    ++notifyingFocus_;
    // By index, and only the listeners there when the change came: a listener may add or
    // remove others, which moves the vector.
    const std::size_t count = focusListeners_.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (focusListeners_[i].id == 0) continue;
        // A copy: the listener may remove itself, which would destroy the function mid-call.
        const std::function<void(bool)> call = focusListeners_[i].call;
        if (call) call(focused);
    }
    --notifyingFocus_;
    if (notifyingFocus_ == 0) {
        std::erase_if(focusListeners_, [](const FocusListener& l) { return l.id == 0; });
    }
}

}  // namespace engine

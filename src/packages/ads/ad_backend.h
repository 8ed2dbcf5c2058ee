#pragma once
// The simulated ad servers behind the five networks' SDKs: one per world, among its services.
// Each SDK file (admob.h, applovin.h, ...) turns its network's calls into requests here and its
// answers into that network's own events; the backend decides the answers by the network's
// settings (network_settings.h), keeps time, puts the ads on the screen and keeps a record.
//
//   AdBackend& backend = AdBackend::Of(world);
//   backend.Request(Network::AppLovin, Format::Interstitial, unit, [](const AdBackend::Answer& a) {
//       if (a.Filled()) ...;   // on the main thread, in a later frame's event pump
//   });
//
// Time. The backend runs on unscaled time, so ads work while the game stands at time scale 0
// behind its pause and game-over dialogs. A request is answered `latency` seconds after it was
// made; its answer (filled, or an error) is decided when it is made, from the network's fill and
// a seeded die, so a run repeats exactly. Answers and the SDKs' other events go through one queue
// that the frame loop pumps once a frame (the Update phase, "ads: event pump"), so every handler
// of the game runs on the main thread between frames' work, as on a phone.
//
// Full-screen ads. One at a time covers the screen (ad_screen.h): an interstitial with its
// network's name, "Test Ad" and a close button; a rewarded video that counts down and can be
// skipped. While one shows, the game's audio is paused. In runs without a player at the screen
// (headless, scripted) a shown ad plays its whole length and closes by itself unless a script
// closes or skips it first; with a player, the player closes it.
//
// The record. For each network and format: how many loads, shows and hides the game asked for,
// whether an ad is ready and whether one is on the screen (the automation's `ad:` expressions);
// and a journal of the last events with their times (the inspector, `dump`).

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/frame_loop.h"
#include "engine/core/xorshift.h"
#include "packages/ads/ad_types.h"
#include "packages/ads/network_settings.h"

namespace engine {
class World;
}

namespace ads {

class AdScreen;

class AdBackend {
public:
    // Reads assets/ads/networks.json from the world's assets (a missing file leaves the built-in
    // defaults; a broken one is logged with its place, and the defaults stand) and adds the event
    // pump to the world's frame loop.
    explicit AdBackend(engine::World& world);
    ~AdBackend();
    AdBackend(const AdBackend&) = delete;
    AdBackend& operator=(const AdBackend&) = delete;

    // The world's backend, made on first use.
    static AdBackend& Of(engine::World& world);
    // The world's backend if one was made.
    static AdBackend* Find(engine::World& world);

    engine::World& GetWorld() { return world_; }

    // ----- Settings -----
    const NetworkSettings& Settings(Network network) const { return settings_[IndexOf(network)]; }
    // One setting by its script name (network_settings.h); a new seed restarts the dice.
    bool ChangeSetting(Network network, std::string_view name, std::string_view value,
                       std::string& error);
    void ReplaceSettings(Network network, NetworkSettings settings);
    // Whether a player closes full-screen ads (a window with no script). Otherwise each plays
    // its length and closes by itself.
    void SetPlayerCloses(bool playerCloses) { playerCloses_ = playerCloses; }
    bool PlayerCloses() const { return playerCloses_; }

    // Unscaled seconds the backend has run.
    double Now() const { return now_; }

    // ----- Requests -----
    using AdId = std::uint64_t;
    // Why a request got no ad; each SDK turns these into its own codes and messages.
    enum class Failure {
        None,
        NoFill,       // the network had no ad for it
        NoNetwork,    // the device is offline, or the network's servers are
        InvalidUnit,  // an empty unit id, or a placeholder ("YOUR_AD_UNIT_ID")
        Forced,       // the settings' `error`: `code` holds it
    };
    struct Answer {
        AdId ad = 0;
        Failure failure = Failure::None;
        int code = 0;  // Forced: the network's own code
        bool Filled() const { return ad != 0; }
    };
    // Asks `network` for an ad of `format` for `unit`; `answer` is called from the event pump
    // once the network's latency has passed (not at all if the backend goes first). The caller
    // counts the game's loads (CountLoad).
    void Request(Network network, Format format, std::string unit,
                 std::function<void(const Answer&)> answer);
    // Requests asked for and not yet answered.
    std::size_t PendingRequests(Network network, Format format) const;

    // A filled ad is live until it is shown, expires or is discarded.
    bool IsLive(AdId ad) const;
    // The SDK lets go of an ad (its handle was destroyed).
    void Discard(AdId ad);
    // `call` runs from the event pump when `ad` expires, if it is still live then.
    void OnExpiry(AdId ad, std::function<void()> call);

    // ----- Events and timers -----
    // An SDK event for the game, delivered in the next pump (this frame's, if it has not run).
    void Post(std::function<void()> event);
    // An SDK's own timer (an automatic reload): `call` runs from the pump `seconds` from now.
    void After(double seconds, std::function<void()> call, std::string what);
    // The network timers still to fire, with their seconds left (the inspector).
    struct PendingTimer {
        std::string what;
        double secondsLeft = 0.0;
    };
    std::vector<PendingTimer> PendingTimers() const;

    // ----- Full-screen ads -----
    struct Playback {
        std::function<void()> opened;    // on the screen
        std::function<void()> finished;  // played to its end (the reward of a rewarded video)
        // Gone from the screen; `watchedToTheEnd` false when it was skipped or closed early.
        std::function<void(bool watchedToTheEnd)> closed;
    };
    // Puts the live `ad` on the screen. False with `why` when it cannot show (not live, already
    // shown, expired, another ad on the screen); nothing is then posted.
    bool ShowFullScreen(AdId ad, Playback playback, std::string& why);
    bool FullScreenShowing() const { return static_cast<bool>(playing_); }
    // Ends the ad on the screen as the player's close or skip button would (the two end it
    // alike), if it is `network`'s. False with `error` naming what is on the screen otherwise.
    bool EndFullScreen(Network network, std::string& error);
    // The player's buttons on the ad: CLOSE and SKIP end it the same way (EndAsThePlayer).
    void CloseButton() { EndAsThePlayer(); }
    void SkipButton() { EndAsThePlayer(); }
    // Seconds left of the ad on the screen (0 when none).
    double FullScreenSecondsLeft() const;

    // ----- Banners -----
    using BannerId = std::uint64_t;
    // A place for `network`'s banner, hidden and empty until an ad is set.
    BannerId AddBanner(Network network, std::string unit, BannerSlot slot, BannerSize size);
    void SetBannerAd(BannerId banner, AdId ad);
    void SetBannerSlot(BannerId banner, BannerSlot slot);
    // Shows or hides it; the game's shows and hides are counted by the SDKs (CountShow, CountHide).
    void SetBannerVisible(BannerId banner, bool visible);
    bool BannerVisible(BannerId banner) const;
    bool BannerHasAd(BannerId banner) const;
    void RemoveBanner(BannerId banner);

    // ----- The record -----
    struct Activity {
        int loads = 0;  // loads, caches and requests the game asked for
        int shows = 0;
        int hides = 0;
    };
    const Activity& ActivityOf(Network network, Format format) const {
        return activity_[IndexOf(network)][IndexOf(format)];
    }
    // The SDKs count the game's own calls; their automatic reloads are not counted.
    void CountLoad(Network network, Format format) { ++Mutable(network, format).loads; }
    void CountShow(Network network, Format format) { ++Mutable(network, format).shows; }
    void CountHide(Network network, Format format) { ++Mutable(network, format).hides; }
    // Whether `network` holds a live ad of `format` that has not been shown.
    bool AnyReady(Network network, Format format) const;
    // Whether an ad of `network` and `format` is on the screen.
    bool AnyVisible(Network network, Format format) const;

    struct JournalEntry {
        double time = 0.0;
        Network network = Network::AdMob;
        Format format = Format::Interstitial;
        std::string what;
    };
    // What an SDK told the game, with the backend's time (the last kJournalLength).
    void Note(Network network, Format format, std::string what);
    const std::deque<JournalEntry>& Journal() const { return journal_; }
    static constexpr std::size_t kJournalLength = 64;

    // The drawn ads, for the inspector and tests.
    AdScreen& Screen() { return *screen_; }

    // ----- The frame -----
    // Moves time on by `unscaledSeconds`, then delivers what fell due: answers, timers, expiries,
    // the ad on the screen reaching its end, and the queued events, in order.
    void Pump(double unscaledSeconds);

private:
    struct Ad {
        AdId id = 0;
        Network network = Network::AdMob;
        Format format = Format::Interstitial;
        std::string unit;
        double expiresAt = 0.0;
        bool shown = false;
        bool discarded = false;
        bool expired = false;
        std::function<void()> onExpiry;
    };
    struct Timer {
        double due = 0.0;
        std::uint64_t order = 0;
        std::function<void()> call;
        std::string what;
        // A request's answer: counted as pending for its network and format.
        bool isRequest = false;
        Network network = Network::AdMob;
        Format format = Format::Interstitial;
    };
    struct Playing {
        AdId ad = 0;
        Network network = Network::AdMob;
        Format format = Format::Interstitial;
        double length = 0.0;
        double elapsed = 0.0;
        bool finished = false;
        Playback playback;
        std::uint64_t audioHold = 0;
    };
    struct Banner {
        BannerId id = 0;
        Network network = Network::AdMob;
        std::string unit;
        BannerSlot slot = BannerSlot::BottomCenter;
        BannerSize size;
        AdId ad = 0;
        bool visible = false;
    };

    Activity& Mutable(Network network, Format format) {
        return activity_[IndexOf(network)][IndexOf(format)];
    }
    Ad* FindAd(AdId id);
    const Ad* FindAd(AdId id) const;
    Banner* FindBanner(BannerId id);
    const Banner* FindBanner(BannerId id) const;
    bool DeviceOnline() const;
    Answer Decide(Network network, const std::string& unit);
    void Schedule(Timer timer);
    void FinishPlaying();
    // Ends the ad on the screen as the player does: watched if it played to its end or is an
    // interstitial, left early otherwise.
    void EndAsThePlayer();
    void Close(bool watchedToTheEnd);
    void Tidy();
    void LoadSettingsFile();

    engine::World& world_;
    engine::FrameLoop* loop_ = nullptr;
    engine::FrameLoop::SystemId pump_ = 0;
    AllNetworkSettings settings_;
    std::array<engine::Xorshift32, kNetworkCount> dice_;
    bool playerCloses_ = false;
    double now_ = 0.0;
    AdId nextAd_ = 1;
    BannerId nextBanner_ = 1;
    std::uint64_t nextOrder_ = 1;
    std::vector<Ad> ads_;
    std::vector<Timer> timers_;  // sorted by (due, order)
    std::vector<std::function<void()>> events_;
    std::vector<std::function<void()>> delivering_;  // the pump's scratch, kept for its capacity
    std::unique_ptr<Playing> playing_;
    std::vector<Banner> banners_;
    std::array<std::array<Activity, kFormatCount>, kNetworkCount> activity_{};
    std::deque<JournalEntry> journal_;
    std::unique_ptr<AdScreen> screen_;
};

}  // namespace ads

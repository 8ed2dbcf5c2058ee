/*
 * Plays the part of the ad networks' servers on a clock of its own. A request's outcome is settled
 * at once but travels as a timer in the sorted list timers_; Pump moves the clock on, collects the
 * timers that fell due and the posted events, and runs them as one batch. Full-screen ads and
 * banners refer to the records in ads_ by id, and those records are flagged when used up and
 * erased later by Tidy. Callbacks to the SDKs are queued, not called on the spot, so time, answers
 * and callbacks stand still unless Pump is called.
 */
#include "packages/ads/ad_backend.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include <fmt/format.h>

#include "engine/app/app.h"
#include "engine/audio/audio_listener.h"
#include "engine/core/log.h"
#include "engine/core/services.h"
#include "engine/core/world.h"
#include "engine/scene/asset_store.h"
#include "packages/ads/ad_screen.h"

namespace ads {
namespace {

// What a placeholder unit id of the SDKs' samples starts with.
constexpr std::string_view kPlaceholderUnit = "YOUR_";

}  // namespace

AdBackend::AdBackend(engine::World& world)
    : world_(world),
      settings_(DefaultNetworkSettings()),
      screen_(std::make_unique<AdScreen>(world)) {
    // Must come before the dice are made: the file may change the seeds they start from.
    LoadSettingsFile();
    for (const Network network : kNetworks) {
        dice_[IndexOf(network)] = engine::Xorshift32(Settings(network).seed);
    }
    loop_ = world.GetServices().Find<engine::FrameLoop>();
    // In a world without a frame loop nothing pumps the backend by itself; its owner has to call
    // Pump.
    if (loop_) {
        pump_ = loop_->Add(engine::FramePhase::Update, "ads: event pump",
                           [this](float seconds) { Pump(seconds); });
    }
    timers_.reserve(16);
    events_.reserve(16);
    delivering_.reserve(16);
}

AdBackend::~AdBackend() {
    // The registered pump captures `this`, so it has to leave the loop before the backend is gone.
    // loop_ is a plain pointer, so the loop must still exist here.
    if (loop_) loop_->Remove(pump_);
}

AdBackend& AdBackend::Of(engine::World& world) {
    return world.GetServices().FindOrEmplace<AdBackend>(world);
}

AdBackend* AdBackend::Find(engine::World& world) {
    return world.GetServices().Find<AdBackend>();
}

void AdBackend::LoadSettingsFile() {
    auto* assets = world_.GetServices().Find<engine::AssetStore>();
    // A world without an asset store keeps the built-in settings silently, just as an unopened
    // file does; only text that fails to read is logged.
    if (!assets) return;
    const std::filesystem::path path = assets->Root() / "ads" / "networks.json";
    std::ifstream in(path, std::ios::binary);
    if (!in) return;
    std::ostringstream text;
    text << in.rdbuf();
    std::string error;
    if (!ReadNetworkSettings(text.str(), path.string(), settings_, error)) {
        engine::Log::Error(error + "; the ad networks keep their built-in settings");
    }
}

bool AdBackend::ChangeSetting(Network network, std::string_view name, std::string_view value,
                              std::string& error) {
    if (!ApplySetting(settings_[IndexOf(network)], name, value, error)) return false;
    // Setting the seed restarts the die even when the value is the same as before, which lets a
    // script replay the same rolls. A refused setting returns above and leaves the die alone.
    if (name == "seed") dice_[IndexOf(network)] = engine::Xorshift32(Settings(network).seed);
    return true;
}

void AdBackend::ReplaceSettings(Network network, NetworkSettings settings) {
    // Compared before the settings are overwritten. Unlike ChangeSetting, an unchanged seed lets
    // the die carry on from where it is.
    const bool reseed = settings.seed != Settings(network).seed;
    settings_[IndexOf(network)] = std::move(settings);
    if (reseed) dice_[IndexOf(network)] = engine::Xorshift32(Settings(network).seed);
}

// ----- Requests -----

bool AdBackend::DeviceOnline() const {
    const auto* app = world_.GetServices().Find<engine::App>();
    // A world without an App counts as online.
    return !app || app->InternetReachability() != engine::NetworkReachability::NotReachable;
}

// The first cause that applies wins: a bad unit id is reported even when offline, and being
// offline hides a forced error. None of these three throws the die. A filled result still has ad 0
// here, as the id is given out only on delivery.
AdBackend::Answer AdBackend::Decide(Network network, const std::string& unit) {
    const NetworkSettings& s = Settings(network);
    Answer answer;
    if (unit.empty() || unit.starts_with(kPlaceholderUnit)) {
        answer.failure = Failure::InvalidUnit;
    } else if (s.offline || !DeviceOnline()) {
        answer.failure = Failure::NoNetwork;
    } else if (s.error) {
        answer.failure = Failure::Forced;
        answer.code = *s.error;
    } else {
        // The die is thrown for every request that reaches the network, so that changing the
        // fill does not shift which of the later requests fill.
        const float roll = static_cast<float>(dice_[IndexOf(network)].Next() % 10000u) / 10000.0f;
        // The roll runs from 0.0000 to 0.9999, so a fill of 1 fills each request and a fill of 0
        // none. A draw ending in 7345 gives 0.7345: no ad at a fill of 0.7, an ad at 0.8.
        if (roll >= s.fill) answer.failure = Failure::NoFill;
    }
    return answer;
}

void AdBackend::Request(Network network, Format format, std::string unit,
                        std::function<void(const Answer&)> answer) {
    // Decided before `unit` is moved into the callback below. Settings changed while the request
    // is under way no longer alter whether it fills or when it is due.
    Answer decided = Decide(network, unit);
    const double latency = Settings(network).latency;
    Timer timer;
    timer.due = now_ + latency;
    timer.what =
        fmt::format("{} {} request for \"{}\"", DisplayName(network), ToString(format), unit);
    timer.isRequest = true;
    timer.network = network;
    timer.format = format;
    timer.call = [this, network, format, unit = std::move(unit), decided,
                  answer = std::move(answer)]() mutable {
        if (decided.failure == Failure::None) {
            Ad ad;
            ad.id = nextAd_++;
            ad.network = network;
            ad.format = format;
            ad.unit = unit;
            // The lifetime starts at delivery, with the expiry set at that moment. With a latency
            // of 2 and an expiry of 10, a request made at 5 and delivered at 7 expires at 17.
            ad.expiresAt = now_ + Settings(network).expiry;
            ads_.push_back(std::move(ad));
            decided.ad = ads_.back().id;
        }
        // The record is in ads_ by now, so the handler can show the ad or give it to a banner
        // straight away. `answer` is called unchecked and must hold a function.
        answer(decided);
    };
    Schedule(std::move(timer));
}

// Pump takes a timer out of the list before running it, so a request no longer counts as pending
// inside its own answer.
std::size_t AdBackend::PendingRequests(Network network, Format format) const {
    return static_cast<std::size_t>(std::count_if(
        timers_.begin(), timers_.end(),
        [&](const Timer& t) { return t.isRequest && t.network == network && t.format == format; }));
}

// The pointer holds only until ads_ grows or is tidied, so keep the id instead. Ids start at 1 and
// are not reused: 0 or a forgotten ad gives null.
AdBackend::Ad* AdBackend::FindAd(AdId id) {
    for (Ad& ad : ads_) {
        if (ad.id == id) return &ad;
    }
    return nullptr;
}

const AdBackend::Ad* AdBackend::FindAd(AdId id) const {
    return const_cast<AdBackend*>(this)->FindAd(id);
}

bool AdBackend::IsLive(AdId id) const {
    const Ad* ad = FindAd(id);
    return ad && !ad->shown && !ad->discarded && !ad->expired;
}

// Only flags the record; Tidy erases it later. Dropping the callback also frees whatever it
// captured.
void AdBackend::Discard(AdId id) {
    if (Ad* ad = FindAd(id)) {
        ad->discarded = true;
        ad->onExpiry = nullptr;
    }
}

void AdBackend::OnExpiry(AdId id, std::function<void()> call) {
    // One callback per ad: a second call replaces the first, and an unknown id is ignored.
    if (Ad* ad = FindAd(id)) ad->onExpiry = std::move(call);
}

// ----- Events and timers -----

void AdBackend::Post(std::function<void()> event) {
    events_.push_back(std::move(event));
}

// Even a delay of zero goes through the timer list. Called from a handler, it waits for the next
// pump, while an event given to Post there can still go out in the same one.
void AdBackend::After(double seconds, std::function<void()> call, std::string what) {
    Timer timer;
    timer.due = now_ + std::max(0.0, seconds);
    timer.call = std::move(call);
    timer.what = std::move(what);
    Schedule(std::move(timer));
}

void AdBackend::Schedule(Timer timer) {
    // Numbered before the search, which compares it. Equal due times keep the order they were made
    // in: with timers due at 1.0 and 2.0, a new one due at 1.0 lands between them.
    timer.order = nextOrder_++;
    const auto at =
        std::upper_bound(timers_.begin(), timers_.end(), timer, [](const Timer& a, const Timer& b) {
            return a.due < b.due || (a.due == b.due && a.order < b.order);
        });
    timers_.insert(at, std::move(timer));
}

// Soonest first, as timers_ is sorted; answers to requests are listed along with the SDKs' own
// timers.
std::vector<AdBackend::PendingTimer> AdBackend::PendingTimers() const {
    std::vector<PendingTimer> pending;
    pending.reserve(timers_.size());
    for (const Timer& t : timers_)
        pending.push_back({t.what, std::max(0.0, t.due - now_)});
    return pending;
}

// ----- Full-screen ads -----

bool AdBackend::ShowFullScreen(AdId id, Playback playback, std::string& why) {
    Ad* ad = FindAd(id);
    // The comma expression sets `why` and then returns false.
    if (!ad || ad->discarded) return why = "the ad is gone", false;
    if (ad->shown) return why = "the ad was shown already", false;
    if (ad->expired) return why = "the ad has expired", false;
    if (playing_) {
        return why = fmt::format("a {} {} ad is on the screen", DisplayName(playing_->network),
                                 ToString(playing_->format)),
               false;
    }
    // Marked only once every refusal is past, so an ad turned away because another is playing
    // stays live and can be tried again.
    ad->shown = true;
    ad->onExpiry = nullptr;
    auto playing = std::make_unique<Playing>();
    playing->ad = id;
    playing->network = ad->network;
    playing->format = ad->format;
    const NetworkSettings& s = Settings(ad->network);
    // Fixed for this showing; a later change of settings does not stretch or cut an ad already
    // playing.
    playing->length = ad->format == Format::Rewarded ? s.rewardedSeconds : s.interstitialSeconds;
    playing->playback = std::move(playback);
    if (auto* ears = world_.GetServices().Find<engine::AudioListener>()) {
        // The hold is kept with the ad because Close needs it to resume the sound.
        playing->audioHold =
            ears->Pause(fmt::format("{} {} ad", DisplayName(ad->network), ToString(ad->format)));
    }
    screen_->ShowFullScreen(ad->network, ad->format);
    screen_->UpdateFullScreen(playing->length, playing->length, false);
    // Queued first, so the SDK hears opened before finished and closed.
    if (playing->playback.opened) Post(playing->playback.opened);
    playing_ = std::move(playing);
    return true;
}

double AdBackend::FullScreenSecondsLeft() const {
    return playing_ ? std::max(0.0, playing_->length - playing_->elapsed) : 0.0;
}

void AdBackend::FinishPlaying() {
    // Pump comes here on each frame past the end while the ad waits for the player to close it;
    // the flag keeps the reward from being posted twice.
    if (!playing_ || playing_->finished) return;
    playing_->finished = true;
    if (playing_->playback.finished) Post(playing_->playback.finished);
    screen_->UpdateFullScreen(0.0, playing_->length, true);
}

void AdBackend::Close(bool watchedToTheEnd) {
    if (!playing_) return;
    // Taken out of playing_ first, so the screen is already free when the closed callback runs and
    // that callback can show the next ad.
    std::unique_ptr<Playing> playing = std::move(playing_);
    screen_->HideFullScreen();
    if (auto* ears = world_.GetServices().Find<engine::AudioListener>()) {
        ears->Resume(playing->audioHold);
    }
    if (auto closed = std::move(playing->playback.closed)) {
        Post([closed = std::move(closed), watchedToTheEnd] { closed(watchedToTheEnd); });
    }
}

bool AdBackend::EndFullScreen(Network network, std::string& error) {
    if (!playing_) return error = "no ad is on the screen", false;
    if (playing_->network != network) {
        return error = fmt::format("the ad on the screen is {}'s, not {}'s",
                                   DisplayName(playing_->network), DisplayName(network)),
               false;
    }
    EndAsThePlayer();
    return true;
}

void AdBackend::EndAsThePlayer() {
    if (!playing_) return;
    // Played to its end, or an interstitial (no reward to lose), it was watched; a rewarded video
    // still playing is left early, closed or skipped alike.
    Close(playing_->finished || playing_->format != Format::Rewarded);
}

// ----- Banners -----

AdBackend::Banner* AdBackend::FindBanner(BannerId id) {
    for (Banner& banner : banners_) {
        if (banner.id == id) return &banner;
    }
    return nullptr;
}

const AdBackend::Banner* AdBackend::FindBanner(BannerId id) const {
    return const_cast<AdBackend*>(this)->FindBanner(id);
}

AdBackend::BannerId AdBackend::AddBanner(Network network, std::string unit, BannerSlot slot,
                                         BannerSize size) {
    Banner banner;
    banner.id = nextBanner_++;
    banner.network = network;
    banner.unit = std::move(unit);
    banner.slot = slot;
    banner.size = size;
    banners_.push_back(std::move(banner));
    return banners_.back().id;
}

void AdBackend::SetBannerAd(BannerId id, AdId ad) {
    if (Banner* banner = FindBanner(id)) {
        // Setting the same ad again must not discard it; only a different one lets the old ad go.
        if (banner->ad != 0 && banner->ad != ad) Discard(banner->ad);
        banner->ad = ad;
        // A banner on the screen is used: it stays good while shown.
        if (Ad* record = FindAd(ad)) record->onExpiry = nullptr;
    }
}

void AdBackend::SetBannerSlot(BannerId id, BannerSlot slot) {
    Banner* banner = FindBanner(id);
    if (!banner) return;
    banner->slot = slot;
    // A hidden banner just remembers the slot; SetBannerVisible passes it on when the banner is
    // shown.
    if (banner->visible) screen_->SetBanner(id, banner->network, slot, banner->size, true);
}

void AdBackend::SetBannerVisible(BannerId id, bool visible) {
    Banner* banner = FindBanner(id);
    if (!banner) return;
    // An empty banner has nothing to show.
    visible = visible && banner->ad != 0;
    // A show asked for while the banner is empty is not remembered: ask again after SetBannerAd.
    banner->visible = visible;
    screen_->SetBanner(id, banner->network, banner->slot, banner->size, visible);
}

bool AdBackend::BannerVisible(BannerId id) const {
    const Banner* banner = FindBanner(id);
    return banner && banner->visible;
}

bool AdBackend::BannerHasAd(BannerId id) const {
    const Banner* banner = FindBanner(id);
    return banner && banner->ad != 0;
}

void AdBackend::RemoveBanner(BannerId id) {
    auto it =
        std::find_if(banners_.begin(), banners_.end(), [&](const Banner& b) { return b.id == id; });
    if (it == banners_.end()) return;
    // Needs the banner's record, so it comes before the erase. Once no banner holds the ad, Tidy
    // may forget it.
    if (it->ad != 0) Discard(it->ad);
    banners_.erase(it);
    screen_->RemoveBanner(id);
}

// ----- The record -----

bool AdBackend::AnyReady(Network network, Format format) const {
    // A banner is ready while it holds an ad, on the screen or not; a filled banner ad that no
    // banner has been given does not count.
    if (format == Format::Banner) {
        return std::any_of(banners_.begin(), banners_.end(),
                           [&](const Banner& b) { return b.network == network && b.ad != 0; });
    }
    return std::any_of(ads_.begin(), ads_.end(), [&](const Ad& ad) {
        return ad.network == network && ad.format == format && IsLive(ad.id);
    });
}

bool AdBackend::AnyVisible(Network network, Format format) const {
    if (format == Format::Banner) {
        return std::any_of(banners_.begin(), banners_.end(),
                           [&](const Banner& b) { return b.network == network && b.visible; });
    }
    return playing_ && playing_->network == network && playing_->format == format;
}

void AdBackend::Note(Network network, Format format, std::string what) {
    // Makes room first, so the journal stays within its length: the 65th note pushes out the
    // first.
    if (journal_.size() == kJournalLength) journal_.pop_front();
    journal_.push_back({now_, network, format, std::move(what)});
}

// ----- The frame -----

void AdBackend::Tidy() {
    // Ads that can never be used again are forgotten, except the one on the screen and those
    // a banner holds.
    std::erase_if(ads_, [&](const Ad& ad) {
        // Its shown flag was set when it opened, so without this test it would be erased while
        // still playing.
        if (playing_ && playing_->ad == ad.id) return false;
        if (std::any_of(banners_.begin(), banners_.end(),
                        [&](const Banner& b) { return b.ad == ad.id; })) {
            return false;
        }
        return ad.shown || ad.discarded || ad.expired;
    });
}

// The order matters: the playing ad and the expiries post their events first, then the due timers
// are collected, and only then do handlers run. What the first two steps raise therefore goes out
// in this same pump.
void AdBackend::Pump(double unscaledSeconds) {
    now_ += std::max(0.0, unscaledSeconds);

    // The ad on the screen plays on.
    if (playing_) {
        playing_->elapsed += unscaledSeconds;
        if (playing_->elapsed >= playing_->length) FinishPlaying();
        screen_->UpdateFullScreen(FullScreenSecondsLeft(), playing_->length, playing_->finished);
        // FinishPlaying has queued its event already, so the reward reaches the SDK before the
        // close.
        if (playing_->finished && !playerCloses_) Close(true);
    }

    // Expiries: each ad once, while still live.
    for (Ad& ad : ads_) {
        if (ad.expired || ad.shown || ad.discarded || ad.expiresAt > now_) continue;
        // An ad held by a banner does not expire, however long the banner keeps it.
        if (std::any_of(banners_.begin(), banners_.end(),
                        [&](const Banner& b) { return b.ad == ad.id; })) {
            continue;
        }
        ad.expired = true;
        if (ad.onExpiry) Post(std::move(ad.onExpiry));
        // A moved-from std::function is left in an unspecified state; this makes it surely empty.
        ad.onExpiry = nullptr;
    }

    // Timers and answers that fell due, in order; ones they start wait for a later frame.
    std::size_t due = 0;
    // The list is sorted by due time, so the first timer still in the future ends the search.
    while (due < timers_.size() && timers_[due].due <= now_)
        ++due;
    if (due > 0) {
        // Moved out and erased before any of them runs, because a handler may call Request or
        // After and so insert into timers_.
        for (std::size_t i = 0; i < due; ++i)
            delivering_.push_back(std::move(timers_[i].call));
        timers_.erase(timers_.begin(), timers_.begin() + static_cast<std::ptrdiff_t>(due));
    }

    // Events posted since the last pump come first: they were raised earlier.
    if (!events_.empty() || !delivering_.empty()) {
        std::vector<std::function<void()>> batch;
        // Handlers may call Post, which then appends to the emptied events_ and not to the batch
        // being walked.
        batch.swap(events_);
        for (auto& call : delivering_)
            batch.push_back(std::move(call));
        delivering_.clear();
        for (auto& event : batch) {
            if (event) event();
        }
        // Events that these raised go out in the same pump, as an SDK's callbacks follow one
        // another; a chain that never ends is cut after a bound.
        for (int round = 0; round < 8 && !events_.empty(); ++round) {
            // Emptied before the swap; otherwise the calls just run would land in events_ and run
            // again.
            batch.clear();
            batch.swap(events_);
            // Where each event posts the next, the first batch and these eight rounds deliver nine
            // links; the tenth stays in events_ for the next pump.
            for (auto& event : batch) {
                if (event) event();
            }
        }
        // Runs after the last handler, so records they used up go at once. A pump that delivers
        // nothing skips it, and IsLive already rejects the flagged records that remain.
        Tidy();
    }
}

}  // namespace ads

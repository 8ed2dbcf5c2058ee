/*
 * Draws the simulated ads with the engine's interface: one full-screen panel, reused from ad to
 * ad, and a strip for each banner id. Nothing exists until the first ad is shown, when Build makes
 * two canvases under one root. ShowFullScreen resets the panel, UpdateFullScreen moves a rewarded
 * ad's progress along, and HideFullScreen puts the panel away. Banners live in strips_, where
 * SetBanner creates or updates an entry and RemoveBanner drops it. Presses on the buttons go to
 * AdBackend and change nothing here directly.
 */
#include "packages/ads/ad_screen.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/registry.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "packages/ads/ad_backend.h"

namespace ads {

// The targets of the drawn ads' buttons: they pass the player's press on to the backend.
class AdScreenButtons : public engine::Component {
public:
    void Close() {
        if (AdBackend* backend = AdBackend::Find(GetWorld())) backend->CloseButton();
    }
    void Skip() {
        if (AdBackend* backend = AdBackend::Find(GetWorld())) backend->SkipButton();
    }
};

// The names passed to MakeButton in Build are looked up among these strings, so both places must
// change together.
HS_REGISTER_TYPE(AdScreenButtons) {
    type.Method("Close", &AdScreenButtons::Close).Method("Skip", &AdScreenButtons::Skip);
}

namespace {

constexpr int kUiLayer = 5;
// Lower than the inspector's sorting order of 1000, so an open inspector covers the banners.
constexpr int kBannerSortingOrder = 900;

// Each network's colour, so that a tester sees at a glance whose ad is up.
engine::Color ColourOf(Network network) {
    switch (network) {
        case Network::Quendra:
            return {0.18f, 0.2f, 0.26f, 1.0f};
        case Network::AdMob:
            return {0.16f, 0.42f, 0.85f, 1.0f};
        case Network::AppLovin:
            return {0.12f, 0.55f, 0.62f, 1.0f};
        case Network::Chartboost:
            return {0.3f, 0.52f, 0.18f, 1.0f};
        case Network::AdColony:
            return {0.62f, 0.2f, 0.3f, 1.0f};
    }
    // Reached only by a value outside the enum's listed networks. With no default branch in the
    // switch, a compiler that warns about unhandled cases can point out a newly added network.
    return {0.2f, 0.2f, 0.2f, 1.0f};
}

engine::SceneObject& Child(engine::World& world, engine::SceneObject& parent, std::string name) {
    engine::SceneObject& object =
        world.CreateObject(std::move(name), engine::kPersistentScene, &parent.transform);
    object.SetLayer(kUiLayer);
    return object;
}

// With equal anchors the size is the rect's own size. With anchors that span the parent it is
// added to the parent's size, so zero means filling it, as the panel and the progress bar do.
engine::RectTransform& Rect(engine::SceneObject& object, engine::Vector2 anchorMin,
                            engine::Vector2 anchorMax, engine::Vector2 position,
                            engine::Vector2 size) {
    auto& rect = object.AddComponent<engine::RectTransform>();
    rect.anchorMin = anchorMin;
    rect.anchorMax = anchorMax;
    rect.anchoredPosition = position;
    rect.sizeDelta = size;
    return rect;
}

engine::Text& Label(engine::World& world, engine::SceneObject& parent, std::string name,
                    engine::Vector2 position, engine::Vector2 size, int fontSize,
                    std::string_view text) {
    engine::SceneObject& object = Child(world, parent, std::move(name));
    // Anchored to the parent's centre with y upwards: on the panel, 160 puts the network's name
    // above the middle and -160 the countdown below it.
    Rect(object, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
    auto& label = object.AddComponent<engine::Text>();
    label.fontSize = fontSize;
    label.SetText(text);
    label.outlineWidth = 2.0f;
    return label;
}

engine::SceneObject& MakeButton(engine::World& world, engine::SceneObject& parent,
                                engine::Component& target, std::string name, std::string_view label,
                                engine::Vector2 anchor, engine::Vector2 position,
                                const char* method) {
    engine::SceneObject& object = Child(world, parent, std::move(name));
    Rect(object, anchor, anchor, position, {300.0f, 110.0f});
    auto& image = object.AddComponent<engine::Image>();
    image.color = {0.05f, 0.05f, 0.05f, 0.85f};
    image.cornerRadius = 20.0f;
    image.outlineWidth = 3.0f;
    image.outlineColor = {1.0f, 1.0f, 1.0f, 0.9f};
    object.AddComponent<engine::Button>().onClick.Add(target, method);
    Label(world, object, "Label", {0.0f, 0.0f}, {300.0f, 110.0f}, 48, label);
    return object;
}

// Anchors run from 0 to 1 with y upwards, so a y of 1 is the top edge. SetBanner uses the result
// as the pivot too, which keeps a strip inside the screen at its edge or corner.
engine::Vector2 AnchorOf(BannerSlot slot) {
    switch (slot) {
        case BannerSlot::TopLeft:
            return {0.0f, 1.0f};
        case BannerSlot::TopCenter:
            return {0.5f, 1.0f};
        case BannerSlot::TopRight:
            return {1.0f, 1.0f};
        case BannerSlot::Center:
            return {0.5f, 0.5f};
        case BannerSlot::BottomLeft:
            return {0.0f, 0.0f};
        case BannerSlot::BottomCenter:
            return {0.5f, 0.0f};
        case BannerSlot::BottomRight:
            return {1.0f, 0.0f};
    }
    return {0.5f, 0.0f};
}

}  // namespace

AdScreen::AdScreen(engine::World& world) : world_(world) {}

// Runs its body once. ShowFullScreen and MakeStrip call it first, since they use the refs it sets
// without testing them.
void AdScreen::Build() {
    if (root_) return;
    engine::SceneObject& root = world_.CreateObject("AdScreen", engine::kPersistentScene);
    root_ = &root;
    auto& buttons = root.AddComponent<AdScreenButtons>();

    engine::SceneObject& banners = Child(world_, root, "Banners");
    Rect(banners, {0.0f, 0.0f}, {0.0f, 0.0f}, {0.0f, 0.0f}, {1920.0f, 1080.0f});
    banners.AddComponent<engine::Canvas>().sortingOrder = kBannerSortingOrder;
    // Taps on a banner are not followed to an advertiser: they go on to what lies beneath.
    banners.AddComponent<engine::CanvasGroup>().blocksRaycasts = false;
    bannerCanvas_ = &banners;

    engine::SceneObject& overlay = Child(world_, root, "FullScreen");
    Rect(overlay, {0.0f, 0.0f}, {0.0f, 0.0f}, {0.0f, 0.0f}, {1920.0f, 1080.0f});
    overlay.AddComponent<engine::Canvas>().overlay = true;

    engine::SceneObject& panel = Child(world_, overlay, "Ad");
    Rect(panel, {0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {0.0f, 0.0f});
    panel.AddComponent<engine::Image>();
    panel_ = &panel;
    network_ = &Label(world_, panel, "Network", {0.0f, 160.0f}, {1600.0f, 200.0f}, 150, "");
    kind_ = &Label(world_, panel, "TestAd", {0.0f, 0.0f}, {1600.0f, 100.0f}, 70, "Test Ad");
    countdown_ = &Label(world_, panel, "Countdown", {0.0f, -160.0f}, {1600.0f, 100.0f}, 60, "");
    engine::SceneObject& track = Child(world_, panel, "Progress");
    Rect(track, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, -260.0f}, {900.0f, 24.0f});
    auto& trackImage = track.AddComponent<engine::Image>();
    trackImage.color = {1.0f, 1.0f, 1.0f, 0.2f};
    trackImage.cornerRadius = 12.0f;
    trackImage.raycastTarget = false;
    engine::SceneObject& bar = Child(world_, track, "Bar");
    // The bar covers the whole track, and its fill amount, from 0 to 1, decides how much of it is
    // drawn.
    Rect(bar, {0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {0.0f, 0.0f});
    auto& barImage = bar.AddComponent<engine::Image>();
    barImage.color = {1.0f, 0.82f, 0.2f, 1.0f};
    barImage.cornerRadius = 12.0f;
    barImage.raycastTarget = false;
    barImage.fillAmount = 0.0f;
    progressTrack_ = &track;
    progress_ = &barImage;
    closeButton_ = &MakeButton(world_, panel, buttons, "Close", "CLOSE", {1.0f, 1.0f},
                               {-190.0f, -95.0f}, "Close");
    skipButton_ =
        &MakeButton(world_, panel, buttons, "Skip", "SKIP", {1.0f, 0.0f}, {-190.0f, 95.0f}, "Skip");
    // The panel waits inactive, which FullScreenPanel reports as no ad showing.
    panel.SetActive(false);
}

void AdScreen::ShowFullScreen(Network network, Format format) {
    Build();
    format_ = format;
    // A countdown is never below zero, so -1 cannot match it, and the first update of a rewarded
    // ad writes its text even if the last ad ended on the same number.
    shownSeconds_ = -1;
    shownFinished_ = false;
    if (auto* image = panel_->GetComponent<engine::Image>()) image->color = ColourOf(network);
    network_->SetText(DisplayName(network));
    kind_->SetText(format == Format::Rewarded ? "Test Ad: rewarded video" : "Test Ad");
    countdown_->SetText("");
    // A rewarded ad starts with the progress bar and Skip, and gets Close when UpdateFullScreen is
    // told it has finished. Other formats have Close from the start and no progress.
    progressTrack_->SetActive(format == Format::Rewarded);
    progress_->SetFillAmount(0.0f);
    closeButton_->SetActive(format != Format::Rewarded);
    skipButton_->SetActive(format == Format::Rewarded);
    panel_->SetActive(true);
}

void AdScreen::UpdateFullScreen(double secondsLeft, double length, bool finished) {
    if (!panel_ || format_ != Format::Rewarded) return;
    // Turns time left into the part already played: 2.5 s left of 10 gives 0.75. The clamp keeps
    // the bar within its track, and a length of zero counts as fully played, which avoids a
    // division by zero.
    const double played = length > 0.0 ? 1.0 - std::clamp(secondsLeft / length, 0.0, 1.0) : 1.0;
    if (engine::Image* bar = progress_.Get()) bar->SetFillAmount(static_cast<float>(played));
    // Rounded up, so 4.2 s left reads "5 s" and zero is reached only when no time remains.
    const int seconds = static_cast<int>(std::ceil(std::max(0.0, secondsLeft)));
    // The bar above moves on every call, but the text and the buttons change only with a new whole
    // second or when the ad finishes.
    if (seconds == shownSeconds_ && finished == shownFinished_) return;
    shownSeconds_ = seconds;
    shownFinished_ = finished;
    countdownText_.clear();
    if (finished) {
        countdownText_ = "Reward earned";
    } else {
        fmt::format_to(std::back_inserter(countdownText_), "Reward in {} s", seconds);
    }
    countdown_->SetText(countdownText_);
    closeButton_->SetActive(finished);
    skipButton_->SetActive(!finished);
}

void AdScreen::HideFullScreen() {
    if (panel_) panel_->SetActive(false);
}

// The panel outlives the ad it showed, so its own active flag decides whether an ad counts as up.
engine::SceneObject* AdScreen::FullScreenPanel() const {
    engine::SceneObject* panel = panel_.Get();
    return panel && panel->ActiveSelf() ? panel : nullptr;
}

// Adds an active strip at a provisional place and records it in strips_. SetBanner gives it the
// real position, size, colour and text straight afterwards.
engine::SceneObject& AdScreen::MakeStrip(std::uint64_t id) {
    Build();
    engine::SceneObject& strip = Child(world_, *bannerCanvas_, fmt::format("Banner{}", id));
    Rect(strip, {0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 0.0f}, {640.0f, 100.0f});
    auto& image = strip.AddComponent<engine::Image>();
    image.raycastTarget = false;
    image.outlineWidth = 2.0f;
    image.outlineColor = {1.0f, 1.0f, 1.0f, 0.8f};
    engine::Text& label = Label(world_, strip, "Label", {0.0f, 0.0f}, {640.0f, 100.0f}, 40, "");
    strips_.push_back({id, &strip, &label});
    return strip;
}

void AdScreen::SetBanner(std::uint64_t id, Network network, BannerSlot slot, BannerSize size,
                         bool visible) {
    auto it =
        std::find_if(strips_.begin(), strips_.end(), [&](const Strip& s) { return s.id == id; });
    // Either the id is new or its object is gone. A hidden banner needs no object, so nothing is
    // made for it; for a visible one, a stale entry is erased first so that the id does not appear
    // twice.
    if (it == strips_.end() || !it->object) {
        if (!visible) return;
        if (it != strips_.end()) strips_.erase(it);
        MakeStrip(id);
        // MakeStrip appends to the vector, which can invalidate the iterator, so it is taken again
        // from the end, where the new entry is.
        it = strips_.end() - 1;
    }
    engine::SceneObject& strip = *it->object;
    if (auto* rect = strip.GetComponent<engine::RectTransform>()) {
        const engine::Vector2 anchor = AnchorOf(slot);
        // A width of zero or less asks for a strip across the whole screen. For BottomCenter the
        // anchors become (0, 0) and (1, 0) with a width delta of 0, so only the height comes from
        // the size; a banner of 320 by 50 keeps the slot's single anchor point instead.
        const bool fullWidth = size.width <= 0.0f;
        rect->anchorMin = fullWidth ? engine::Vector2(0.0f, anchor.y) : anchor;
        rect->anchorMax = fullWidth ? engine::Vector2(1.0f, anchor.y) : anchor;
        rect->pivot = anchor;
        rect->sizeDelta = {fullWidth ? 0.0f : size.width, size.height};
        rect->anchoredPosition = {0.0f, 0.0f};
    }
    // Colour and text are set again on each call, because the same id may come back with another
    // network.
    if (auto* image = strip.GetComponent<engine::Image>()) image->color = ColourOf(network);
    if (it->label) it->label->SetText(fmt::format("{}  Test Ad", DisplayName(network)));
    if (strip.ActiveSelf() != visible) strip.SetActive(visible);
}

// An unknown id is ignored. The entry goes even if its object is already gone, and a later
// SetBanner with visible set makes a new strip for the id.
void AdScreen::RemoveBanner(std::uint64_t id) {
    auto it =
        std::find_if(strips_.begin(), strips_.end(), [&](const Strip& s) { return s.id == id; });
    if (it == strips_.end()) return;
    if (engine::SceneObject* strip = it->object.Get()) world_.Destroy(*strip);
    strips_.erase(it);
}

// Returns a hidden strip too, so the caller has to check whether it is active. Null means an
// unknown id or an object that no longer exists.
engine::SceneObject* AdScreen::BannerStrip(std::uint64_t id) const {
    for (const Strip& s : strips_) {
        if (s.id == id) return s.object.Get();
    }
    return nullptr;
}

}  // namespace ads

#pragma once
// The ads as the player sees them: a persistent "AdScreen" object with two canvases of its own.
// Banners are strips on a canvas above the game's (sorting order 900), each with its network's
// name and "Test Ad", at its slot. A full-screen ad goes on an overlay canvas, which takes every
// input while it shows: the game under it cannot be driven or tapped. An interstitial shows its
// network's name, "Test Ad" and a CLOSE button; a rewarded video counts down its seconds with a
// SKIP button, and offers CLOSE once it has played to its end.
//
// The backend (ad_backend.h) drives it; nothing else does. The objects are made on the first ad
// and kept for the run, so showing and hiding ads allocates nothing after that.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "packages/ads/ad_types.h"

namespace engine {
class World;
class SceneObject;
class Text;
class Image;
}  // namespace engine

namespace ads {

class AdScreen {
public:
    explicit AdScreen(engine::World& world);

    // ----- Full screen -----
    void ShowFullScreen(Network network, Format format);
    // The seconds left of `length` (the countdown, rounded up, and the video's progress bar) and
    // whether the ad has played to its end; the texts change only when what they say does.
    void UpdateFullScreen(double secondsLeft, double length, bool finished);
    void HideFullScreen();
    // The ad's panel, while one is on the screen (null otherwise).
    engine::SceneObject* FullScreenPanel() const;

    // ----- Banners -----
    // Shows (or moves, or hides) the strip of banner `id`.
    void SetBanner(std::uint64_t id, Network network, BannerSlot slot, BannerSize size,
                   bool visible);
    void RemoveBanner(std::uint64_t id);
    // The strip of banner `id`, if it was ever shown.
    engine::SceneObject* BannerStrip(std::uint64_t id) const;

private:
    void Build();
    engine::SceneObject& MakeStrip(std::uint64_t id);

    engine::World& world_;
    engine::Ref<engine::SceneObject> root_;
    engine::Ref<engine::SceneObject> bannerCanvas_;
    engine::Ref<engine::SceneObject> panel_;
    engine::Ref<engine::Text> network_;
    engine::Ref<engine::Text> kind_;
    engine::Ref<engine::Text> countdown_;
    engine::Ref<engine::SceneObject> progressTrack_;
    engine::Ref<engine::Image> progress_;
    engine::Ref<engine::SceneObject> closeButton_;
    engine::Ref<engine::SceneObject> skipButton_;
    Format format_ = Format::Interstitial;
    int shownSeconds_ = -1;
    bool shownFinished_ = false;
    std::string countdownText_;
    struct Strip {
        std::uint64_t id = 0;
        engine::Ref<engine::SceneObject> object;
        engine::Ref<engine::Text> label;
    };
    std::vector<Strip> strips_;
};

}  // namespace ads

#pragma once
// The ad inspector: a tester's window onto the simulated ad networks while the game runs. F4
// opens and closes it. Per network it shows each format's state (an ad ready, an ad on the
// screen, the game's loads, shows and hides, requests still waiting for their answer) and the
// network's settings, with buttons that change them at once: the fill (0, 0.5, 1), the latency
// (half a second down or up) and whether the network's servers are offline. Below, the pending
// network timers and requests with their countdowns, the game's pending delayed calls (such as
// a manager's retry) with theirs, and the last events the SDKs told the game, with their times.
//
//   ads::AdInspector::Install(world);   // once per world, by the program (main.cpp)
//
// It is drawn with the engine's interface: a persistent "AdInspector" object with a canvas above
// the game's and the banners' (sorting order 1000), made the first time it opens and kept. Full-
// screen ads stay above it. Its texts are refreshed a few times a second while it is open and
// never while it is closed: closed, its per-frame work is one key test.
//
// Scripts see the same state in the "ads" section of `dump`, and change the same settings with
// `ads NETWORK fill|latency|offline ...`.

#include <array>
#include <string>

#include "engine/core/frame_loop.h"
#include "engine/core/ref.h"
#include "packages/ads/ad_types.h"

namespace engine {
class World;
class SceneObject;
class Text;
}  // namespace engine

namespace ads {

class AdInspector {
public:
    static constexpr double kRefreshSeconds = 0.25;
    static constexpr double kLatencyStep = 0.5;
    static constexpr int kSortingOrder = 1000;
    static constexpr std::size_t kListLines = 12;

    // The world's inspector with its F4 key, made on the first call.
    static AdInspector& Install(engine::World& world);
    static AdInspector* Find(engine::World& world);

    explicit AdInspector(engine::World& world);
    ~AdInspector();
    AdInspector(const AdInspector&) = delete;
    AdInspector& operator=(const AdInspector&) = delete;

    void Open();
    void Close();
    void Toggle();
    bool IsOpen() const { return open_; }

    // The window, once it has been opened (null before).
    engine::SceneObject* Window() const;

    // The buttons' work: one setting of `network` changed as the `ads` command would.
    void SetFill(Network network, float fill);
    void ChangeLatency(Network network, double by);
    void ToggleOffline(Network network);

private:
    struct Row {
        std::array<engine::Ref<engine::Text>, kFormatCount> formats;
        engine::Ref<engine::Text> fill;
        engine::Ref<engine::Text> latency;
        engine::Ref<engine::Text> offline;
    };

    void Build();
    void Tick(float seconds);
    void Refresh();
    void RefreshRow(Network network);
    void RefreshPending();
    void RefreshJournal();

    engine::World& world_;
    engine::FrameLoop* loop_ = nullptr;
    engine::FrameLoop::SystemId keySystem_ = 0;
    engine::FrameLoop::SystemId textSystem_ = 0;
    bool open_ = false;
    double sinceRefresh_ = 0.0;
    engine::Ref<engine::SceneObject> root_;
    engine::Ref<engine::SceneObject> window_;
    engine::Ref<engine::Text> clock_;
    std::array<Row, kNetworkCount> rows_;
    std::array<engine::Ref<engine::Text>, kListLines> pending_;
    std::array<engine::Ref<engine::Text>, kListLines> journal_;
    std::string scratch_;  // the texts are written here first, keeping its capacity
};

}  // namespace ads

// hs_bench_runs: whole headless runs of the dry map, one figure per process so that each has
// its own peak memory. tools/bench_table.py runs it once per row of the table and reads the one
// line of JSON it prints.
//
//   hs_bench_runs horde N [FRAMES]   N creatures on rings around a car that stands (and cannot
//   die):
//                                    the mean frame over FRAMES (3000), over the first and the last
//                                    300 of them, the shares of physics and navigation, how many
//                                    creatures walk the navigation and how many are alive
//   hs_bench_runs level              the level as a player meets it, the autopilot at the wheel,
//                                    at 60 frames a second of wall time: the load, and the worst
//                                    frame of the first 10 s of play
//   hs_bench_runs start [window]     from nothing to the end of the dry map's first frame; with
//                                    `window`, its loads are a window's (not deterministic: the
//                                    navmesh is built on a thread of its own while play begins)
//
// Every figure is wall time on this machine; peak memory is the process's resident peak.

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/runtime/services_all.h"
#include "engine/scene/instantiate.h"
#include "game/autopilot/autopilot_director.h"
#include "game/level/level1.h"
#include "packages/creature_ai/creature_ai.h"
#include "packages/creature_ai/player_health.h"

namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point begin) {
    return std::chrono::duration<double>(Clock::now() - begin).count();
}

double PeakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // Linux gives kilobytes
}

// A headless engine on the shipped assets with a data folder of its own, gone with it.
class Game {
public:
    Game()
        : data_(std::filesystem::temp_directory_path() /
                fmt::format("hs-bench-runs-{}", ::getpid())) {
        engine::EngineSettings settings;
        settings.assetsDir = HS_SOURCE_ASSETS;
        settings.dataDir = data_;
        settings.consoleLog = false;
        engine_ = std::make_unique<engine::Engine>(settings);
    }
    ~Game() {
        engine_.reset();
        std::error_code ignored;
        std::filesystem::remove_all(data_, ignored);
    }
    engine::Engine& operator*() { return *engine_; }
    engine::Engine* operator->() { return engine_.get(); }

private:
    std::filesystem::path data_;
    std::unique_ptr<engine::Engine> engine_;
};

[[noreturn]] void Fail(std::string_view why) {
    std::fprintf(stderr, "hs_bench_runs: %.*s\n", static_cast<int>(why.size()), why.data());
    std::exit(1);
}

void OpenDryMap(engine::Engine& game) {
    std::string error;
    if (!game.Open(error)) Fail(error);
    if (!game.Scenes().LoadNow("Level Dry")) Fail("the dry map did not load");
}

// The navigation's share is whatever the creature package runs as its own systems.
double NavigationSeconds(const engine::FrameLoop& loop) {
    return loop.SecondsIn("creature_ai: navigation");
}

int Horde(int creatures, int frames) {
    Game game;
    OpenDryMap(*game);
    game->Step();
    auto* spawner = game->GetWorld().FindComponent<game::Level1>();
    if (spawner == nullptr || spawner->enemies.empty()) Fail("the dry map has no wave spawner");
    spawner->SetEnabled(false);
    for (int i = 0; i < creatures; ++i) {
        const float angle = static_cast<float>(i) * 2.39996f;
        const float radius = 14.0f + 1.5f * std::sqrt(static_cast<float>(i));
        engine::Instantiate(game->GetWorld(),
                            spawner->enemies[static_cast<std::size_t>(i) % spawner->enemies.size()],
                            {radius * std::sin(angle), 0.1f, radius * std::cos(angle)},
                            engine::Quaternion(1, 0, 0, 0));
    }
    if (auto* health = game->GetWorld().FindComponent<creature_ai::PlayerHealth>()) {
        health->currentHealth = health->maxHealth = 1e9f;
    }
    // The car's blows would end the level at its kill target and stop the clock.
    if (const engine::TypeInfo* hit = engine::Registry::Instance().Find("BullAttackHit")) {
        for (std::size_t i = 0; i < game->GetWorld().CountComponents(*hit); ++i) {
            game->GetWorld().FindComponent(*hit, i)->SetEnabled(false);
        }
    }
    for (int i = 0; i < 120; ++i)
        game->Step();

    constexpr int kWindow = 300;
    engine::FrameLoop& loop = game->Loop();
    loop.SetTiming(true);
    double total = 0.0, first = 0.0, last = 0.0, worst = 0.0;
    for (int i = 0; i < frames; ++i) {
        const auto begin = Clock::now();
        game->Step();
        const double frame = SecondsSince(begin);
        total += frame;
        if (i < kWindow) first += frame;
        if (i >= frames - kWindow) last += frame;
        worst = std::max(worst, frame);
    }
    const double physics = loop.SecondsIn("physics: step");
    const double navigation = NavigationSeconds(loop);

    const engine::TypeInfo& creatureType = *engine::Registry::Instance().Find("CreatureAI");
    int alive = 0, navigating = 0;
    for (std::size_t i = 0; i < game->GetWorld().CountComponents(creatureType); ++i) {
        const auto* c = static_cast<const creature_ai::CreatureAI*>(
            game->GetWorld().FindComponent(creatureType, i));
        if (c->IsDead()) continue;
        ++alive;
        navigating += c->Agent() >= 0 ? 1 : 0;
    }
    const int window = std::min(kWindow, frames);
    std::printf(
        "{\"kind\": \"horde\", \"creatures\": %d, \"frames\": %d, \"frame_us\": %.1f, "
        "\"first_us\": %.1f, \"last_us\": %.1f, \"worst_ms\": %.2f, \"physics\": %.3f, "
        "\"navigation\": %.3f, \"alive\": %d, \"navigating\": %d, \"peak_mb\": %.1f}\n",
        creatures, frames, 1e6 * total / frames, 1e6 * first / window, 1e6 * last / window,
        1e3 * worst, physics / total, navigation / total, alive, navigating, PeakMegabytes());
    return 0;
}

int Level() {
    Game game;
    const auto loadBegin = Clock::now();
    OpenDryMap(*game);
    const double load = SecondsSince(loadBegin);
    game::AutopilotDirector::Switch(game->GetWorld(), true);
    // Frames come at the pace of a phone's screen, not as fast as they can: work that the level
    // leaves to other threads has the time it would have in play.
    const double frameTime = game->Settings().frameTime;
    const int frames = static_cast<int>(std::lround(10.0 / frameTime));
    const auto playBegins = Clock::now();
    double worst = 0.0;
    int worstFrame = 0;
    for (int i = 0; i < frames; ++i) {
        std::this_thread::sleep_until(playBegins +
                                      std::chrono::duration_cast<Clock::duration>(
                                          std::chrono::duration<double>(i * frameTime)));
        const auto begin = Clock::now();
        game->Step();
        const double frame = SecondsSince(begin);
        if (frame > worst) {
            worst = frame;
            worstFrame = i;
        }
    }
    const bool prepared = engine::Log::Contains("built while the scene loaded");
    std::printf(
        "{\"kind\": \"level\", \"load_ms\": %.2f, \"worst_ms\": %.2f, \"worst_frame\": %d, "
        "\"navmesh_from_load\": %s, \"peak_mb\": %.1f}\n",
        1e3 * load, 1e3 * worst, worstFrame, prepared ? "true" : "false", PeakMegabytes());
    return 0;
}

int Start(bool window) {
    const auto begin = Clock::now();
    {
        Game game;
        game->Scenes().SetDeterministic(!window);
        OpenDryMap(*game);
        game->Step();
        const double start = SecondsSince(begin);
        std::printf(
            "{\"kind\": \"start\", \"window\": %s, \"start_ms\": %.2f, \"peak_mb\": %.1f}\n",
            window ? "true" : "false", 1e3 * start, PeakMegabytes());
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    engine::Log::SetConsoleEnabled(false);
    const std::string_view what = argc > 1 ? argv[1] : "";
    if (what == "horde" && argc > 2) {
        const int creatures = std::atoi(argv[2]);
        const int frames = argc > 3 ? std::atoi(argv[3]) : 3000;
        if (creatures < 0 || frames < 1) Fail("horde wants a count of creatures and of frames");
        return Horde(creatures, frames);
    }
    if (what == "level") return Level();
    if (what == "start") return Start(argc > 2 && std::string_view(argv[2]) == "window");
    std::fprintf(stderr, "usage: hs_bench_runs horde N [FRAMES] | level | start [window]\n");
    return 2;
}

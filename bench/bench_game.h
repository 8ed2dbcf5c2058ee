#pragma once
// A headless engine on the shipped assets for one benchmark, with a data folder of its own under
// the system's temporary folder; both go when it does, the engine first.
//
//   BenchGame game("frame");            // data in $TMPDIR/hordesmash-bench-frame
//   if (!game.Open(state)) return;       // or: auto window = game.OpenInAWindow(state);
//   for (auto _ : state) game->Step();

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include <benchmark/benchmark.h>

#include "engine/runtime/services_all.h"
#include "engine/runtime/windowed_runner.h"

namespace bench {

class BenchGame {
public:
    explicit BenchGame(const std::string& name, double frameTime = 1.0 / 60.0)
        : data_(std::filesystem::temp_directory_path() / ("hordesmash-bench-" + name)) {
        engine::EngineSettings settings;
        settings.assetsDir = HS_SOURCE_ASSETS;
        settings.dataDir = data_;
        settings.consoleLog = false;
        settings.frameTime = frameTime;
        game_ = std::make_unique<engine::Engine>(settings);
    }
    ~BenchGame() {
        game_.reset();
        std::error_code ignored;
        std::filesystem::remove_all(data_, ignored);
    }
    BenchGame(const BenchGame&) = delete;
    BenchGame& operator=(const BenchGame&) = delete;

    // Opens the engine; false, with the benchmark skipped and told why, when it cannot.
    bool Open(benchmark::State& state) {
        std::string error;
        if (game_->Open(error)) return true;
        state.SkipWithError(error.c_str());
        return false;
    }
    // Opens the engine and a hidden 1280×720 window that draws it, vsync off so that a frame
    // costs what it draws; null, with the benchmark skipped, where either cannot open.
    std::unique_ptr<engine::WindowedRunner> OpenInAWindow(benchmark::State& state) {
        if (!Open(state)) return nullptr;
        auto window = std::make_unique<engine::WindowedRunner>(*game_);
        std::string error;
        if (window->Open({.width = 1280, .height = 720, .vsync = false, .offscreen = true},
                         /*interactive=*/false, error)) {
            return window;
        }
        state.SkipWithError(("no OpenGL window: " + error).c_str());
        return nullptr;
    }

    engine::Engine& operator*() { return *game_; }
    engine::Engine* operator->() { return game_.get(); }

private:
    std::filesystem::path data_;
    std::unique_ptr<engine::Engine> game_;
};

}  // namespace bench

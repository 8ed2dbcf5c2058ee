#pragma once
// A headless engine on the shipped assets for one benchmark, with a data folder of its own under
// the system's temporary folder; both go when it does, the engine first.
//
//   BenchGame game("frame");            // data in $TMPDIR/hordesmash-bench-frame
//   for (auto _ : state) game->Step();

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "engine/runtime/services_all.h"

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

    engine::Engine& operator*() { return *game_; }
    engine::Engine* operator->() { return game_.get(); }

private:
    std::filesystem::path data_;
    std::unique_ptr<engine::Engine> game_;
};

}  // namespace bench

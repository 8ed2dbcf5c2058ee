#include "fuzz_game.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/runtime/engine.h"

namespace fuzz {
namespace {

std::filesystem::path& DataFolder() {
    static std::filesystem::path folder;
    return folder;
}

void RemoveDataFolder() {
    std::error_code ec;
    if (!DataFolder().empty()) std::filesystem::remove_all(DataFolder(), ec);
}

}  // namespace

engine::Engine& Game() {
    // Never destroyed: libFuzzer leaves by exit() or _exit(), with the engine still in use by
    // whatever the last input started.
    static engine::Engine* const game = [] {
        engine::Log::SetConsoleEnabled(false);
        DataFolder() = std::filesystem::temp_directory_path() /
                       ("hordesmash-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(DataFolder());
        std::atexit(&RemoveDataFolder);
        engine::EngineSettings settings;
        settings.assetsDir = HS_SOURCE_ASSETS;
        settings.dataDir = DataFolder();
        settings.consoleLog = false;
        auto* made = new engine::Engine(settings);
        engine::Log::SetFile({});
        std::string error;
        if (!made->Open(error)) {
            // The shipped build list is broken: every input would be measured against nothing.
            std::fprintf(stderr, "fuzz: %s\n", error.c_str());
            std::abort();
        }
        return made;
    }();
    return *game;
}

void Forget() {
    engine::Log::ClearMemory();
    engine::Registry::Instance().ResetStatics();
}

}  // namespace fuzz

// What the preference store costs the game: a save after the player changes one setting, a save
// after a level end that writes many keys, the per-frame read of a setting, and the opening at
// the start (checks and all) of a store that holds a player's worth of keys.

#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/prefs/pref_store.h"

namespace {

namespace fs = std::filesystem;

// A store in a fresh temporary folder, removed again when the benchmark ends.
class TempStore {
public:
    TempStore() {
        engine::Log::SetConsoleEnabled(false);
        std::string pattern = (fs::temp_directory_path() / "hs-prefs-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
            pattern = fs::temp_directory_path() / "hs-prefs-bench";
        dir = pattern;
        store.emplace(dir / "prefs.db");
    }
    ~TempStore() {
        store.reset();
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }
    engine::PrefStore& Get() { return *store; }

private:
    fs::path dir;
    std::optional<engine::PrefStore> store;
};

void BM_SetAndSaveOneKey(benchmark::State& state) {
    TempStore temp;
    engine::PrefStore& prefs = temp.Get();
    int32_t i = 0;
    for (auto _ : state) {
        prefs.SetInt("music_volume", ++i);  // a new value each time, so every Save writes
        if (!prefs.Save()) state.SkipWithError("Save failed");
    }
}
BENCHMARK(BM_SetAndSaveOneKey);

// The keys a game writes at a level's end (coins, level, kills, settings): 20 or 100 of them.
void BM_SetAndSaveKeys(benchmark::State& state) {
    TempStore temp;
    engine::PrefStore& prefs = temp.Get();
    std::vector<std::string> keys;
    for (int k = 0; k < state.range(0); ++k)
        keys.push_back(fmt::format("level.{}.best_wave", k));
    int32_t i = 0;
    for (auto _ : state) {
        ++i;
        for (const std::string& key : keys)
            prefs.SetInt(key, i);
        if (!prefs.Save()) state.SkipWithError("Save failed");
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(keys.size()));
}
BENCHMARK(BM_SetAndSaveKeys)->Arg(20)->Arg(100);

void BM_GetIntPresentKey(benchmark::State& state) {
    TempStore temp;
    engine::PrefStore& prefs = temp.Get();
    // Some neighbours, so the lookup is not in a map of one.
    for (int k = 0; k < 200; ++k)
        prefs.SetInt(fmt::format("setting.{}", k), k);
    prefs.SetInt("difficulty", 3);
    const std::string_view key = "difficulty";
    for (auto _ : state) {
        benchmark::DoNotOptimize(prefs.GetInt(key, -1));
    }
}
BENCHMARK(BM_GetIntPresentKey);

void BM_OpenStoreWith200Keys(benchmark::State& state) {
    TempStore temp;
    const fs::path file = temp.Get().File();
    for (int k = 0; k < 200; ++k)
        temp.Get().SetString(fmt::format("setting.{}", k), std::string(40, 'v'));
    if (!temp.Get().Save()) state.SkipWithError("Save failed");
    for (auto _ : state) {
        engine::PrefStore reopened(file);
        if (!reopened.IsPersistent() || !reopened.HasKey("setting.199")) {
            state.SkipWithError("the store did not open its file");
        }
    }
}
BENCHMARK(BM_OpenStoreWith200Keys);

}  // namespace

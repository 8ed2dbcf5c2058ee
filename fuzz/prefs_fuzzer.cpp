// Fuzz target: the prefs store opening its file. The input is the file: it is written where the
// store keeps prefs.db and opened as the game opens it at start; every key is read, a value of
// each kind is written and saved, and the store is opened once more, as the next start does.
//
// Whatever the file holds, opening must not crash or report to a sanitizer, and the game must be
// able to play on: the store answers reads, takes writes, and a save that said it succeeded is
// there at the next start. A broken promise of that kind stops the run like a crash.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "engine/core/log.h"
#include "engine/prefs/pref_store.h"

namespace {

namespace fs = std::filesystem;

const fs::path& Folder() {
    static const fs::path folder = [] {
        fs::path made =
            fs::temp_directory_path() / ("hordesmash-fuzz-prefs-" + std::to_string(::getpid()));
        fs::create_directories(made);
        std::atexit([] {
            std::error_code ec;
            fs::remove_all(Folder(), ec);
        });
        return made;
    }();
    return folder;
}

// Stops the run with the input saved, as a crash does.
[[noreturn]] void Broken(const char* promise) {
    std::fprintf(stderr, "prefs fuzzer: %s\n", promise);
    std::abort();
}

constexpr std::string_view kIntKey = "fuzz int";
constexpr std::string_view kFloatKey = "fuzz float";
constexpr std::string_view kStringKey = "fuzz string";

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetConsoleEnabled(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fs::path file = Folder() / "prefs.db";
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    bool saved = false;
    {
        engine::PrefStore store(file);
        store.ForEach([&](std::string_view key, engine::PrefStore::Kind kind, std::string_view) {
            if (store.KindOf(key) != kind) Broken("a key listed is not there as listed");
        });
        store.SetInt(kIntKey, 7);
        store.SetFloat(kFloatKey, 0.5f);
        store.SetString(kStringKey, "seven");
        if (store.GetInt(kIntKey) != 7 || store.GetFloat(kFloatKey) != 0.5f ||
            store.GetString(kStringKey) != "seven") {
            Broken("a value written is not the value read back");
        }
        saved = store.Save();
        if (saved && store.HasUnsavedChanges()) Broken("a save that succeeded left changes");
    }
    if (saved) {
        engine::PrefStore again(file);
        if (again.GetInt(kIntKey) != 7 || again.GetFloat(kFloatKey) != 0.5f ||
            again.GetString(kStringKey) != "seven") {
            Broken("a save that succeeded is not there at the next opening");
        }
    }
    // Moved-aside copies and SQLite's companions go with the input.
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(Folder(), ec))
        fs::remove_all(entry.path(), ec);
    engine::Log::ClearMemory();
    return 0;
}

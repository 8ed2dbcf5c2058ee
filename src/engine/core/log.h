#pragma once
// The engine's log: levelled lines to the console, to a file in the data folder, and to a memory
// tail that tests and the automation's `log contains` read back.
//
//   engine::Log::Info("level started");
//   engine::Log::Warning(fmt::format("scene '{}' is not in the build list", name));
//   bool seen = engine::Log::Contains("Put your functionality here");
//
// Every function is safe to call from any thread (scene files are parsed off the main thread).

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3 };

class Log {
public:
    static void Write(LogLevel level, std::string_view message);
    static void Debug(std::string_view message) { Write(LogLevel::Debug, message); }
    static void Info(std::string_view message) { Write(LogLevel::Info, message); }
    static void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
    static void Error(std::string_view message) { Write(LogLevel::Error, message); }

    // Lines below this level are not printed on the console (they still reach the file and the
    // memory tail). Default: Info.
    static void SetConsoleLevel(LogLevel level);
    // Silences the console entirely (tests use this); the file and memory tail go on.
    static void SetConsoleEnabled(bool enabled);
    // Appends every later line to this file; an empty path closes it. Returns false, and logs
    // why, when the file cannot be opened. The file is kept under kFileRotateBytes: once it has
    // reached that size (found when it is opened, or passed by a line) it becomes FILE.1, which
    // replaces the one before, and a new FILE begins. So the log holds the recent runs, and at
    // most about twice that size on disk.
    static bool SetFile(const std::filesystem::path& path);

    // The most recent lines (message text only, oldest first), at most `count` of them.
    static std::vector<std::string> Tail(std::size_t count);
    // True when one of the retained lines contains `text`.
    static bool Contains(std::string_view text);
    // How many retained lines contain `text`.
    static std::size_t Count(std::string_view text);
    // Forgets the retained lines (the file is untouched).
    static void ClearMemory();

    // How many lines the memory tail keeps before it drops the oldest.
    static constexpr std::size_t kRetainedLines = 20000;
    static constexpr std::uintmax_t kFileRotateBytes = 4u << 20;
};

const char* ToString(LogLevel level);

}  // namespace engine

/*
 * Sends each message to stderr if its level passes, to a file if one is open, and to a bounded
 * queue in memory, with all state behind one mutex. Write is the way in for every line; it counts
 * the file's bytes and, at the size limit, closes the file and has OpenFile move it aside and
 * begin anew. SetFile opens through the same helper, and the query functions read only the queue.
 */
#include "engine/core/log.h"

#include <cstdio>
#include <deque>
#include <fstream>
#include <mutex>
#include <string>
#include <system_error>

namespace engine {
namespace {

struct LogState {
    std::mutex mutex;
    std::deque<std::string> retained;
    std::ofstream file;
    std::filesystem::path filePath;
    // Counted up by Write, so that the file system need not be asked for the size at each line.
    std::uintmax_t fileBytes = 0;
    bool rotationFailed = false;  // then the file grows on rather than the log being lost
    LogLevel consoleLevel = LogLevel::Info;
    bool consoleEnabled = true;
};

// Opens s.filePath for appending, first moving it to FILE.1 when it has reached the limit.
// Called with the mutex held.
void OpenFile(LogState& s) {
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(s.filePath, ec);
    // A file that does not exist yet gives an error here and counts as empty.
    s.fileBytes = ec ? 0 : size;
    std::string rotationProblem;
    if (s.fileBytes >= Log::kFileRotateBytes && !s.rotationFailed) {
        std::filesystem::path previous = s.filePath;
        previous += ".1";
        std::filesystem::rename(s.filePath, previous, ec);
        if (ec) {
            // Stops further tries: the count stays over the limit, so each later line would
            // otherwise close, rename and reopen again.
            s.rotationFailed = true;
            rotationProblem = ec.message();
        } else {
            s.fileBytes = 0;
        }
    }
    s.file.open(s.filePath, std::ios::app);
    if (s.file.is_open() && !rotationProblem.empty()) {
        // Straight into the file: Log::Write would take the mutex held here.
        s.file << "[warning] the log file " << s.filePath.string() << " could not be moved aside ("
               << rotationProblem << "); it grows on\n";
        s.file.flush();
    }
}

// Never destroyed: a thread that outlives main (the URL opener's, waiting for a browser) may still
// log while the program exits.
LogState& State() {
    static LogState* const state = new LogState;
    return *state;
}

}  // namespace

const char* ToString(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "debug";
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "?";
}

void Log::Write(LogLevel level, std::string_view message) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    if (s.consoleEnabled && level >= s.consoleLevel) {
        std::fprintf(stderr, "[%s] %.*s\n", ToString(level), static_cast<int>(message.size()),
                     message.data());
    }
    if (s.file.is_open()) {
        // An info line with the message "hi" takes 10 bytes: 2 for the message, 4 for the level's
        // name and 4 around them.
        s.file << '[' << ToString(level) << "] " << message << '\n';
        s.file.flush();
        // The level's name, its brackets, a space and the newline.
        s.fileBytes += message.size() + std::char_traits<char>::length(ToString(level)) + 4;
        if (s.fileBytes >= kFileRotateBytes && !s.rotationFailed) {
            // OpenFile needs a closed stream: open() on one that is still open fails.
            s.file.close();
            OpenFile(s);
        }
    }
    s.retained.emplace_back(message);
    if (s.retained.size() > kRetainedLines) s.retained.pop_front();
}

void Log::SetConsoleLevel(LogLevel level) {
    std::lock_guard lock(State().mutex);
    State().consoleLevel = level;
}

void Log::SetConsoleEnabled(bool enabled) {
    std::lock_guard lock(State().mutex);
    State().consoleEnabled = enabled;
}

bool Log::SetFile(const std::filesystem::path& path) {
    {
        std::lock_guard lock(State().mutex);
        LogState& s = State();
        if (s.file.is_open()) s.file.close();
        s.filePath = path;
        // A new path gets its own try at rotation.
        s.rotationFailed = false;
        if (path.empty()) return true;
        OpenFile(s);
        if (s.file.is_open()) return true;
    }
    // Outside the locked block, since Write takes the same mutex, which is not recursive.
    Write(LogLevel::Error, "cannot open the log file " + path.string());
    return false;
}

std::vector<std::string> Log::Tail(std::size_t count) {
    std::lock_guard lock(State().mutex);
    const auto& r = State().retained;
    // Asking for 5 of 3 retained lines gives all 3; without the cap the range would start before
    // the queue.
    const std::size_t n = count < r.size() ? count : r.size();
    return {r.end() - static_cast<std::ptrdiff_t>(n), r.end()};
}

bool Log::Contains(std::string_view text) {
    // Takes no lock here: Count locks, and locking twice would deadlock.
    return Count(text) > 0;
}

std::size_t Log::Count(std::string_view text) {
    std::lock_guard lock(State().mutex);
    std::size_t n = 0;
    for (const auto& line : State().retained) {
        if (line.find(text) != std::string::npos) ++n;
    }
    return n;
}

void Log::ClearMemory() {
    std::lock_guard lock(State().mutex);
    State().retained.clear();
}

}  // namespace engine

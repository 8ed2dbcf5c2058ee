/*
 * Turns a setting, an environment variable, fontconfig's answer and a fixed path into the first
 * that is an existing regular file. Each candidate passes the same check, and fontconfig is asked
 * through a child process and a pipe, so that cost is paid only when the setting and HS_FONT gave
 * nothing. When all four fail, an error is logged and the caller gets an empty path.
 */
#include "engine/ui_render/font_locator.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <system_error>

#include <fmt/format.h>

#include "engine/core/log.h"

extern char** environ;

namespace engine {
namespace {

bool IsFile(const std::filesystem::path& path) {
    // With an error_code, a lookup that fails counts as "not a file" instead of throwing.
    std::error_code ec;
    return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

// Runs `fc-match` found on PATH with its output on a pipe and its errors thrown away, and reads
// what it prints. posix_spawnp rather than popen: no shell sees the pattern.
std::string RunFcMatch(std::string_view pattern) {
    int out[2];
    if (::pipe(out) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child carries these out in the order added: the write end must be copied to stdout
    // before the original is closed.
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addclose(&actions, out[1]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);

    // argv needs writable, null-terminated text, which a string_view does not promise.
    std::string patternArg(pattern);
    char program[] = "fc-match";
    char format[] = "-f";
    char file[] = "%{file}";
    char* argv[] = {program, format, file, patternArg.data(), nullptr};
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, program, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);

    std::string text;
    if (spawned == 0) {
        char buffer[512];
        // End of file comes only when no process holds the write end, so the parent had to close
        // its copy first or this loop would wait forever.
        for (;;) {
            const ssize_t n = ::read(out[0], buffer, sizeof buffer);
            if (n > 0) {
                text.append(buffer, static_cast<std::size_t>(n));
            } else if (n == 0 || errno != EINTR) {
                break;
            }
        }
    }
    ::close(out[0]);
    if (spawned != 0) return {};
    // Waiting comes after reading, because a child blocked on a full pipe would not exit.
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return {};
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    return text;
}

}  // namespace

std::filesystem::path FontconfigMatch(std::string_view pattern) {
    return RunFcMatch(pattern);
}

std::filesystem::path FindFontFile(const std::filesystem::path& setting) {
    if (!setting.empty()) {
        if (IsFile(setting)) return setting;
        Log::Warning(
            fmt::format("font file '{}' from the settings does not exist; looking for "
                        "DejaVu Sans instead",
                        setting.string()));
    }
    if (const char* env = std::getenv("HS_FONT"); env && *env) {
        if (IsFile(env)) return env;
        Log::Warning(
            fmt::format("HS_FONT names '{}', which does not exist; looking for DejaVu "
                        "Sans instead",
                        env));
    }
    // fc-match answers with its closest font, so this can be another typeface.
    if (std::filesystem::path matched = FontconfigMatch("DejaVu Sans"); IsFile(matched)) {
        return matched;
    }
    if (IsFile(kFallbackFontFile)) return kFallbackFontFile;
    Log::Error(fmt::format("no font found: set HS_FONT or install fonts-dejavu-core ({})",
                           kFallbackFontFile));
    return {};
}

}  // namespace engine

#include "engine/app/url_opener.h"

#include <SDL.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <system_error>
#include <thread>
#include <utility>

#include <fmt/format.h>

#include "engine/core/log.h"

extern char** environ;

namespace engine {
namespace {

// Waits for the child so it does not linger as a zombie, without holding up the frame that
// opened the link. Only the exit status is logged; the browser itself outlives xdg-open.
void ReapInBackground(pid_t pid, std::string program) {
    try {
        std::thread([pid, program = std::move(program)] {
            int status = 0;
            pid_t result;
            do {
                result = waitpid(pid, &status, 0);
            } while (result == -1 && errno == EINTR);
            // ECHILD: someone ignores SIGCHLD, so the kernel reaped it already; nothing to say.
            if (result != pid) return;
            if (WIFEXITED(status) && WEXITSTATUS(status) != 0) {
                Log::Warning(
                    fmt::format("url: {} exited with status {}; the link may not have "
                                "opened (is a web browser installed?)",
                                program, WEXITSTATUS(status)));
            } else if (WIFSIGNALED(status)) {
                Log::Warning(
                    fmt::format("url: {} was killed by signal {}", program, WTERMSIG(status)));
            }
        }).detach();
    } catch (const std::system_error& e) {
        // No thread to spare: the child becomes a zombie until the game exits, which is harmless.
        Log::Warning(fmt::format("url: cannot wait for {} ({})", program, e.what()));
    }
}

}  // namespace

UrlOpener::~UrlOpener() = default;

SystemUrlOpener::SystemUrlOpener(std::string program) : program_(std::move(program)) {}

bool SystemUrlOpener::Open(const std::string& url) {
    // posix_spawnp takes a vector of non-const char*; neither string is written to.
    char* argv[] = {program_.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    const int error = posix_spawnp(&pid, program_.c_str(), nullptr, nullptr, argv, environ);
    if (error == ENOSYS) {
        // No programs to start here (the browser build): the page opens the link itself, in a
        // new tab.
        if (SDL_OpenURL(url.c_str()) == 0) return true;
        Log::Error(fmt::format("url: cannot open \"{}\": {}", url, SDL_GetError()));
        return false;
    }
    if (error != 0) {
        Log::Error(fmt::format("url: cannot start {} to open \"{}\" ({}); is xdg-utils installed?",
                               program_, url, std::generic_category().message(error)));
        return false;
    }
    ReapInBackground(pid, program_);
    return true;
}

bool RecordingUrlOpener::Open(const std::string& url) {
    opened_.push_back(url);
    return true;
}

}  // namespace engine

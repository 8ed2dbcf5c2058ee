#pragma once
// Holds back what libraries print straight to the process's standard error while one call runs,
// so that the caller can sum it up in a line of its own: ALSA's eight lines of complaints about a
// machine without a sound card become one warning in the log.
//
//   engine::StderrCapture capture;
//   const bool opened = Mix_OpenAudio(...) == 0;
//   const std::string printed = capture.Release();   // standard error is back as it was
//
// The capture redirects file descriptor 2 into a temporary file, so it catches C and C++ output
// and any thread's alike; keep it around one short call on the main thread. When the redirection
// cannot be made nothing is held back and Release gives "".

#include <cstdio>
#include <string>
#include <string_view>

namespace engine {

class StderrCapture {
public:
    StderrCapture();
    // Releases, and prints what was held back, when Release was not called.
    ~StderrCapture();
    StderrCapture(const StderrCapture&) = delete;
    StderrCapture& operator=(const StderrCapture&) = delete;

    // Puts standard error back and returns what was printed meanwhile. Once only.
    std::string Release();

    // Writes `text` to standard error (what a caller passes back on).
    static void Print(std::string_view text);

private:
    int saved_ = -1;
    std::FILE* file_ = nullptr;
};

}  // namespace engine

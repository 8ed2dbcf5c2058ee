/*
 * Points descriptor 2 at a temporary file and back again; file_ is non-null exactly while a
 * capture is running.
 */
#include "engine/core/stderr_capture.h"

#include <unistd.h>

#include <iostream>

namespace engine {

StderrCapture::StderrCapture() {
    // Text buffered earlier goes out to the real standard error, not into the capture.
    std::cerr.flush();
    std::fflush(stderr);
    file_ = std::tmpfile();
    if (!file_) return;
    saved_ = dup(STDERR_FILENO);
    // A failure here leaves file_ null, which turns Release and the destructor into no-ops.
    if (saved_ < 0 || dup2(fileno(file_), STDERR_FILENO) < 0) {
        if (saved_ >= 0) close(saved_);
        saved_ = -1;
        std::fclose(file_);
        file_ = nullptr;
    }
}

StderrCapture::~StderrCapture() {
    if (file_) Print(Release());
}

std::string StderrCapture::Release() {
    if (!file_) return {};
    // Flushed before descriptor 2 is restored, or buffered text would miss the file.
    std::cerr.flush();
    std::fflush(stderr);
    dup2(saved_, STDERR_FILENO);
    close(saved_);
    saved_ = -1;
    std::string text;
    std::rewind(file_);
    char buffer[512];
    std::size_t read = 0;
    while ((read = std::fread(buffer, 1, sizeof buffer, file_)) > 0)
        text.append(buffer, read);
    std::fclose(file_);
    file_ = nullptr;
    return text;
}

void StderrCapture::Print(std::string_view text) {
    if (text.empty()) return;
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
}

}  // namespace engine

#pragma once
// Something that can draw the world as it stands and write the picture to a PNG: the windowed
// runner, while its window (or hidden window) is open, is one of the world's services as this.
// Headless runs have none, and what asks for a screenshot says so.

#include <string>

namespace engine {

class ScreenshotSource {
public:
    virtual ~ScreenshotSource() = default;
    // Draws the current state and writes it to `path`; false with `error` when it cannot.
    virtual bool Screenshot(const std::string& path, std::string& error) = 0;
};

}  // namespace engine

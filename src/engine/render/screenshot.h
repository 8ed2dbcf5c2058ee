#pragma once
// Screenshots: the default framebuffer of the current GL context read back into an image, and
// written as PNG. Read after the frame is drawn and before SwapBuffers, when the back buffer
// still holds it.
//
//   window.SetScreenshotHandler([&] { screenshotDue = true; });  // F12
//   ... renderer->Render(world, window.Size());
//   if (screenshotDue) SaveScreenshot(ScreenshotPath(dataDir, frame).string(), error);
//   window.SwapBuffers();

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace engine {

// RGBA, 8 bits a channel, the top row first (as files and screens count rows).
struct PixelImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    // The pixel at column x, row y from the top, each channel 0 to 1.
    Color Pixel(int x, int y) const;
};

// The current context's default framebuffer at its window's drawable size, rows flipped from
// GL's bottom-up order, alpha forced to opaque. False with `error` when no GL window is current.
bool ReadFramebuffer(PixelImage& out, std::string& error);
// False with `error` naming the file when it cannot be written.
bool WritePng(const PixelImage& image, const std::string& path, std::string& error);
// ReadFramebuffer then WritePng; logs where the file went, or why it did not.
bool SaveScreenshot(const std::string& path, std::string& error);

// "<folder>/screenshot-<frame>.png": where F12 puts the frame's picture.
std::filesystem::path ScreenshotPath(const std::filesystem::path& folder, std::int64_t frame);

}  // namespace engine

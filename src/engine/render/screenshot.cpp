/*
 * Copies the window's framebuffer into memory, puts the rows in the order images use, and encodes
 * the result as a PNG. SaveScreenshot chains the two steps and does the logging; the steps
 * themselves report through `error` and a false return. The picture passes between them as a
 * PixelImage, whose bytes are packed with no gap between rows.
 */
#include "engine/render/screenshot.h"

#include <cstring>

#include <SDL.h>
#include <fmt/format.h>
#include <stb_image_write.h>

#include "engine/core/log.h"
#include "engine/render/gl.h"

namespace engine {

Color PixelImage::Pixel(int x, int y) const {
    // Four bytes a pixel: in an image 10 wide, pixel (3, 2) starts at byte (2 * 10 + 3) * 4 = 92.
    // x and y must lie inside the image.
    const std::size_t at = (static_cast<std::size_t>(y) * width + x) * 4;
    return Color(rgba[at], rgba[at + 1], rgba[at + 2], rgba[at + 3]) / 255.0f;
}

bool ReadFramebuffer(PixelImage& out, std::string& error) {
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    if (!window || !SDL_GL_GetCurrentContext()) {
        error = "no OpenGL window is current to read from";
        return false;
    }
    int width = 0, height = 0;
    SDL_GL_GetDrawableSize(window, &width, &height);
    if (width <= 0 || height <= 0) {
        error = "the window has no pixels to read";
        return false;
    }
    out.width = width;
    out.height = height;
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    out.rgba.resize(row * static_cast<std::size_t>(height));
    // Drawing may have left another framebuffer bound for reading; 0 is the window's own.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // `row` leaves no room for padding. An alignment of 8 set elsewhere would pad rows of an odd
    // width and write past the buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, out.rgba.data());
    if (const GLenum status = glGetError(); status != GL_NO_ERROR) {
        error = fmt::format("OpenGL refused to read the frame back (error {:#x})", status);
        return false;
    }
    // GL counts rows from the bottom; images count them from the top.
    std::vector<std::uint8_t> swap(row);
    // Swaps rows from the outside in. With an odd height the middle row stays: of 5 rows, 0 swaps
    // with 4 and 1 with 3.
    for (int y = 0; y < height / 2; ++y) {
        std::uint8_t* top = out.rgba.data() + static_cast<std::size_t>(y) * row;
        std::uint8_t* bottom = out.rgba.data() + static_cast<std::size_t>(height - 1 - y) * row;
        std::memcpy(swap.data(), top, row);
        std::memcpy(top, bottom, row);
        std::memcpy(bottom, swap.data(), row);
    }
    // What the player saw was opaque, whatever blending left in the alpha channel.
    for (std::size_t i = 3; i < out.rgba.size(); i += 4)
        out.rgba[i] = 255;
    return true;
}

bool WritePng(const PixelImage& image, const std::string& path, std::string& error) {
    // The encoder takes a bare pointer and reads height rows of width * 4 bytes, so the buffer
    // must hold exactly that many.
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() != static_cast<std::size_t>(image.width) * image.height * 4) {
        error = fmt::format("no picture to write to {}", path);
        return false;
    }
    if (!stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(),
                        image.width * 4)) {
        error = fmt::format("could not write {}", path);
        return false;
    }
    return true;
}

bool SaveScreenshot(const std::string& path, std::string& error) {
    PixelImage image;
    // A failed read skips the write, so `error` tells of the step that failed first.
    if (!ReadFramebuffer(image, error) || !WritePng(image, path, error)) {
        Log::Warning("no screenshot: " + error);
        return false;
    }
    Log::Info(fmt::format("screenshot {}x{} saved to {}", image.width, image.height, path));
    return true;
}

std::filesystem::path ScreenshotPath(const std::filesystem::path& folder, std::int64_t frame) {
    return folder / fmt::format("screenshot-{}.png", frame);
}

}  // namespace engine

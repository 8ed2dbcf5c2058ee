/*
 * Builds RGBA pictures in memory, writes them and sidecar text to disk, and reads single texels
 * back. Buffers hold four bytes per texel, row after row, so a Picture result goes straight to
 * WritePng and TexelAt.
 */
#include "sprite_files.h"

#include <stb_image_write.h>

#include <fstream>

#include <gtest/gtest.h>

namespace ui_render_test {

std::vector<std::uint8_t> Picture(int w, int h, const std::function<Rgba8(int x, int y)>& pixel) {
    std::vector<std::uint8_t> rgba;
    rgba.reserve(static_cast<std::size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const Rgba8 p = pixel(x, y);
            rgba.insert(rgba.end(), {p.r, p.g, p.b, p.a});
        }
    }
    return rgba;
}

void WritePng(const std::filesystem::path& file, int w, int h,
              const std::vector<std::uint8_t>& rgba) {
    std::filesystem::create_directories(file.parent_path());
    // stb returns 0 on failure. The assertion leaves only this helper; the calling test runs on.
    ASSERT_NE(stbi_write_png(file.string().c_str(), w, h, 4, rgba.data(), w * 4), 0) << file;
}

void WriteText(const std::filesystem::path& file, std::string_view text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    out << text;
    ASSERT_TRUE(out.good()) << file;
}

Rgba8 TexelAt(const std::vector<std::uint8_t>& rgba, int width, int x, int y) {
    // Unchecked: x and y must lie inside the buffer.
    const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
}

}  // namespace ui_render_test

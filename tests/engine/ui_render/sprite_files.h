#pragma once
// Sprite files for the sprite tests, written into a test's own folder: PNG pictures of known
// pixels (with stb_image_write) and sidecar text.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string_view>
#include <vector>

#include <glm/vec4.hpp>

namespace ui_render_test {

using Rgba8 = glm::u8vec4;

// A w × h picture whose pixel at column x, row y (rows counted from the top, as the file holds
// them) is pixel(x, y).
std::vector<std::uint8_t> Picture(int w, int h, const std::function<Rgba8(int x, int y)>& pixel);

// Writes `rgba` (w × h, rows top-down) as a PNG at `file`, making its folders; the test fails
// when it cannot.
void WritePng(const std::filesystem::path& file, int w, int h,
              const std::vector<std::uint8_t>& rgba);
void WriteText(const std::filesystem::path& file, std::string_view text);

// The texel at (x, y) of an RGBA buffer `width` texels wide.
Rgba8 TexelAt(const std::vector<std::uint8_t>& rgba, int width, int x, int y);

}  // namespace ui_render_test

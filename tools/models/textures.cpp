/*
 * Paints square RGB pictures in memory and returns them as PNG bytes. Each texture passes a
 * shading function to Draw, which runs it for every pixel, rounds the colours to bytes and has Png
 * encode them. The shading mixes layers of seeded noise whose lattice wraps at the picture's edge,
 * so opposite edges meet without a seam.
 */
#include "textures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include <stb_image_write.h>

namespace tools {
namespace {

constexpr int kSide = 128;

// A hash of a lattice point, wrapped to `period` so that the noise tiles: 0..1.
float Lattice(int x, int y, int period, std::uint32_t seed) {
    // The remainder of a negative number is negative in C++, so the period is added before the
    // second one: -1 with period 4 gives 3.
    x = ((x % period) + period) % period;
    y = ((y % period) + period) % period;
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u +
                      static_cast<std::uint32_t>(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return static_cast<float>(h & 0xffffu) / 65535.0f;
}

// Smooth value noise with `cells` cells across the picture.
float Noise(int px, int py, int cells, std::uint32_t seed) {
    const float fx = static_cast<float>(px) * static_cast<float>(cells) / kSide;
    const float fy = static_cast<float>(py) * static_cast<float>(cells) / kSide;
    const int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
    float tx = fx - static_cast<float>(x0), ty = fy - static_cast<float>(y0);
    // Easing flattens the slope at the lattice points, so neighbouring cells join without a
    // visible crease.
    tx = tx * tx * (3 - 2 * tx);
    ty = ty * ty * (3 - 2 * ty);
    // In the last cell x0 + 1 equals `cells`, which Lattice wraps to 0: the right edge blends
    // towards the left edge's values.
    const float a = Lattice(x0, y0, cells, seed), b = Lattice(x0 + 1, y0, cells, seed);
    const float c = Lattice(x0, y0 + 1, cells, seed), d = Lattice(x0 + 1, y0 + 1, cells, seed);
    return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

std::uint8_t Byte(float v) {
    // Clamped while still a long, since narrowing first would wrap 256 round to 0.
    return static_cast<std::uint8_t>(std::clamp(std::lround(v * 255.0f), 0L, 255L));
}

std::string Png(const std::vector<std::uint8_t>& rgb) {
    std::string out;
    stbi_write_png_to_func(
        [](void* context, void* data, int size) {
            // Appends, because the encoder may hand over its output in more than one piece.
            static_cast<std::string*>(context)->append(static_cast<const char*>(data),
                                                       static_cast<std::size_t>(size));
        },
        &out, kSide, kSide, 3, rgb.data(), kSide * 3);
    return out;
}

template <class Shade>
std::string Draw(Shade shade) {
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(kSide) * kSide * 3);
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            float r = 1, g = 1, b = 1;
            shade(x, y, r, g, b);
            const std::size_t at =
                (static_cast<std::size_t>(y) * kSide + static_cast<std::size_t>(x)) * 3;
            rgb[at] = Byte(r);
            rgb[at + 1] = Byte(g);
            rgb[at + 2] = Byte(b);
        }
    }
    return Png(rgb);
}

}  // namespace

std::string SandTexture() {
    return Draw([](int x, int y, float& r, float& g, float& b) {
        // Ripples of the wind, fine grain, and a pebble here and there.
        const float ripple = Noise(x, y, 4, 1) * 0.6f + Noise(x, y, 8, 2) * 0.4f;
        const float grain = Noise(x, y, 64, 3);
        // The ripple weights sum to 1, so v stays between 0.80 and 0.98 before a pebble darkens
        // it.
        float v = 0.84f + 0.1f * ripple + 0.08f * (grain - 0.5f);
        const bool pebble = Noise(x, y, 32, 4) > 0.86f;
        if (pebble) v *= 0.88f;
        r = v;
        g = v * (pebble ? 0.95f : 0.98f);
        b = v * (pebble ? 0.9f : 0.95f);
    });
}

std::string SnowTexture() {
    return Draw([](int x, int y, float& r, float& g, float& b) {
        // Soft drifts in blue shade and a few bright sparkles.
        const float drift = Noise(x, y, 4, 11) * 0.7f + Noise(x, y, 16, 12) * 0.3f;
        const float grain = Noise(x, y, 64, 13);
        const float v = 0.86f + 0.1f * drift + 0.04f * (grain - 0.5f);
        // With the period equal to the picture's side each pixel has its own hash, so sparkles are
        // single pixels, about 1 in 200.
        const bool sparkle = Lattice(x, y, kSide, 14) > 0.995f;
        r = sparkle ? 1.0f : v * 0.96f;
        g = sparkle ? 1.0f : v * 0.98f;
        b = sparkle ? 1.0f : v;
    });
}

}  // namespace tools

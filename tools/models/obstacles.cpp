// What the maps' box colliders look like: each node's mesh fills a box of the size its name gives
// (x by y by z metres, centred on the origin, as a BoxCollider of that size on an unscaled object
// is), so that what the car hits is what the player sees.
//   props/obstacles  Crates4x2x4; SnowyCrates5x2x5, SnowyCrates4x2x4 (snow on their lids);
//                    Concrete6x2x3, Concrete8x2x2 (barrier blocks with a hazard band),
//                    SnowyConcrete10x2x2; Container3x2x8 (a rusted shipping container, its
//                    doors at +z); Logs3x2x9 (a snowy log pile along z)
//   props/walls      RockWall120x2.5x2, RockWall2x2.5x116 (sandstone cliffs),
//                    SnowyStoneWall120x2.5x2, SnowyStoneWall2x2.5x116 (grey stone, snow on the
//                    crest and at the foot): the maps' edges along x and along z.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "models.h"
#include "palette.h"
#include "scenery_shapes.h"

namespace tools {
namespace {

std::string Sized(const char* kind, const Vector3& size) {
    char name[64];
    std::snprintf(name, sizeof name, "%s%gx%gx%g", kind, size.x, size.y, size.z);
    return name;
}

// How many pieces of about `piece` fill `length`: a piece may grow by a quarter rather than
// shrink by three.
int Count(float length, float piece) {
    return std::max(1, static_cast<int>(std::floor(length / piece + 0.25f)));
}

void Crates(ModelBuilder& m, const Vector3& size, bool snowy) {
    const int node = m.Node(Sized(snowy ? "SnowyCrates" : "Crates", size));
    const int nx = Count(size.x, 2.0f), ny = Count(size.y, 2.0f), nz = Count(size.z, 2.0f);
    const Vector3 cell = size / Vector3(nx, ny, nz);
    const float f = 0.09f;  // the frame's planks
    for (int ix = 0; ix < nx; ++ix) {
        for (int iy = 0; iy < ny; ++iy) {
            for (int iz = 0; iz < nz; ++iz) {
                const Vector3 c = -0.5f * size + cell * (Vector3(ix, iy, iz) + Vector3(0.5f));
                const Vector3 h = 0.5f * cell - Vector3(0.03f);
                m.Box(node, c, h - Vector3(0.02f), (ix + iy + iz) % 2 ? kCrate : kCrateLight);
                for (float a : {-1.0f, 1.0f}) {
                    for (float b : {-1.0f, 1.0f}) {
                        m.Box(node, c + Vector3(0, a * (h.y - f), b * (h.z - f)), {h.x, f, f},
                              kCrateFrame);
                        m.Box(node, c + Vector3(a * (h.x - f), 0, b * (h.z - f)), {f, h.y, f},
                              kCrateFrame);
                        m.Box(node, c + Vector3(a * (h.x - f), b * (h.y - f), 0), {f, f, h.z},
                              kCrateFrame);
                    }
                    // A diagonal brace across each side.
                    const Vector3 lowZ = c + Vector3(-h.x + f, -h.y + f, a * (h.z + 0.01f));
                    const Vector3 highZ = c + Vector3(h.x - f, h.y - f, a * (h.z + 0.01f));
                    m.Tube(node, lowZ, highZ, 0.07f, 0.07f, 4, kCrateFrame, kCrateFrame);
                    const Vector3 lowX = c + Vector3(a * (h.x + 0.01f), -h.y + f, h.z - f);
                    const Vector3 highX = c + Vector3(a * (h.x + 0.01f), h.y - f, -h.z + f);
                    m.Tube(node, lowX, highX, 0.07f, 0.07f, 4, kCrateFrame, kCrateFrame);
                }
                if (snowy && iy == ny - 1) {
                    Lump(m, node, c + Vector3(0, h.y + 0.08f, 0), {h.x * 1.02f, 0.08f, h.z * 1.02f},
                         0.9f, 0.05f, static_cast<std::uint32_t>(31 + ix * 7 + iz), kSnow);
                }
            }
        }
    }
}

// Rotates a box given along the long and the short axis into the model's x and z.
struct Axes {
    bool alongX;
    Vector3 operator()(float along, float y, float across) const {
        return alongX ? Vector3(along, y, across) : Vector3(across, y, along);
    }
};

void Concrete(ModelBuilder& m, const Vector3& size, bool snowy) {
    const int node = m.Node(Sized(snowy ? "SnowyConcrete" : "Concrete", size));
    const Axes axes{size.x >= size.z};
    const float length = std::max(size.x, size.z), depth = std::min(size.x, size.z);
    const int pieces = Count(length, 2.0f), rows = Count(depth, 1.6f);
    const float piece = length / static_cast<float>(pieces), row = depth / static_cast<float>(rows);
    const float hy = 0.5f * size.y;
    for (int p = 0; p < pieces; ++p) {
        for (int r = 0; r < rows; ++r) {
            const float a = -0.5f * length + piece * (static_cast<float>(p) + 0.5f);
            const float c = -0.5f * depth + row * (static_cast<float>(r) + 0.5f);
            const float ha = 0.5f * piece - 0.04f, hc = 0.5f * row - 0.03f;
            const Colour& grey = (p + r) % 2 ? kConcrete : kConcreteDark;
            // The block, and a chamfered lip on top.
            m.Box(node, axes(a, -0.06f, c), axes(ha, hy - 0.06f, hc), grey);
            m.Tapered(node, axes(a, hy - 0.06f, c), axes(ha, 0.06f, hc),
                      axes.alongX ? 0.94f : 0.88f, axes.alongX ? 0.88f : 0.94f, 0.0f, grey);
            if (snowy) {
                Lump(m, node, axes(a, hy + 0.07f, c), axes(ha * 0.95f, 0.07f, hc * 0.85f), 0.85f,
                     0.08f, static_cast<std::uint32_t>(41 + p * 5 + r), kSnow);
            }
        }
        // The hazard band on the two long faces: yellow and black in turn.
        const float a0 = -0.5f * length + piece * static_cast<float>(p);
        for (int s = 0; s < 4; ++s) {
            const float a = a0 + piece * (static_cast<float>(s) + 0.5f) / 4.0f;
            for (float side : {-1.0f, 1.0f}) {
                m.Box(node, axes(a, hy - 0.45f, side * (0.5f * depth - 0.02f)),
                      axes(piece / 8.0f - 0.005f, 0.16f, 0.02f),
                      s % 2 ? kHazardYellow : kSteelDark);
            }
        }
    }
}

void Container(ModelBuilder& m, const Vector3& size) {
    const int node = m.Node(Sized("Container", size));
    const Vector3 h = 0.5f * size;
    m.Box(node, {0, 0, 0}, h - Vector3(0.05f, 0.02f, 0.05f), kRust);
    // Corrugated long sides: a rib every 0.4 m.
    const int ribs = static_cast<int>(size.z / 0.4f);
    for (int i = 0; i < ribs; ++i) {
        const float z =
            -h.z + 0.2f +
            (size.z - 0.4f) * static_cast<float>(i) / static_cast<float>(std::max(1, ribs - 1));
        for (float side : {-1.0f, 1.0f})
            m.Box(node, {side * (h.x - 0.04f), 0, z}, {0.04f, h.y - 0.12f, 0.08f}, kRustDark);
    }
    for (float side : {-1.0f, 1.0f}) {
        for (float level : {-1.0f, 1.0f})
            m.Box(node, {side * (h.x - 0.06f), level * (h.y - 0.06f), 0}, {0.06f, 0.06f, h.z},
                  kRustDark);
        for (float end : {-1.0f, 1.0f})
            m.Box(node, {side * (h.x - 0.1f), 0, end * (h.z - 0.1f)}, {0.1f, h.y, 0.1f}, kRustDark);
        // The doors at +z, each with two lock bars.
        m.Box(node, {side * h.x * 0.5f, 0, h.z - 0.03f}, {h.x * 0.5f - 0.06f, h.y - 0.12f, 0.02f},
              kRust);
        for (float bar : {0.3f, h.x - 0.3f}) {
            m.Tube(node, {side * bar, -h.y + 0.15f, h.z}, {side * bar, h.y - 0.15f, h.z}, 0.03f,
                   0.03f, 4, kSteel, kSteel);
        }
    }
}

void Logs(ModelBuilder& m, const Vector3& size) {
    const int node = m.Node(Sized("Logs", size));
    const Axes axes{size.x >= size.z};
    const float length = std::max(size.x, size.z), depth = std::min(size.x, size.z);
    const float radius = 0.25f;
    const int across = Count(depth, 2.0f * radius), layers = Count(size.y, 2.0f * radius);
    const float step = depth / static_cast<float>(across),
                rise = size.y / static_cast<float>(layers);
    for (int l = 0; l < layers; ++l) {
        for (int i = 0; i < across; ++i) {
            const std::uint32_t seed = static_cast<std::uint32_t>(l * across + i);
            const float c = -0.5f * depth + step * (static_cast<float>(i) + 0.5f);
            const float y = -0.5f * size.y + rise * (static_cast<float>(l) + 0.5f);
            const float end = 0.5f * length - 0.12f - 0.1f * std::abs(Jitter(51, seed));
            m.Tube(node, axes(-end, y, c), axes(end, y, c), 0.5f * step - 0.01f,
                   0.5f * step - 0.01f, 8, kBark, kLogEnd);
        }
    }
    Lump(m, node, axes(0, 0.5f * size.y + 0.05f, 0), axes(0.5f * length - 0.3f, 0.1f, 0.5f * depth),
         0.85f, 0.06f, 52, kSnow);
}

void RockWall(ModelBuilder& m, const Vector3& size, bool snowy) {
    const int node = m.Node(Sized(snowy ? "SnowyStoneWall" : "RockWall", size));
    const Axes axes{size.x >= size.z};
    const float length = std::max(size.x, size.z);
    const Colour& light = snowy ? kStone : kSandstone;
    const Colour& dark = snowy ? kStoneDark : kSandstoneDark;
    float x = -0.5f * length;
    std::uint32_t seed = snowy ? 500 : 100;
    while (x < 0.5f * length - 0.01f) {
        const float width = std::min(3.0f + 2.0f * std::abs(Jitter(61, seed)), 0.5f * length - x);
        const float height = (snowy ? 2.5f : 2.7f) + 0.8f * std::abs(Jitter(62, seed));
        const float mid = x + 0.5f * width;
        // Blocks overlap their neighbours a little, so that no gap shows between them, but not
        // past the wall's ends.
        const float from = std::max(x - 0.35f, -0.5f * length);
        const float to = std::min(x + width + 0.35f, 0.5f * length);
        Lump(m, node, axes(0.5f * (from + to), 0.5f * height - 1.25f, 0),
             axes(0.5f * (to - from), 0.5f * height, 1.12f), 0.75f, 0.12f, seed,
             seed % 3 == 0 ? dark : light);
        if (snowy) {
            // Snow on the crest and drifted against the foot on both faces.
            Lump(m, node, axes(mid, height - 1.25f + 0.02f, 0), axes(0.42f * width, 0.14f, 0.8f),
                 0.8f, 0.15f, seed + 2000, kSnow);
            for (float side : {-1.0f, 1.0f}) {
                Lump(m, node, axes(0.5f * (from + to), -1.0f, side * 0.98f),
                     axes(0.5f * (to - from) - 0.3f, 0.25f, 0.3f), 0.5f, 0.2f,
                     seed + (side > 0 ? 3000 : 4000), side > 0 ? kSnow : kSnowShade);
            }
        } else if (seed % 2 == 0) {
            Lump(m, node, axes(mid + 0.3f * Jitter(63, seed), height - 1.25f + 0.2f, 0),
                 axes(0.3f * width, 0.3f, 0.7f), 0.6f, 0.25f, seed + 1000, kSandstoneLight);
        }
        x += width;
        ++seed;
    }
}

}  // namespace

ModelBuilder Obstacles() {
    ModelBuilder m;
    Crates(m, {4, 2, 4}, false);
    Crates(m, {5, 2, 5}, true);
    Crates(m, {4, 2, 4}, true);
    Concrete(m, {6, 2, 3}, false);
    Concrete(m, {8, 2, 2}, false);
    Concrete(m, {10, 2, 2}, true);
    Container(m, {3, 2, 8});
    Logs(m, {3, 2, 9});
    return m;
}

ModelBuilder Walls() {
    ModelBuilder m;
    for (bool snowy : {false, true}) {
        RockWall(m, {120, 2.5f, 2}, snowy);
        RockWall(m, {2, 2.5f, 116}, snowy);
    }
    return m;
}

}  // namespace tools

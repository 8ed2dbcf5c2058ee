/*
 * Builds a box from eight corners, each shifted by numbers hashed from the seed, so the same
 * arguments give the same shape on every run.
 */
#include "scenery_shapes.h"

#include <array>

namespace tools {

float Jitter(std::uint32_t seed, std::uint32_t index) {
    std::uint32_t h = seed * 2654435761u + index * 2246822519u + 374761393u;
    h = (h ^ (h >> 15)) * 2246822519u;
    h = (h ^ (h >> 13)) * 3266489917u;
    h ^= h >> 16;
    // The low 16 bits, 0 to 65535, divided by 32767.5 span 0 to 2, hence -1 to 1 after the
    // subtraction.
    return static_cast<float>(h & 0xffffu) / 32767.5f - 1.0f;
}

void Lump(ModelBuilder& m, int node, const Vector3& centre, const Vector3& half, float taper,
          float jitter, std::uint32_t seed, const Vector3& colour) {
    std::array<Vector3, 8> corners;
    for (std::uint32_t i = 0; i < 8; ++i) {
        // Hexahedron's order: -x-z, +x-z, +x+z, -x+z at the bottom, then the same at the top.
        const std::uint32_t k = i % 4;
        const bool top = i >= 4;
        const float sx = k == 1 || k == 2 ? 1.0f : -1.0f;
        const float sz = k >= 2 ? 1.0f : -1.0f;
        const float spread = top ? taper : 1.0f;
        // Each corner takes three indices, one per axis: corner 6 uses 18, 19 and 20, so no two
        // shifts share a number.
        corners[i] = {
            centre.x + half.x * (sx * spread + jitter * Jitter(seed, 3 * i)),
            top ? centre.y + half.y * (1.0f + jitter * Jitter(seed, 3 * i + 1)) : centre.y - half.y,
            centre.z + half.z * (sz * spread + jitter * Jitter(seed, 3 * i + 2))};
    }
    m.Hexahedron(node, corners, colour);
}

}  // namespace tools

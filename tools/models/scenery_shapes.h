#pragma once
// The rough shapes the scenery is made of, on top of ModelBuilder's: a lump (a box whose top
// narrows and whose corners are pushed about, for stones, drifts and cliffs) and the repeatable
// jitter that pushes them, so that the tool writes the same files every time.
//
//   Lump(m, node, {0, 0.5f, 0}, {1, 0.5f, 0.8f}, 0.7f, 0.25f, seed, kSandstone);

#include <cstdint>

#include "model_builder.h"

namespace tools {

// A number in [-1, 1] that depends only on `seed` and `index`.
float Jitter(std::uint32_t seed, std::uint32_t index);

// A box of half extents `half` about `centre` whose top is `taper` of its bottom and whose
// corners move by up to `jitter` of the half extents (the bottom ones only sideways, so that it
// sits flat on what is under it).
void Lump(ModelBuilder& m, int node, const Vector3& centre, const Vector3& half, float taper,
          float jitter, std::uint32_t seed, const Vector3& colour);

}  // namespace tools

#pragma once
// The generated primitive meshes, on the CPU side: vertices with normals and triangle indices,
// ready to upload. Each fits the unit box [-0.5, 0.5]^3 centred on the origin and the object's
// transform scales it:
//
//   cube      1 x 1 x 1, flat faces
//   sphere    diameter 1
//   capsule   diameter 1, height 1 along y; its ends stay round under any y scale (see `cap`)
//   cylinder  diameter 1, height 1 along y, flat caps
//   plane     1 x 1 in x and z at y = 0, facing up (+y), seen from above only
//
// Triangles are wound so that, seen from outside, their corners run clockwise on screen under
// the engine's left-handed axes (x right, y up, z forward): cross(b - a, c - a) points outwards.

#include <cstdint>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/mesh_kind.h"

namespace engine {

struct MeshVertex {
    Vector3 position{0.0f};
    Vector3 normal{0.0f};
    // Capsules only: +1 on the upper half, -1 on the lower half, 0 elsewhere and on other
    // meshes. The capsule is stored as a ball split at its equator; the vertex shader pushes
    // each half out along y by what the object's height needs beyond its width, so a capsule
    // scaled (0.8, 1.8, 0.8) is 0.8 wide with round ends rather than a stretched egg.
    float cap = 0.0f;
    // Multiplies the object's colour: white on the primitives, a model's painted colours on its
    // meshes.
    Vector3 color{1.0f};
    // A model's whole-figure mesh only (model_library.h): which of the figure's parts the vertex
    // belongs to, the index of the part's matrix among the figure's; 0 elsewhere.
    float part = 0.0f;
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint16_t> indices;  // three per triangle
};

MeshData GeneratePrimitiveMesh(MeshKind kind);

}  // namespace engine

#pragma once
// The primitive meshes the renderer generates, and the names scene data gives them.

#include <cstddef>
#include <optional>
#include <string_view>

namespace engine {

enum class MeshKind { Cube, Sphere, Capsule, Cylinder, Plane };
inline constexpr std::size_t kMeshKindCount = 5;

// "cube", "sphere", "capsule", "cylinder", "plane"; nullopt for any other name (names are exact,
// lower case, as scene files write them).
std::optional<MeshKind> MeshKindFromName(std::string_view name);
const char* ToString(MeshKind kind);

constexpr std::size_t Index(MeshKind kind) {
    return static_cast<std::size_t>(kind);
}

}  // namespace engine

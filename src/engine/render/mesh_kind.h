#pragma once
// The primitive meshes the renderer generates, the names scene data gives them, and the slots
// that number every mesh the renderer draws.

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

// A mesh the renderer draws: a primitive's Index, or kMeshKindCount and up for the meshes of
// models (numbered by the world's ModelLibrary).
using MeshSlot = std::size_t;
constexpr MeshSlot SlotOf(MeshKind kind) {
    return Index(kind);
}
constexpr bool IsPrimitive(MeshSlot slot) {
    return slot < kMeshKindCount;
}

}  // namespace engine

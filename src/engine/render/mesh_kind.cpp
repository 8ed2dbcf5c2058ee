/*
 * Translates primitive names to kinds and back through one table indexed by the kind's number.
 */
#include "engine/render/mesh_kind.h"

#include <array>

namespace engine {
namespace {

// The order must match MeshKind: "sphere" sits at index 1, so it becomes Sphere.
constexpr std::array<const char*, kMeshKindCount> kNames = {"cube", "sphere", "capsule", "cylinder",
                                                            "plane"};

}  // namespace

std::optional<MeshKind> MeshKindFromName(std::string_view name) {
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        if (name == kNames[i]) return static_cast<MeshKind>(i);
    }
    return std::nullopt;
}

const char* ToString(MeshKind kind) {
    return kNames[Index(kind)];
}

}  // namespace engine

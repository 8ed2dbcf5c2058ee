#include "engine/render/mesh_renderer.h"

#include <fmt/format.h>

#include "engine/core/enabled_list.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/core/scene_object.h"
#include "engine/core/services.h"
#include "engine/core/world.h"

namespace engine {

std::optional<MeshKind> MeshRenderer::Kind() const {
    if (resolved_ && resolvedName_ == mesh) return resolvedKind_;
    resolved_ = true;
    resolvedName_ = mesh;
    resolvedKind_ = MeshKindFromName(mesh);
    if (!resolvedKind_) {
        Log::Warning(fmt::format(
            "MeshRenderer on \"{}\" names mesh \"{}\", which is not one of cube, sphere, capsule, "
            "cylinder, plane: it is not drawn",
            GetObject().Path(), mesh));
    }
    return resolvedKind_;
}

const std::vector<MeshRenderer*>& MeshRenderer::Enabled(const World& world) {
    return EnabledList<MeshRenderer>::Of(world);
}

void MeshRenderer::OnEnable() {
    listed_.Join(*this);
}

void MeshRenderer::OnDisable() {
    listed_.Leave();
}

HS_REGISTER_TYPE(MeshRenderer) {
    type.Field("mesh", &MeshRenderer::mesh).Field("color", &MeshRenderer::color);
}

}  // namespace engine

#include "engine/render/mesh_renderer.h"

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/core/scene_object.h"
#include "engine/core/services.h"
#include "engine/core/world.h"

namespace engine {
namespace {

// The world's enabled renderers: one of its services, made when the first renderer wakes.
struct EnabledRenderers {
    std::vector<MeshRenderer*> list;
};

}  // namespace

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
    static const std::vector<MeshRenderer*> none;
    const auto* enabled = world.GetServices().Find<EnabledRenderers>();
    return enabled ? enabled->list : none;
}

MeshRenderer::~MeshRenderer() {
    // The world disables components before it destroys them; this only guards against a
    // renderer freed some other way staying in the list.
    MeshRenderer::OnDisable();
}

void MeshRenderer::OnEnable() {
    if (enabledIndex_ != kNotListed) return;
    auto& list = WorldServices().FindOrEmplace<EnabledRenderers>().list;
    list_ = &list;
    enabledIndex_ = list.size();
    list.push_back(this);
}

void MeshRenderer::OnDisable() {
    if (enabledIndex_ == kNotListed) return;
    // Swap with the last one: leaving costs the same however many renderers there are.
    auto& list = *list_;
    MeshRenderer* last = list.back();
    list[enabledIndex_] = last;
    last->enabledIndex_ = enabledIndex_;
    list.pop_back();
    enabledIndex_ = kNotListed;
    list_ = nullptr;
}

HS_REGISTER_TYPE(MeshRenderer) {
    type.Field("mesh", &MeshRenderer::mesh).Field("color", &MeshRenderer::color);
}

}  // namespace engine

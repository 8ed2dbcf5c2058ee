/*
 * Resolves the mesh and texture names of scene data to a slot and a texture number, and keeps the
 * world's list of enabled renderers current. Lookups happen on demand in const getters, which
 * store the name beside its result, so assigning a new name to the public field is enough to cause
 * a fresh lookup. Failed lookups are stored too, which keeps a warning from repeating on each
 * call.
 */
#include "engine/render/mesh_renderer.h"

#include <fmt/format.h>

#include "engine/core/enabled_list.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/core/scene_object.h"
#include "engine/core/services.h"
#include "engine/core/world.h"
#include "engine/render/model_library.h"
#include "engine/render/texture_library.h"

namespace engine {

std::optional<MeshSlot> MeshRenderer::Slot() const {
    // Without resolved_, an empty mesh name would equal the initial resolvedName_ and pass as
    // already looked up, with no warning.
    if (resolved_ && resolvedName_ == mesh) return resolvedSlot_;
    resolved_ = true;
    resolvedName_ = mesh;
    resolvedSlot_.reset();
    if (const std::optional<MeshKind> kind = MeshKindFromName(mesh)) {
        resolvedSlot_ = SlotOf(*kind);
        return resolvedSlot_;
    }
    const std::size_t hash = mesh.find('#');
    if (hash == std::string::npos) {
        Log::Warning(fmt::format(
            "MeshRenderer on \"{}\" names mesh \"{}\", which is not one of cube, sphere, capsule, "
            "cylinder, plane: it is not drawn",
            GetObject().Path(), mesh));
        return resolvedSlot_;
    }
    const std::string_view name(mesh);
    // Splits at the first '#': "cars/bull#Body" gives model "cars/bull" and node "Body", and a
    // later '#' stays in the node name.
    resolvedSlot_ = ModelLibrary::Of(GetObject().GetWorld())
                        .MeshOf(name.substr(0, hash), name.substr(hash + 1));
    if (!resolvedSlot_) {
        Log::Warning(fmt::format(
            "MeshRenderer on \"{}\" names mesh \"{}\", but that model is missing or has no node of "
            "that name with a mesh: it is not drawn",
            GetObject().Path(), mesh));
    }
    return resolvedSlot_;
}

std::optional<int> MeshRenderer::Texture() const {
    if (texture.empty()) return std::nullopt;
    if (resolvedTextureName_ != texture) {
        resolvedTextureName_ = texture;
        resolvedTexture_ = TextureLibrary::Of(GetObject().GetWorld()).Find(texture);
    }
    return resolvedTexture_;
}

std::optional<MeshKind> MeshRenderer::Kind() const {
    const std::optional<MeshSlot> slot = Slot();
    if (!slot || !IsPrimitive(*slot)) return std::nullopt;
    return static_cast<MeshKind>(*slot);
}

void MeshRenderer::UseSlot(MeshSlot slot) {
    resolved_ = true;
    // Ties the slot to the present name, so changing mesh afterwards makes Slot() look it up
    // again.
    resolvedName_ = mesh;
    resolvedSlot_ = slot;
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
    type.Field("mesh", &MeshRenderer::mesh)
        .Field("color", &MeshRenderer::color)
        .Field("texture", &MeshRenderer::texture);
}

}  // namespace engine

#include "engine/render/draw_list.h"

#include <algorithm>

#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"

namespace engine {

void DrawList::Clear() {
    items_.clear();
    opaque_.clear();
    blended_.clear();
    instances_.clear();
    batches_.clear();
    perKind_.fill(0);
}

void DrawList::Build(const Camera& camera, const std::vector<MeshRenderer*>& renderers) {
    Clear();
    const Transform& eye = camera.GetTransform();
    const Vector3 eyePosition = eye.Position();
    const Vector3 eyeForward = eye.Forward();

    std::array<std::size_t, kMeshKindCount> opaquePerKind{};
    for (const MeshRenderer* renderer : renderers) {
        const std::optional<MeshKind> kind = renderer->Kind();
        if (!kind) continue;
        const std::size_t index = items_.size();
        items_.push_back({*kind, {renderer->GetTransform().LocalToWorldMatrix(), renderer->color}});
        ++perKind_[Index(*kind)];
        if (renderer->IsBlended()) {
            const Vector3 centre(items_.back().data.model[3]);
            blended_.push_back({glm::dot(centre - eyePosition, eyeForward), index});
        } else {
            opaque_.push_back(index);
            ++opaquePerKind[Index(*kind)];
        }
    }

    // Opaque: grouped by kind, one batch each.
    instances_.resize(items_.size());
    std::array<std::size_t, kMeshKindCount> cursor{};
    std::size_t offset = 0;
    for (std::size_t k = 0; k < kMeshKindCount; ++k) {
        cursor[k] = offset;
        if (opaquePerKind[k] > 0) {
            batches_.push_back({static_cast<MeshKind>(k), offset, opaquePerKind[k], false});
        }
        offset += opaquePerKind[k];
    }
    for (std::size_t index : opaque_) {
        const Item& item = items_[index];
        instances_[cursor[Index(item.kind)]++] = item.data;
    }

    // Blended: farthest first, consecutive runs of one kind share a batch.
    std::sort(blended_.begin(), blended_.end(), [](const Blended& a, const Blended& b) {
        return a.depth != b.depth ? a.depth > b.depth : a.item < b.item;
    });
    for (const Blended& b : blended_) {
        const Item& item = items_[b.item];
        instances_[offset] = item.data;
        DrawBatch* last = batches_.empty() ? nullptr : &batches_.back();
        if (last && last->blended && last->kind == item.kind) {
            ++last->count;
        } else {
            batches_.push_back({item.kind, offset, 1, true});
        }
        ++offset;
    }
}

}  // namespace engine

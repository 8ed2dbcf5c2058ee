#include "engine/render/draw_list.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_emitter.h"

namespace engine {

void DrawList::Clear() {
    items_.clear();
    opaque_.clear();
    blended_.clear();
    instances_.clear();
    batches_.clear();
    perKind_.fill(0);
}

void DrawList::Build(const Camera& camera, const std::vector<MeshRenderer*>& renderers,
                     const std::vector<ParticleEmitter*>& emitters) {
    Clear();
    const Transform& eye = camera.GetTransform();
    const Vector3 eyePosition = eye.Position();
    const Vector3 eyeForward = eye.Forward();

    std::array<std::size_t, kMeshKindCount> opaquePerKind{};
    const auto add = [&](MeshKind kind, const glm::mat4& model, const Color& colour) {
        const std::size_t index = items_.size();
        items_.push_back({kind, {model, colour}});
        ++perKind_[Index(kind)];
        if (colour.a < 1.0f) {
            const Vector3 centre(model[3]);
            blended_.push_back({glm::dot(centre - eyePosition, eyeForward), index});
        } else {
            opaque_.push_back(index);
            ++opaquePerKind[Index(kind)];
        }
    };
    for (const MeshRenderer* renderer : renderers) {
        const std::optional<MeshKind> kind = renderer->Kind();
        if (!kind) continue;
        add(*kind, renderer->GetTransform().LocalToWorldMatrix(), renderer->color);
    }
    for (const ParticleEmitter* emitter : emitters) {
        const std::optional<MeshKind> kind = emitter->Kind();
        if (!kind) continue;
        for (const ParticleEmitter::Particle& p : emitter->Particles()) {
            const float size = emitter->SizeOf(p);
            if (!(size > 0.0f)) continue;
            const glm::mat4 model =
                glm::scale(glm::translate(glm::mat4(1.0f), p.position), Vector3(size));
            add(*kind, model, emitter->ColourOf(p));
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

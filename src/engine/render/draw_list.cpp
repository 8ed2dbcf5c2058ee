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
    modelObjects_ = 0;
    unseen_ = 0;
}

void DrawList::Build(const Camera& camera, const std::vector<MeshRenderer*>& renderers,
                     const std::vector<ParticleEmitter*>& emitters, const DrawCulling* culling) {
    Clear();
    const Transform& eye = camera.GetTransform();
    const Vector3 eyePosition = eye.Position();
    const Vector3 eyeForward = eye.Forward();

    const auto add = [&](MeshSlot mesh, int texture, const glm::mat4& model, const Color& colour) {
        if (IsPrimitive(mesh)) {
            ++perKind_[mesh];
        } else {
            ++modelObjects_;
        }
        const bool blended = colour.a < 1.0f;
        bool seen = true, casting = !blended;
        if (culling && culling->meshRadius && mesh < culling->meshRadius->size()) {
            const Vector3 centre(model[3]);
            const float scale =
                std::max({glm::length(Vector3(model[0])), glm::length(Vector3(model[1])),
                          glm::length(Vector3(model[2]))});
            const float radius = (*culling->meshRadius)[mesh] * scale;
            seen = culling->view.MaySee(centre, radius);
            casting = casting && culling->shadows && culling->casters.MaySee(centre, radius);
        } else if (culling) {
            casting = casting && culling->shadows;
        }
        if (!seen) ++unseen_;
        if (!seen && !casting) return;
        const std::size_t index = items_.size();
        const Use use = !seen ? Use::CastingOnly : casting ? Use::SeenAndCasting : Use::SeenOnly;
        items_.push_back({mesh, texture, use, {model, colour}});
        if (blended) {
            const Vector3 centre(model[3]);
            blended_.push_back({glm::dot(centre - eyePosition, eyeForward), index});
        } else {
            opaque_.push_back(index);
        }
    };
    for (const MeshRenderer* renderer : renderers) {
        const std::optional<MeshSlot> mesh = renderer->Slot();
        if (!mesh) continue;
        add(*mesh, renderer->Texture().value_or(-1), renderer->GetTransform().LocalToWorldMatrix(),
            renderer->color);
    }
    for (const ParticleEmitter* emitter : emitters) {
        const std::optional<MeshKind> kind = emitter->Kind();
        if (!kind) continue;
        for (const ParticleEmitter::Particle& p : emitter->Particles()) {
            const float size = emitter->SizeOf(p);
            if (!(size > 0.0f)) continue;
            const glm::mat4 model =
                glm::scale(glm::translate(glm::mat4(1.0f), p.position), Vector3(size));
            add(SlotOf(*kind), -1, model, emitter->ColourOf(p));
        }
    }

    // Opaque: grouped by mesh, one batch each, primitives first in their kinds' order; within a
    // batch by use, so that the camera's and the shadow map's ranges are each one stretch.
    std::sort(opaque_.begin(), opaque_.end(), [&](std::size_t a, std::size_t b) {
        const Item &x = items_[a], &y = items_[b];
        if (x.mesh != y.mesh) return x.mesh < y.mesh;
        if (x.texture != y.texture) return x.texture < y.texture;
        return x.use != y.use ? x.use < y.use : a < b;
    });
    instances_.resize(items_.size());
    std::size_t offset = 0;
    for (std::size_t index : opaque_) {
        const Item& item = items_[index];
        instances_[offset] = item.data;
        if (batches_.empty() || batches_.back().mesh != item.mesh ||
            batches_.back().texture != item.texture) {
            batches_.push_back({item.mesh, offset, 0, false, item.texture, offset, 0});
        }
        DrawBatch& batch = batches_.back();
        if (item.use != Use::CastingOnly) ++batch.count;
        if (item.use == Use::SeenOnly) {
            batch.casterFirst = offset + 1;
        } else {
            ++batch.casterCount;
        }
        ++offset;
    }

    // Blended: farthest first, consecutive runs of one kind share a batch.
    std::sort(blended_.begin(), blended_.end(), [](const Blended& a, const Blended& b) {
        return a.depth != b.depth ? a.depth > b.depth : a.item < b.item;
    });
    for (const Blended& b : blended_) {
        const Item& item = items_[b.item];
        instances_[offset] = item.data;
        DrawBatch* last = batches_.empty() ? nullptr : &batches_.back();
        if (last && last->blended && last->mesh == item.mesh && last->texture == item.texture) {
            ++last->count;
        } else {
            batches_.push_back({item.mesh, offset, 1, true, item.texture});
        }
        ++offset;
    }
}

}  // namespace engine

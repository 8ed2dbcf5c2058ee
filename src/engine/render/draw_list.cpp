#include "engine/render/draw_list.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/model_renderer.h"
#include "engine/render/particle_emitter.h"

namespace engine {
namespace {

// Whether the shadow of the sphere may fall within the camera's view. Every point it shades
// lies in the sphere's cylinder along the light above the floor, which the sphere swept to
// where its top meets the floor covers.
bool ShadowMayBeSeen(const DrawCulling& culling, const Vector3& centre, float radius) {
    if (!culling.shadowFloor) return true;
    // A sun at the horizon casts shadows that go on for ever.
    constexpr float kLowestSun = 0.05f;
    const float down = -culling.light.y;
    if (down < kLowestSun) return true;
    const float reach = std::max(centre.y + radius - *culling.shadowFloor, 0.0f) / down;
    return culling.view.MaySee(centre, radius, culling.light * reach);
}

}  // namespace

void DrawList::Clear() {
    items_.clear();
    opaque_.clear();
    blended_.clear();
    instances_.clear();
    palette_.clear();
    batches_.clear();
    perKind_.fill(0);
    modelObjects_ = 0;
    unseen_ = 0;
}

bool DrawList::AddFigure(const ModelRenderer& figure, const DrawCulling* culling) {
    const std::optional<MeshSlot> slot = figure.FigureSlot();
    const std::vector<ModelRenderer::Part>& parts = figure.Parts();
    if (!slot || parts.empty()) return false;
    // Drawn whole only while every part would draw as the figure's mesh draws it: enabled, in
    // one opaque colour, untextured, with the mesh the model gave it.
    const MeshRenderer* first = parts.front().renderer.Get();
    if (!first) return false;
    const Color colour = first->color;
    if (colour.a < 1.0f) return false;
    for (const ModelRenderer::Part& part : parts) {
        const MeshRenderer* renderer = part.renderer.Get();
        if (!renderer || !renderer->IsListed() || renderer->color != colour ||
            !renderer->texture.empty() || renderer->Slot() != part.slot) {
            return false;
        }
    }
    // One sphere round every part, so that a ragdoll's flung limbs keep the figure in view.
    const Vector3 centre = figure.GetTransform().Position();
    float radius = 0.0f;
    const std::size_t firstMatrix = palette_.size();
    for (const ModelRenderer::Part& part : parts) {
        const MeshRenderer& renderer = *part.renderer.Get();
        const glm::mat4 matrix = renderer.GetTransform().LocalToWorldMatrix();
        palette_.push_back(matrix);
        renderer.inFigure_ = build_;
        if (radius < 0.0f || !culling || !culling->meshRadius ||
            part.slot >= culling->meshRadius->size()) {
            radius = -1.0f;  // a part of unknown size: never left out
            continue;
        }
        const float scale =
            std::max({glm::length(Vector3(matrix[0])), glm::length(Vector3(matrix[1])),
                      glm::length(Vector3(matrix[2]))});
        radius = std::max(radius, glm::length(Vector3(matrix[3]) - centre) +
                                      (*culling->meshRadius)[part.slot] * scale);
    }
    glm::mat4 place(0.0f);
    place[0].x = static_cast<float>(firstMatrix);
    Add(*slot, -1, {place, colour}, culling, parts.size(), centre, radius);
    return true;
}

void DrawList::Add(MeshSlot mesh, int texture, const InstanceData& data, const DrawCulling* culling,
                   std::size_t parts, const Vector3& centre, float radius) {
    const bool figure = parts > 0;
    if (figure) {
        modelObjects_ += parts;
    } else if (IsPrimitive(mesh)) {
        ++perKind_[mesh];
    } else {
        ++modelObjects_;
    }
    const bool blended = data.color.a < 1.0f;
    // A textured surface is a ground (laid on from above, mesh_renderer.h): nothing lies under
    // it to take its shadow, and in the sun's map it would fill every texel.
    bool seen = true, casting = !blended && texture < 0;
    if (culling && radius >= 0.0f) {
        seen = culling->view.MaySee(centre, radius);
        casting = casting && culling->shadows && culling->casters.MaySee(centre, radius) &&
                  ShadowMayBeSeen(*culling, centre, radius);
    } else if (culling) {
        casting = casting && culling->shadows;
    }
    if (!seen) unseen_ += figure ? parts : 1;
    if (!seen && !casting) return;
    const std::size_t index = items_.size();
    const Use use = !seen ? Use::CastingOnly : casting ? Use::SeenAndCasting : Use::SeenOnly;
    items_.push_back({mesh, texture, use, data, figure});
    if (blended) {
        blended_.push_back({glm::dot(centre - eyePosition_, eyeForward_), index});
    } else {
        opaque_.push_back(index);
    }
}

void DrawList::Build(const Camera& camera, const std::vector<MeshRenderer*>& renderers,
                     const std::vector<ParticleEmitter*>& emitters, const DrawCulling* culling,
                     const std::vector<ModelRenderer*>& figures) {
    Clear();
    if (++build_ == 0) build_ = 1;  // 0 is what a part never drawn with its figure holds
    const Transform& eye = camera.GetTransform();
    eyePosition_ = eye.Position();
    eyeForward_ = eye.Forward();

    const auto add = [&](MeshSlot mesh, int texture, const glm::mat4& model, const Color& colour) {
        const Vector3 centre(model[3]);
        float radius = -1.0f;
        if (culling && culling->meshRadius && mesh < culling->meshRadius->size()) {
            const float scale =
                std::max({glm::length(Vector3(model[0])), glm::length(Vector3(model[1])),
                          glm::length(Vector3(model[2]))});
            radius = (*culling->meshRadius)[mesh] * scale;
        }
        Add(mesh, texture, {model, colour}, culling, 0, centre, radius);
    };
    for (const ModelRenderer* figure : figures)
        AddFigure(*figure, culling);
    for (const MeshRenderer* renderer : renderers) {
        if (renderer->inFigure_ == build_) continue;  // drawn with its whole figure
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
    // batch by use, so that the camera's and the shadow map's ranges are each one stretch. The
    // textured surfaces (the grounds, which lie behind everything and fill most of the screen)
    // come last, so that the depth test turns away the pixels of theirs that things stand on.
    std::sort(opaque_.begin(), opaque_.end(), [&](std::size_t a, std::size_t b) {
        const Item &x = items_[a], &y = items_[b];
        if ((x.texture >= 0) != (y.texture >= 0)) return y.texture >= 0;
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
            batches_.push_back({item.mesh, offset, 0, false, item.texture, offset, 0, item.figure});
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

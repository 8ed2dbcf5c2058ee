/*
 * Tallies enabled mesh renderers that have a slot, starting afresh on each Render call.
 */
#include "engine/render/null_renderer.h"

#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"

namespace engine {

void NullRenderer::Render(const World& world, const glm::ivec2& /*size*/) {
    stats_ = {};
    if (!Camera::Main(world)) return;
    for (const MeshRenderer* renderer : MeshRenderer::Enabled(world)) {
        const std::optional<MeshSlot> mesh = renderer->Slot();
        if (!mesh) continue;
        // A primitive's slot is its kind's index, so it indexes the tally directly; model meshes
        // share one count.
        if (IsPrimitive(*mesh)) {
            ++stats_.objects[*mesh];
        } else {
            ++stats_.modelObjects;
        }
        if (renderer->IsBlended()) ++stats_.blendedObjects;
    }
}

}  // namespace engine

#include "engine/render/mesh_renderer.h"

#include "engine/core/registry.h"

namespace engine {

HS_REGISTER_TYPE(MeshRenderer) {
    type.Field("mesh", &MeshRenderer::mesh).Field("color", &MeshRenderer::color);
}

}  // namespace engine

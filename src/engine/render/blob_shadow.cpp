#include "engine/render/blob_shadow.h"

#include "engine/core/registry.h"

namespace engine {

const std::vector<BlobShadow*>& BlobShadow::Enabled(const World& world) {
    return EnabledList<BlobShadow>::Of(world);
}

void BlobShadow::OnEnable() {
    listed_.Join(*this);
}

void BlobShadow::OnDisable() {
    listed_.Leave();
}

HS_REGISTER_TYPE(BlobShadow) {
    type.Field("radius", &BlobShadow::radius)
        .Field("drop", &BlobShadow::drop)
        .Field("stretch", &BlobShadow::stretch)
        .Field("darkness", &BlobShadow::darkness);
}

}  // namespace engine

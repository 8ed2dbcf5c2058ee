#include "engine/render/blob_shadow.h"

#include <algorithm>

#include "engine/core/registry.h"
#include "engine/core/transform.h"

namespace engine {

namespace {

// A heading on the ground from a direction in the world; none when it points up or down.
bool FlatHeading(const Vector3& direction, glm::vec2& heading) {
    const glm::vec2 flat(direction.x, direction.z);
    const float length = glm::length(flat);
    if (!(length > 1e-4f)) return false;
    heading = flat / length;
    return true;
}

}  // namespace

BlobShadow::Placement BlobShadow::Place() const {
    if (placed_) return placement_;
    const Transform& transform = GetTransform();
    Placement place{transform.Position(), glm::vec2(0.0f, 1.0f), 1.0f};
    place.centre.y -= drop;
    // An object that points straight up or down keeps a round disc the way it is.
    if (FlatHeading(transform.Forward(), place.forward)) place.stretch = std::max(stretch, 0.0f);
    return place;
}

void BlobShadow::PlaceAt(const Vector3& centre, const Vector3& forward, float placedStretch) {
    placed_ = true;
    placement_ = {centre, glm::vec2(0.0f, 1.0f), 1.0f};
    if (FlatHeading(forward, placement_.forward))
        placement_.stretch = std::max(placedStretch, 0.0f);
}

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

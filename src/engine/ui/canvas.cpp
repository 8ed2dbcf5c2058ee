#include "engine/ui/canvas.h"

#include "engine/core/registry.h"

namespace engine {

HS_REGISTER_TYPE(Canvas) {
    type.Field("referenceResolution", &Canvas::referenceResolution);
    type.Field("sortingOrder", &Canvas::sortingOrder);
}

}  // namespace engine

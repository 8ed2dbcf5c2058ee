/*
 * Keeps a list of the enabled canvases among the world's services, so that asking whether an
 * overlay holds something walks only those. Enabling a canvas adds it and stores a pointer to the
 * list; disabling removes it and clears the pointer, which doubles as the mark of being listed.
 */
#include "engine/ui/canvas.h"

#include "engine/core/registry.h"
#include "engine/core/scene_object.h"
#include "engine/core/services.h"
#include "engine/core/world.h"

namespace engine {
namespace {

// The world's enabled canvases, among its services.
struct EnabledCanvases {
    std::vector<Canvas*> list;
};

}  // namespace

bool Canvas::OverlayHolds(const World& world) {
    const auto* enabled = world.GetServices().Find<EnabledCanvases>();
    if (!enabled) return false;
    for (const Canvas* canvas : enabled->list) {
        if (!canvas->overlay) continue;
        const SceneObject& object = canvas->GetObject();
        if (!object.ActiveInHierarchy()) continue;
        for (const Transform* child : object.transform.Children()) {
            // The parent is active in the hierarchy, so the child's own flag settles it.
            if (child->Object().ActiveSelf()) return true;
        }
    }
    return false;
}

Canvas::~Canvas() {
    // Removes this from the list before it dangles; does nothing if already disabled.
    Canvas::OnDisable();
}

void Canvas::OnEnable() {
    if (list_) return;
    list_ = &WorldServices().FindOrEmplace<EnabledCanvases>().list;
    list_->push_back(this);
}

void Canvas::OnDisable() {
    if (!list_) return;
    std::erase(*list_, this);
    list_ = nullptr;
}

HS_REGISTER_TYPE(Canvas) {
    type.Field("referenceResolution", &Canvas::referenceResolution);
    type.Field("sortingOrder", &Canvas::sortingOrder);
    type.Field("overlay", &Canvas::overlay);
}

}  // namespace engine

/*
 * Changes an object's own flags and scene id, then has the World's RefreshActive bring the active
 * state up to date.
 */
#include "engine/core/scene_object.h"

#include "engine/core/registry.h"
#include "engine/core/world.h"

namespace engine {

SceneObject::~SceneObject() = default;

void SceneObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    world_->RefreshActive(*this);
}

void SetActive(const Ref<SceneObject>& object, bool active) {
    if (SceneObject* o = object.Get()) o->SetActive(active);
}

std::string SceneObject::Path() const {
    std::string path = name_;
    for (const Transform* t = transform.Parent(); t; t = t->Parent()) {
        path = t->Object().Name() + "/" + path;
    }
    return path;
}

void SceneObject::OnParentChanged() {
    world_->BumpRevision();
    // Under a persistent parent the object becomes persistent too (-1); with no parent it keeps
    // the id it had.
    if (const Transform* parent = transform.Parent()) sceneId_ = parent->Object().sceneId_;
    world_->RefreshActive(*this);
}

Component* SceneObject::GetComponent(const TypeInfo& type) const {
    for (const auto& c : components_) {
        // Compares TypeInfo addresses, so a component of a derived type does not match.
        if (c->Type() == &type && !c->destroyed_) return c.get();
    }
    return nullptr;
}

}  // namespace engine

#pragma once
// An object of a running scene: a name, a tag, a layer, an active flag, a transform and the
// components that give it behaviour. Objects are made and destroyed by the World (directly, by
// loading a scene, or by instantiating a template); game code holds them through Ref.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object_id.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"

namespace engine {

class Component;
class World;
struct TypeInfo;

// The scene an object belongs to. Persistent objects survive scene loads.
inline constexpr int kPersistentScene = -1;

class SceneObject {
public:
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;
    ~SceneObject();

    ObjectId Id() const { return id_; }
    World& GetWorld() const { return *world_; }

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int Layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }

    // Its own flag, and whether it and every parent are active.
    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    // Activating wakes components that never ran and enables them; deactivating disables them and
    // stops their routines. Children follow.
    void SetActive(bool active);

    int SceneId() const { return sceneId_; }
    bool IsPersistent() const { return sceneId_ == kPersistentScene; }
    // True from the moment Destroy was asked for until the object is gone.
    bool IsDestroyPending() const { return destroyPending_; }

    // "Root/Child/Name": the names from the root down.
    std::string Path() const;

    Transform transform{*this};

    // Components. The templated finders use dynamic_cast; a type found by registry name uses
    // its TypeInfo.
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }
    template <class T>
    T* GetComponent() const;
    Component* GetComponent(const TypeInfo& type) const;
    // This object first, then its children depth first; inactive ones only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    // Adds a component; on an active object it wakes and is enabled at once.
    template <class T>
    T& AddComponent();

private:
    friend class World;
    friend class Transform;
    SceneObject(World& world, std::string name) : world_(&world), name_(std::move(name)) {}
    void OnParentChanged();
    template <class T>
    static T* FindIn(const SceneObject& object, bool includeInactive);
    Component& AddComponentImpl(std::unique_ptr<Component> component, const TypeInfo* type);

    World* world_;
    ObjectId id_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;  // set by the World once the object is placed
    bool destroyPending_ = false;
    bool placed_ = false;  // takes part in the world (scene loading fills objects first)
    int sceneId_ = 0;
    std::vector<std::unique_ptr<Component>> components_;
};

// Shows or hides the object a ref names; nothing when the ref is empty or its object is gone, as
// with an editor field left unset or a dialog destroyed with its scene.
void SetActive(const Ref<SceneObject>& object, bool active);

}  // namespace engine

#include "engine/core/component.h"

namespace engine {

template <class T>
T* SceneObject::GetComponent() const {
    for (const auto& c : components_) {
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
}

template <class T>
T* SceneObject::FindIn(const SceneObject& object, bool includeInactive) {
    if (!includeInactive && !object.ActiveInHierarchy()) return nullptr;
    if (T* t = object.GetComponent<T>()) return t;
    for (const Transform* child : object.transform.Children()) {
        if (T* t = FindIn<T>(child->Object(), includeInactive)) return t;
    }
    return nullptr;
}

template <class T>
T* SceneObject::GetComponentInChildren(bool includeInactive) const {
    return FindIn<T>(*this, includeInactive);
}

template <class T>
void SceneObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !ActiveInHierarchy()) return;
    for (const auto& c : components_) {
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    for (const Transform* child : transform.Children()) {
        child->Object().GetComponentsInChildren(out, includeInactive);
    }
}

template <class T>
T& SceneObject::AddComponent() {
    return static_cast<T&>(AddComponentImpl(std::make_unique<T>(), FindTypeInfo<T>()));
}

}  // namespace engine

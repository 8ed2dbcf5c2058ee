#pragma once
// Handles that know when their object died. A `Ref<T>` names a scene object or a component by
// slot and generation; once the object is destroyed the ref reads as empty, never as a dangling
// pointer. Components keep their references to other objects in refs.
//
//   engine::Ref<engine::SceneObject> dialog;      // an editor field
//   if (dialog) dialog->SetActive(true);          // skipped once the dialog is gone

#include <cstddef>
#include <type_traits>

#include "engine/core/object_id.h"

namespace engine {

class SceneObject;
class Component;

// Looks a handle up in the running world; nullptr when it has died (or no world runs).
SceneObject* ResolveObject(ObjectId id);
Component* ResolveComponent(ObjectId id);

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : id_(target ? target->Id() : ObjectId{}) {}

    T* Get() const {
        if (!id_.Valid()) return nullptr;
        if constexpr (std::is_same_v<T, SceneObject>) {
            return ResolveObject(id_);
        } else {
            return static_cast<T*>(ResolveComponent(id_));
        }
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    ObjectId Id() const { return id_; }
    void Reset() { id_ = {}; }

    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }

private:
    ObjectId id_;
};

}  // namespace engine

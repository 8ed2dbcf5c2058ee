#pragma once
// The base of every behaviour. The World calls a component at fixed moments:
//
//   Awake        once, when its object first becomes active (at scene load or instantiation)
//   OnEnable     each time it becomes enabled on an active object (after Awake)
//   Start        once, before its first Update; a component added during a frame starts in the
//                next frame's start step
//   FixedUpdate  every fixed step (50 Hz of scaled time)
//   Update       every frame, once started
//   LateUpdate   every frame, after every Update, delayed call and routine step
//   OnTriggerEnter  when another collider enters one of its object's trigger volumes
//   OnDisable    when it stops being enabled on an active object
//   OnDestroy    once, when it or its object is destroyed
//
// Routines and delayed calls started on a component belong to it: they end with its object's
// deactivation (routines) or destruction (both).

#include <cstdint>
#include <string_view>
#include <typeindex>

#include "engine/core/object_id.h"

namespace engine {

class SceneObject;
class World;
class Services;
class Transform;
class Collider;
class Routine;
struct TypeInfo;

// The registry's description of a C++ type, when it was registered; nullptr otherwise.
const TypeInfo* FindTypeInfo(std::type_index type);
template <class T>
const TypeInfo* FindTypeInfo() {
    return FindTypeInfo(std::type_index(typeid(T)));
}

// The per-frame hooks, as bits: the world's passes call a component only for the hooks its type
// overrides (the registry finds them out for registered types; others get every pass).
enum FrameHooks : std::uint8_t {
    kFixedUpdateHook = 1,
    kUpdateHook = 2,
    kLateUpdateHook = 4,
    kEveryFrameHook = kFixedUpdateHook | kUpdateHook | kLateUpdateHook,
};

// Names one routine started on a component, to stop it early.
struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

class Component {
public:
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    ObjectId Id() const { return id_; }
    SceneObject& GetObject() const { return *owner_; }
    Transform& GetTransform() const;
    // The world this component lives in, and that world's services (physics, prefs, input...).
    World& GetWorld() const;
    Services& WorldServices() const;
    // The world's service S; asserts that the world has one. Files that reach services include
    // engine/core/services.h (the table's type is only named here, so that the many files that
    // include this one do not depend on it).
    template <class S, class Table = Services>
    S& Service() const {
        return static_cast<Table&>(WorldServices()).template Get<S>();
    }
    // The registered type (nullptr for a type that was never registered) and its name.
    const TypeInfo* Type() const { return type_; }
    std::string_view TypeName() const;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;

    // Starts a routine owned by this component. It runs at once up to its first wait.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    // Calls this component's registered `void()` method `method` after `seconds` of game time.
    // An unknown method is logged and nothing is scheduled.
    void Invoke(std::string_view method, double seconds);
    void CancelInvoke();
    void CancelInvoke(std::string_view method);
    bool IsInvoking(std::string_view method) const;

    // Lifecycle; see the table above. Public so that engine modules (physics) can deliver events.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

protected:
    Component() = default;

private:
    friend class World;
    friend class SceneObject;

    SceneObject* owner_ = nullptr;
    const TypeInfo* type_ = nullptr;
    ObjectId id_;
    bool enabled_ = true;
    bool awoken_ = false;
    bool enableCalled_ = false;  // OnEnable ran and OnDisable has not yet
    bool started_ = false;
    bool startQueued_ = false;
    bool destroyed_ = false;
};

}  // namespace engine

#include "engine/core/scene_object.h"

namespace engine {

template <class T>
T* Component::GetComponent() const {
    return owner_->GetComponent<T>();
}

template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return owner_->GetComponentInChildren<T>(includeInactive);
}

}  // namespace engine

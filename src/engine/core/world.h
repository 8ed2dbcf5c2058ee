#pragma once
// The world: every scene object and component of the running game, their lifecycle, the finders,
// game time, routines, delayed calls and the services the components use. The frame loop drives
// it through the frame steps below, in the order engine/core/frame_loop.h gives.
//
// One world runs at a time; it is reachable through World::Current() while it exists, which is
// how handles (Ref) find their objects.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/delayed_calls.h"
#include "engine/core/object_id.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"

namespace engine {

struct TypeInfo;
class Services;

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World* Current();

    Time& GetTime() { return time_; }
    const Time& GetTime() const { return time_; }
    RoutineScheduler& Routines() { return routines_; }
    DelayedCalls& Invokes() { return invokes_; }
    // Physics, assets, scenes, input, audio, prefs, the app...: whatever made the world provides
    // them (services.h).
    Services& GetServices() { return *services_; }
    const Services& GetServices() const { return *services_; }

    // ----- Objects ---------------------------------------------------------------------------
    // Makes an object in `sceneId` under `parent` (or at the root). With `place`, it takes part
    // in the world at once; scene loading makes objects unplaced, fills them, then places them
    // all together with Place.
    SceneObject& CreateObject(std::string name, int sceneId, Transform* parent = nullptr,
                              bool place = true);
    // Adds a component of a registered type; on a placed, active object it wakes at once.
    Component& AddComponent(SceneObject& object, const TypeInfo& type);
    // Places objects made with place = false, running Awake and OnEnable object by object in
    // the order given (parents before children).
    void Place(const std::vector<SceneObject*>& objects);

    // Destroys an object with its children at the end of this frame, or after `delaySeconds`
    // of game time.
    void Destroy(SceneObject& object, double delaySeconds = 0.0);
    // Destroys a lone component at the end of this frame.
    void Destroy(Component& component);
    // Destroys the object now, children first; used when a scene is unloaded.
    void DestroyImmediate(SceneObject& object);
    // Moves a root object (and its children) to the persistent scene, so loads leave it alone.
    void DontDestroyOnLoad(SceneObject& object);
    // Destroys every object of the scene at once.
    void UnloadScene(int sceneId);

    // The scene that new objects (instantiated templates) join; set by the scene manager.
    int ActiveSceneId() const { return activeSceneId_; }
    void SetActiveSceneId(int sceneId) { activeSceneId_ = sceneId; }

    // A number that changes whenever the world's structure does: an object made, destroyed,
    // placed, re-parented or switched on or off, a component added, enabled or disabled. Whoever
    // keeps something derived from the structure (the interface's layout) compares it.
    std::uint64_t Revision() const { return revision_; }
    void BumpRevision() { ++revision_; }

    // ----- Finding ---------------------------------------------------------------------------
    // The first active object with this name, or at this path ("Canvas/Pause"), in creation
    // order, persistent ones included.
    SceneObject* Find(std::string_view nameOrPath) const;
    SceneObject* FindByPath(std::string_view nameOrPath, bool includeInactive) const;
    SceneObject* FindWithTag(std::string_view tag) const;
    void FindAllWithTag(std::string_view tag, std::vector<SceneObject*>& out) const;
    // Every live component of `type` in creation order (inactive ones included); the i-th one.
    Component* FindComponent(const TypeInfo& type, std::size_t index = 0) const;
    std::size_t CountComponents(const TypeInfo& type) const;
    template <class T>
    T* FindComponent(bool includeInactive = false) const;
    const std::vector<std::unique_ptr<SceneObject>>& Objects() const { return objects_; }
    std::vector<SceneObject*> RootObjects(int sceneId) const;

    SceneObject* Resolve(ObjectId id) const;
    Component* ResolveComponent(ObjectId id) const;

    // ----- Frame steps, in the order the Engine calls them ------------------------------------
    void BeginFrame(double unscaledSeconds) { time_.BeginFrame(unscaledSeconds); }
    void RunStarts();
    // The fixed steps that this frame's scaled time owes: BeginFixedSteps takes them off the
    // accumulated time and says how many; the frame loop runs each (FixedUpdate, then physics)
    // and ends with EndFixedSteps.
    int BeginFixedSteps();
    void RunFixedUpdates();
    void EndFixedSteps();
    void RunUpdates();
    void RunDelayedCalls() { invokes_.RunFrame(); }
    void RunRoutines() { routines_.RunFrame(); }
    void RunLateUpdates();
    void RunPendingDestroys();

    // ----- Used by components and objects -------------------------------------------------------
    void RefreshActive(SceneObject& object);
    void SetComponentEnabled(Component& component, bool enabled);
    void StartRoutine(Component& owner, Routine routine, RoutineHandle& handle);

private:
    friend class SceneObject;
    struct Slot {
        void* target = nullptr;
        std::uint32_t generation = 0;
    };
    ObjectId Allocate(std::vector<Slot>& slots, std::vector<std::uint32_t>& free, void* target);
    static void Release(std::vector<Slot>& slots, std::vector<std::uint32_t>& free, ObjectId id);
    void SetHierarchyActive(SceneObject& object, bool active);
    void Wake(Component& component);
    void Sleep(Component& component);
    void QueueStart(Component& component);
    // Calls `hook` on every started, active and enabled component of `list`, in creation order.
    void CallStarted(const std::vector<Component*>& list, void (Component::*hook)());
    void DestroyNow(SceneObject& object);
    void DestroyComponentNow(Component& component);
    void Compact();
    template <class Visit>
    void ForEachLiveComponent(Visit visit) const;

    // First, so that it is destroyed last: objects still reach services while they go.
    std::unique_ptr<Services> services_;
    Time time_;
    RoutineScheduler routines_{time_};
    DelayedCalls invokes_{time_};

    std::vector<std::unique_ptr<SceneObject>> objects_;  // creation order
    std::vector<Component*> components_;                 // creation order
    // Those of components_ whose type has the hook, in the same order: most components (a
    // figure's parts, colliders, interface pieces) have none, and the passes need not visit them.
    std::vector<Component*> fixedUpdaters_, updaters_, lateUpdaters_;
    std::vector<Slot> objectSlots_, componentSlots_;
    std::vector<std::uint32_t> freeObjectSlots_, freeComponentSlots_;
    std::vector<ObjectId> startQueue_, startBatch_;
    std::vector<ObjectId> destroyQueue_;
    std::vector<ObjectId> componentDestroyQueue_;
    struct TimedDestroy {
        ObjectId object;
        double due;
    };
    std::vector<TimedDestroy> timedDestroys_;
    double fixedAccumulator_ = 0.0;
    std::uint64_t revision_ = 0;
    int activeSceneId_ = 0;
    bool needsCompaction_ = false;
};

template <class T>
T* World::FindComponent(bool includeInactive) const {
    for (Component* c : components_) {
        if (!c || c->destroyed_) continue;
        if (!includeInactive && !c->IsActiveAndEnabled()) continue;
        if (auto* t = dynamic_cast<T*>(c)) return t;
    }
    return nullptr;
}

}  // namespace engine

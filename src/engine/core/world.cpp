/*
 * Runs the life of objects and components, from creation through waking, starting and per-frame
 * hooks to destruction. Handles go through slot tables whose generation numbers tell a live target
 * from a former one. Activation flows down the hierarchy and leads to Wake or Sleep on the
 * components; Wake queues Start, and only started components get the frame hooks. Destruction runs
 * the callbacks and releases the ids at once, but the memory stays until Compact, so that loops
 * and callers further up the stack keep valid pointers.
 */
#include "engine/core/world.h"

#include <algorithm>
#include <cassert>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/core/services.h"

namespace engine {
namespace {

World* currentWorld = nullptr;

// Start passes when components started in a start step instantiate more objects; past this the
// rest wait for the next frame rather than looping for ever.
constexpr int kMaxStartPasses = 16;

}  // namespace

SceneObject* ResolveObject(ObjectId id) {
    // Without a world every handle reads as empty.
    return currentWorld ? currentWorld->Resolve(id) : nullptr;
}

Component* ResolveComponent(ObjectId id) {
    return currentWorld ? currentWorld->ResolveComponent(id) : nullptr;
}

World::World() : services_(std::make_unique<Services>()) {
    assert(!currentWorld && "only one World may exist at a time");
    currentWorld = this;
    // Slot 0 is never handed out, so a zero id never resolves.
    objectSlots_.push_back({});
    componentSlots_.push_back({});
}

World::~World() {
    // Objects go children first, in reverse creation order, with their OnDisable/OnDestroy.
    for (auto it = objects_.rbegin(); it != objects_.rend(); ++it) {
        SceneObject* object = it->get();
        // Only roots are taken here, because DestroyNow brings their children along. Objects
        // already destroyed but not yet compacted no longer resolve and are passed over.
        if (object && !object->transform.Parent() && Resolve(object->Id())) DestroyNow(*object);
    }
    objects_.clear();
    // Cleared only after the objects are gone, so handles still resolve inside their OnDisable and
    // OnDestroy.
    if (currentWorld == this) currentWorld = nullptr;
}

World* World::Current() {
    return currentWorld;
}

// Hands out a freed slot if there is one, the latest freed first, or else appends a new slot. The
// generation goes up both here and in Release: a new slot 5 gives {5,1}, its release makes the
// generation 2, and the next use gives {5,3}, so the old {5,1} never matches the new target.
// Generation 0 is skipped when the counter wraps.
ObjectId World::Allocate(std::vector<Slot>& slots, std::vector<std::uint32_t>& free, void* target) {
    std::uint32_t index;
    if (!free.empty()) {
        index = free.back();
        free.pop_back();
    } else {
        index = static_cast<std::uint32_t>(slots.size());
        slots.push_back({nullptr, 0});
    }
    Slot& slot = slots[index];
    slot.target = target;
    if (++slot.generation == 0) slot.generation = 1;
    return {index, slot.generation};
}

void World::Release(std::vector<Slot>& slots, std::vector<std::uint32_t>& free, ObjectId id) {
    // A stale id is ignored, so releasing twice cannot put one index on the free list twice and
    // hand it to two targets.
    if (id.index >= slots.size() || slots[id.index].generation != id.generation) return;
    slots[id.index].target = nullptr;
    // Bumping the generation here makes every outstanding handle read as empty at once.
    if (++slots[id.index].generation == 0) slots[id.index].generation = 1;
    free.push_back(id.index);
}

SceneObject* World::Resolve(ObjectId id) const {
    if (id.index == 0 || id.index >= objectSlots_.size()) return nullptr;
    const Slot& slot = objectSlots_[id.index];
    return slot.generation == id.generation ? static_cast<SceneObject*>(slot.target) : nullptr;
}

Component* World::ResolveComponent(ObjectId id) const {
    if (id.index == 0 || id.index >= componentSlots_.size()) return nullptr;
    const Slot& slot = componentSlots_[id.index];
    return slot.generation == id.generation ? static_cast<Component*>(slot.target) : nullptr;
}

// ----- Objects ---------------------------------------------------------------------------------

SceneObject& World::CreateObject(std::string name, int sceneId, Transform* parent, bool place) {
    ++revision_;
    auto owned = std::unique_ptr<SceneObject>(new SceneObject(*this, std::move(name)));
    SceneObject& object = *owned;
    object.id_ = Allocate(objectSlots_, freeObjectSlots_, &object);
    // A child joins its parent's scene, whatever sceneId says.
    object.sceneId_ = parent ? parent->Object().sceneId_ : sceneId;
    objects_.push_back(std::move(owned));
    if (parent) {
        object.transform.parent_ = parent;
        parent->children_.push_back(&object.transform);
    }
    object.placed_ = place;
    // An object made with place = false stays asleep, and out of the finders, until Place is
    // called.
    if (place) RefreshActive(object);
    return object;
}

Component& World::AddComponent(SceneObject& object, const TypeInfo& type) {
    assert(type.IsComponent() && "only component types can be added to objects");
    return object.AddComponentImpl(type.create(), &type);
}

// Owner, type and id are filled in and the component is entered in all its lists before Wake, so
// that its Awake can already rely on them. The object owns the component; the world's lists hold
// plain pointers, which Compact removes before the component is freed.
Component& SceneObject::AddComponentImpl(std::unique_ptr<Component> component,
                                         const TypeInfo* type) {
    Component& c = *component;
    c.owner_ = this;
    c.type_ = type;
    c.id_ = world_->Allocate(world_->componentSlots_, world_->freeComponentSlots_, &c);
    components_.push_back(std::move(component));
    world_->components_.push_back(&c);
    // With no type there is nothing to say which hooks are overridden, so the component is entered
    // for all three.
    const std::uint8_t hooks = type ? type->frameHooks : std::uint8_t{kEveryFrameHook};
    if (hooks & kFixedUpdateHook) world_->fixedUpdaters_.push_back(&c);
    if (hooks & kUpdateHook) world_->updaters_.push_back(&c);
    if (hooks & kLateUpdateHook) world_->lateUpdaters_.push_back(&c);
    world_->BumpRevision();
    if (placed_ && activeInHierarchy_) world_->Wake(c);
    return c;
}

void World::Place(const std::vector<SceneObject*>& objects) {
    ++revision_;
    // First every flag, so that a component waking early already sees its siblings as they will
    // be; then the lifecycle, object by object.
    for (SceneObject* object : objects) {
        object->placed_ = true;
        const Transform* parent = object->transform.Parent();
        // Reads the parent's flag, which is why parents must come before their children in the
        // list.
        object->activeInHierarchy_ =
            object->activeSelf_ && (!parent || parent->Object().activeInHierarchy_);
    }
    for (SceneObject* object : objects) {
        // A callback of an earlier object may have destroyed this one or switched it off.
        if (!Resolve(object->Id()) || !object->activeInHierarchy_) continue;
        // Components added by Awake calls are woken by AddComponent itself.
        for (std::size_t i = 0; i < object->components_.size(); ++i) {
            Component& c = *object->components_[i];
            // Awake or OnEnable of the previous component may have switched the object off; the
            // remaining ones then wake when it is next activated.
            if (!object->activeInHierarchy_) break;
            Wake(c);
        }
    }
}

void World::RefreshActive(SceneObject& object) {
    // Place works out the flag of an unplaced object later.
    if (!object.placed_) return;
    const Transform* parent = object.transform.Parent();
    const bool active = object.activeSelf_ && (!parent || parent->Object().activeInHierarchy_);
    if (active != object.activeInHierarchy_) SetHierarchyActive(object, active);
}

void World::SetHierarchyActive(SceneObject& object, bool active) {
    ++revision_;
    // Set before the callbacks, so that they see the new state and a change back can be noticed in
    // the loop below.
    object.activeInHierarchy_ = active;
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        // A callback may flip the object back; then the rest of this pass no longer applies.
        if (object.activeInHierarchy_ != active) return;
        Component& c = *object.components_[i];
        if (active) {
            Wake(c);
        } else {
            Sleep(c);
        }
    }
    for (std::size_t i = 0; i < object.transform.children_.size(); ++i) {
        SceneObject& child = object.transform.children_[i]->Object();
        // A child switched off by itself stays off when its parent comes on; its state then does
        // not differ and its whole subtree is skipped.
        const bool childActive = active && child.activeSelf_;
        if (child.placed_ && child.activeInHierarchy_ != childActive) {
            SetHierarchyActive(child, childActive);
        }
    }
}

// Awake runs once in a component's life, even if it is disabled; OnEnable and the queueing for
// Start need it enabled. Calling this again on a component that is already awake and enabled
// repeats no callback.
void World::Wake(Component& c) {
    if (c.destroyed_) return;
    if (!c.awoken_) {
        c.awoken_ = true;
        c.Awake();
        // Awake may have destroyed the component or switched its object off, and then OnEnable
        // must not follow.
        if (c.destroyed_ || !c.owner_->activeInHierarchy_) return;
    }
    if (c.enabled_ && !c.enableCalled_) {
        // enableCalled_ pairs each OnEnable with one OnDisable. It is set before the call, so that
        // a component disabling itself inside OnEnable still gets its OnDisable.
        c.enableCalled_ = true;
        c.OnEnable();
    }
    // enabled_ is read again because OnEnable may have cleared it.
    if (c.enabled_) QueueStart(c);
}

void World::Sleep(Component& c) {
    // Deactivating an object ends the routines of its components, enabled or not.
    routines_.StopAllOwnedBy(c.id_);
    if (c.enableCalled_) {
        // Cleared first, so that a nested switch-off from within OnDisable does not call it a
        // second time.
        c.enableCalled_ = false;
        c.OnDisable();
    }
}

void World::QueueStart(Component& c) {
    if (c.started_ || c.startQueued_) return;
    c.startQueued_ = true;
    // Queued by id, not by pointer: if the component is destroyed before its turn, the id just
    // fails to resolve.
    startQueue_.push_back(c.id_);
}

void World::SetComponentEnabled(Component& c, bool enabled) {
    if (c.enabled_ == enabled) return;
    ++revision_;
    c.enabled_ = enabled;
    // On an unplaced or inactive object only the flag is recorded; Wake acts on it once the object
    // becomes active.
    if (!c.owner_->placed_ || !c.owner_->activeInHierarchy_ || c.destroyed_) return;
    if (enabled) {
        Wake(c);
    } else if (c.enableCalled_) {
        // Unlike Sleep, disabling a single component leaves its routines running.
        c.enableCalled_ = false;
        c.OnDisable();
    }
}

void World::StartRoutine(Component& owner, Routine routine, RoutineHandle& handle) {
    // enabled_ is not asked for: a disabled component on an active object may start routines. On
    // refusal the handle is left as it was.
    if (!owner.owner_->activeInHierarchy_ || owner.destroyed_) {
        Log::Warning(
            fmt::format("a routine of {} on \"{}\" was not started: the object is inactive",
                        owner.TypeName(), owner.owner_->Name()));
        return;
    }
    handle.id = routines_.Start(owner.id_, std::move(routine));
}

void World::Destroy(SceneObject& object, double delaySeconds) {
    if (delaySeconds > 0.0) {
        // At game time 10 a delay of 2.5 is due at 12.5. The id is kept, so an object that goes
        // earlier by another way is simply not found then.
        timedDestroys_.push_back({object.Id(), time_.GameTime() + delaySeconds});
        return;
    }
    if (object.destroyPending_) return;
    object.destroyPending_ = true;
    destroyQueue_.push_back(object.Id());
}

void World::Destroy(Component& component) {
    if (component.destroyed_) return;
    // The same component may be queued twice; after the first destruction its id no longer
    // resolves.
    componentDestroyQueue_.push_back(component.Id());
}

void World::DestroyImmediate(SceneObject& object) {
    DestroyNow(object);
}

void World::DontDestroyOnLoad(SceneObject& object) {
    if (object.transform.Parent()) {
        Log::Warning(
            fmt::format("\"{}\" stays with its scene: only root objects can be kept across loads",
                        object.Path()));
        return;
    }
    std::function<void(SceneObject&)> mark = [&](SceneObject& o) {
        // Children are marked too, because one that is detached later becomes a root and is then
        // judged by its own sceneId_.
        o.sceneId_ = kPersistentScene;
        for (Transform* child : o.transform.children_)
            mark(child->Object());
    };
    mark(object);
}

void World::UnloadScene(int sceneId) {
    for (SceneObject* root : RootObjects(sceneId)) {
        // The list is a copy, and destroying one root may have destroyed another. The pointer can
        // still be read, since memory is freed only in Compact.
        if (Resolve(root->Id())) DestroyNow(*root);
    }
}

void World::DestroyNow(SceneObject& object) {
    if (!Resolve(object.Id())) return;
    ++revision_;
    // Disable first, then destroy, as if the object had been switched off the moment before.
    if (object.activeInHierarchy_) {
        for (auto& c : object.components_)
            Sleep(*c);
        object.activeInHierarchy_ = false;
    }
    // A child removes itself from this list at the end of its own DestroyNow, so the last one is
    // taken until none is left; an iterator would be invalidated.
    while (!object.transform.children_.empty()) {
        DestroyNow(object.transform.children_.back()->Object());
    }
    for (auto& c : object.components_)
        DestroyComponentNow(*c);
    if (Transform* parent = object.transform.parent_) {
        auto& siblings = parent->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), &object.transform),
                       siblings.end());
        object.transform.parent_ = nullptr;
    }
    // The id resolves up to this point, so the callbacks above can still reach the object through
    // handles.
    Release(objectSlots_, freeObjectSlots_, object.id_);
    needsCompaction_ = true;
}

void World::DestroyComponentNow(Component& c) {
    if (c.destroyed_) return;
    ++revision_;
    routines_.StopAllOwnedBy(c.id_);
    invokes_.Cancel(c.id_);
    if (c.enableCalled_) {
        c.enableCalled_ = false;
        c.OnDisable();
    }
    // Set before OnDestroy, so that a nested request to destroy this component returns at once. A
    // component that never had its Awake gets no OnDestroy either.
    c.destroyed_ = true;
    if (c.awoken_) c.OnDestroy();
    Release(componentSlots_, freeComponentSlots_, c.id_);
    needsCompaction_ = true;
}

// ----- Finding ---------------------------------------------------------------------------------

SceneObject* World::Find(std::string_view nameOrPath) const {
    return FindByPath(nameOrPath, /*includeInactive=*/false);
}

SceneObject* World::FindByPath(std::string_view nameOrPath, bool includeInactive) const {
    if (nameOrPath.empty()) return nullptr;
    const std::size_t slash = nameOrPath.find('/');
    const bool isPath = slash != std::string_view::npos;
    // "Canvas/Pause" splits into the root name "Canvas" and the rest "Pause", which
    // Transform::Find looks up below that root.
    const std::string_view rootName = isPath ? nameOrPath.substr(0, slash) : nameOrPath;
    for (const auto& owned : objects_) {
        const SceneObject* object = owned.get();
        // Destroyed objects stay in objects_ until Compact and have to be filtered out here.
        if (!Resolve(object->Id()) || !object->placed_) continue;
        if (object->Name() != rootName) continue;
        if (isPath) {
            // A path starts at a root object, whereas a plain name matches at any depth. If one
            // root lacks the rest of the path, the search goes on to the next root of that name.
            if (object->transform.Parent()) continue;
            Transform* found = object->transform.Find(nameOrPath.substr(slash + 1));
            if (found && (includeInactive || found->Object().ActiveInHierarchy())) {
                return &found->Object();
            }
            continue;
        }
        if (includeInactive || object->ActiveInHierarchy()) return const_cast<SceneObject*>(object);
    }
    return nullptr;
}

SceneObject* World::FindWithTag(std::string_view tag) const {
    for (const auto& owned : objects_) {
        SceneObject* object = owned.get();
        if (Resolve(object->Id()) && object->ActiveInHierarchy() && object->CompareTag(tag)) {
            return object;
        }
    }
    return nullptr;
}

void World::FindAllWithTag(std::string_view tag, std::vector<SceneObject*>& out) const {
    for (const auto& owned : objects_) {
        SceneObject* object = owned.get();
        if (Resolve(object->Id()) && object->ActiveInHierarchy() && object->CompareTag(tag)) {
            // Appends without clearing, so results can be gathered over several calls.
            out.push_back(object);
        }
    }
}

// Visits in creation order until visit returns false, leaving out destroyed components and those
// on unplaced objects.
template <class Visit>
void World::ForEachLiveComponent(Visit visit) const {
    for (Component* c : components_) {
        if (c && !c->destroyed_ && c->owner_->placed_) {
            if (!visit(*c)) return;
        }
    }
}

Component* World::FindComponent(const TypeInfo& type, std::size_t index) const {
    Component* found = nullptr;
    std::size_t seen = 0;
    ForEachLiveComponent([&](Component& c) {
        // Compares the exact registered type; a derived type does not count. Index 1 gives the
        // second match, and an index past the last gives nullptr.
        if (c.type_ != &type) return true;
        if (seen++ == index) {
            found = &c;
            return false;
        }
        return true;
    });
    return found;
}

std::size_t World::CountComponents(const TypeInfo& type) const {
    std::size_t n = 0;
    ForEachLiveComponent([&](Component& c) {
        if (c.type_ == &type) ++n;
        return true;
    });
    return n;
}

std::vector<SceneObject*> World::RootObjects(int sceneId) const {
    std::vector<SceneObject*> roots;
    for (const auto& owned : objects_) {
        SceneObject* object = owned.get();
        if (Resolve(object->Id()) && !object->transform.Parent() && object->sceneId_ == sceneId) {
            roots.push_back(object);
        }
    }
    return roots;
}

// ----- Frame steps -----------------------------------------------------------------------------

void World::RunStarts() {
    for (int pass = 0; pass < kMaxStartPasses && !startQueue_.empty(); ++pass) {
        // Taking the whole queue lets Start queue further components without disturbing the loop;
        // they form the next pass.
        startBatch_.swap(startQueue_);
        for (ObjectId id : startBatch_) {
            Component* c = ResolveComponent(id);
            if (!c || c->started_) continue;
            // Cleared before the check below, as QueueStart would otherwise ignore the component
            // when it is enabled again.
            c->startQueued_ = false;
            // One that was disabled meanwhile is queued again when it is enabled.
            if (!c->IsActiveAndEnabled()) continue;
            c->started_ = true;
            c->Start();
        }
        startBatch_.clear();
    }
}

int World::BeginFixedSteps() {
    fixedAccumulator_ += static_cast<double>(time_.DeltaTime());
    const double step = time_.FixedDeltaTime();
    int steps = 0;
    // With a step of 0.02 and 0.05 accumulated this counts 2 steps and keeps 0.01 for the next
    // frame. The tolerance lets a sum that rounding left just short of a step still count. The
    // step must be above zero for the loop to end.
    while (fixedAccumulator_ + kTimeEpsilon >= step) {
        fixedAccumulator_ -= step;
        ++steps;
    }
    time_.SetInFixedStep(true);
    return steps;
}

void World::RunFixedUpdates() {
    CallStarted(fixedUpdaters_, &Component::FixedUpdate);
}

void World::EndFixedSteps() {
    time_.SetInFixedStep(false);
}

void World::CallStarted(const std::vector<Component*>& list, void (Component::*hook)()) {
    // Components added during this loop are not started yet, so the count taken here covers
    // every component that may run (and the list only grows before the next compaction).
    const std::size_t count = list.size();
    // The components lie wherever they were allocated: a horde's thousand are a thousand misses
    // for their flags and as many for their objects' unless they are asked for ahead of use, a
    // component a few places on and the object of one nearer (whose component was asked for
    // before).
    constexpr std::size_t kComponentsAhead = 8, kObjectsAhead = 4;
    // Goes by index because a hook that adds a component may make the list reallocate. Destroyed
    // components keep their place and their memory until Compact, so the entries ahead can be
    // read.
    for (std::size_t i = 0; i < count; ++i) {
        if (i + kComponentsAhead < count) __builtin_prefetch(list[i + kComponentsAhead]);
        if (i + kObjectsAhead < count) {
            if (const Component* next = list[i + kObjectsAhead]) __builtin_prefetch(next->owner_);
        }
        Component* c = list[i];
        // IsActiveAndEnabled, spelled out: this runs for every component thrice a frame.
        if (c && c->started_ && !c->destroyed_ && c->enabled_ && c->owner_->activeInHierarchy_) {
            (c->*hook)();
        }
    }
}

void World::RunUpdates() {
    CallStarted(updaters_, &Component::Update);
}

void World::RunLateUpdates() {
    CallStarted(lateUpdaters_, &Component::LateUpdate);
}

void World::RunPendingDestroys() {
    const double now = time_.GameTime() + kTimeEpsilon;
    for (std::size_t i = 0; i < timedDestroys_.size();) {
        if (timedDestroys_[i].due <= now) {
            // Only moves the object to destroyQueue_, which is worked off further down in this
            // same call.
            if (SceneObject* o = Resolve(timedDestroys_[i].object)) Destroy(*o);
            // The last entry fills the gap and i stays put, so the moved entry is checked next.
            // The order of the list is not kept.
            timedDestroys_[i] = timedDestroys_.back();
            timedDestroys_.pop_back();
        } else {
            ++i;
        }
    }
    // Destroying may queue more (OnDestroy destroying others): those go in this frame too.
    for (std::size_t i = 0; i < componentDestroyQueue_.size(); ++i) {
        // The loop goes by index and reads the size afresh, since OnDestroy may lengthen the
        // queue.
        if (Component* c = ResolveComponent(componentDestroyQueue_[i])) DestroyComponentNow(*c);
    }
    componentDestroyQueue_.clear();
    for (std::size_t i = 0; i < destroyQueue_.size(); ++i) {
        if (SceneObject* o = Resolve(destroyQueue_[i])) DestroyNow(*o);
    }
    destroyQueue_.clear();
    // Comes after both loops, when nothing here still holds a pointer to what is freed.
    Compact();
}

void World::Compact() {
    if (!needsCompaction_) return;
    needsCompaction_ = false;
    const auto gone = [](Component* c) { return c->destroyed_; };
    // The plain pointer lists are purged first: the test reads destroyed_ from the component,
    // which must therefore still be in memory. Only then do the owning lists free components and
    // objects. Erasing keeps the creation order of the rest.
    std::erase_if(components_, gone);
    std::erase_if(fixedUpdaters_, gone);
    std::erase_if(updaters_, gone);
    std::erase_if(lateUpdaters_, gone);
    for (auto& owned : objects_) {
        SceneObject& object = *owned;
        std::erase_if(object.components_,
                      [](const std::unique_ptr<Component>& c) { return c->destroyed_; });
    }
    std::erase_if(objects_, [this](const std::unique_ptr<SceneObject>& o) {
        // A destroyed object's id was released, so it no longer resolves to the object.
        return Resolve(o->Id()) != o.get();
    });
}

}  // namespace engine

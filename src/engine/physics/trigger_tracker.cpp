#include "engine/physics/trigger_tracker.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_body.h"

namespace engine::detail {
namespace {

bool IdLess(ObjectId a, ObjectId b) {
    return a.index != b.index ? a.index < b.index : a.generation < b.generation;
}

Collider* ResolveCollider(ObjectId id) {
    // The handles stored here were taken from colliders, so a live one is a collider.
    return static_cast<Collider*>(ResolveComponent(id));
}

// The collider a contact point touches on one side of a manifold. Bullet only records part
// numbers for compound shapes, so the number is read for those alone.
Collider* ColliderOf(const PhysicsBody& body, int part) {
    return body.ColliderAt(body.compound ? part : 0);
}

// Every enabled component of `target` hears that `other` entered. A callback may destroy
// either side; the calls stop once `other` is gone.
void Deliver(SceneObject& target, ObjectId other) {
    for (std::size_t i = 0; i < target.Components().size(); ++i) {
        Collider* collider = ResolveCollider(other);
        if (!collider) return;
        Component* c = target.Components()[i].get();
        if (c->IsActiveAndEnabled()) c->OnTriggerEnter(*collider);
    }
}

}  // namespace

bool TriggerTracker::Less(const Pair& a, const Pair& b) {
    if (!(a.first == b.first)) return IdLess(a.first, b.first);
    return IdLess(a.second, b.second);
}

void TriggerTracker::Collect(btDispatcher& dispatcher) {
    current_.clear();
    const int manifolds = dispatcher.getNumManifolds();
    for (int m = 0; m < manifolds; ++m) {
        const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
        const PhysicsBody* a = BodyOf(manifold->getBody0());
        const PhysicsBody* b = BodyOf(manifold->getBody1());
        if (!a || !b || !(a->trigger || b->trigger)) continue;
        if (a->motion == Motion::Static && b->motion == Motion::Static) continue;
        for (int p = 0; p < manifold->getNumContacts(); ++p) {
            const btManifoldPoint& point = manifold->getContactPoint(p);
            // Points within Bullet's contact margin but apart do not count as overlapping.
            if (point.getDistance() >= 0.0f) continue;
            Collider* ca = ColliderOf(*a, point.m_index0);
            Collider* cb = ColliderOf(*b, point.m_index1);
            if (!ca || !cb) continue;
            Pair pair{ca->Id(), cb->Id()};
            if (IdLess(pair.second, pair.first)) std::swap(pair.first, pair.second);
            current_.push_back(pair);
            break;
        }
    }
    std::sort(current_.begin(), current_.end(), Less);
    current_.erase(std::unique(current_.begin(), current_.end()), current_.end());
    entered_.clear();
    std::set_difference(current_.begin(), current_.end(), overlapping_.begin(), overlapping_.end(),
                        std::back_inserter(entered_), Less);
    overlapping_.swap(current_);
}

void TriggerTracker::ReportEntries() {
    // Callbacks may enable and disable colliders, which calls Forget: that only blanks entries
    // here, so indices stay put.
    for (std::size_t i = 0; i < entered_.size(); ++i) {
        const Pair pair = entered_[i];
        Collider* a = ResolveCollider(pair.first);
        Collider* b = ResolveCollider(pair.second);
        if (!a || !b) continue;
        if (b->isTrigger && !a->isTrigger) std::swap(a, b);
        const ObjectId aId = a->Id();
        const ObjectId bId = b->Id();
        Deliver(a->GetObject(), bId);
        if (Collider* stillB = ResolveCollider(bId)) Deliver(stillB->GetObject(), aId);
    }
    entered_.clear();
}

void TriggerTracker::Forget(ObjectId collider) {
    std::erase_if(overlapping_, [collider](const Pair& p) {
        return p.first == collider || p.second == collider;
    });
    for (Pair& p : entered_) {
        if (p.first == collider || p.second == collider) p = {};
    }
}

}  // namespace engine::detail

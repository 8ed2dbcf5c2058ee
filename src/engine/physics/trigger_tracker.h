#pragma once
// Which trigger pairs overlap, step by step, and the OnTriggerEnter calls when a pair begins to.
// Internal to the physics module.
//
// Overlaps come from Bullet's own contact manifolds, so they are exact shape overlaps (a contact
// point at negative distance), found by the narrow phase that the step runs anyway. Pairs are
// kept by the colliders' handles, never by pointer: a collider that leaves the physics world is
// forgotten (Forget), and one destroyed meanwhile simply no longer resolves.

#include <vector>

#include "engine/core/ref.h"

class btDispatcher;

namespace engine::detail {

class TriggerTracker {
public:
    // Reads the overlaps of the step that has just run and works out which pairs are new.
    void Collect(btDispatcher& dispatcher);
    // Calls OnTriggerEnter for the pairs that Collect found new.
    void ReportEntries();
    // The collider has left the physics world: its pairs end (and will begin again if it
    // returns while still overlapping), and none of its pending entries are reported.
    void Forget(ObjectId collider);

private:
    struct Pair {
        ObjectId first, second;  // first < second
        friend bool operator==(const Pair&, const Pair&) = default;
    };
    static bool Less(const Pair& a, const Pair& b);

    std::vector<Pair> current_;  // scratch for Collect
    std::vector<Pair> overlapping_;
    std::vector<Pair> entered_;
};

}  // namespace engine::detail

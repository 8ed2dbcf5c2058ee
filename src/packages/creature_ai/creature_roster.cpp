/*
 * Keeps one list of creature pointers in each world's services; it owns none of them, so a
 * creature must be removed before it is destroyed.
 */
#include "packages/creature_ai/creature_roster.h"

#include <algorithm>

#include "engine/core/services.h"
#include "engine/core/world.h"

namespace creature_ai {

CreatureRoster& CreatureRoster::Of(engine::World& world) {
    return world.GetServices().FindOrEmplace<CreatureRoster>();
}

void CreatureRoster::Add(CreatureAI& creature) {
    if (std::find(creatures_.begin(), creatures_.end(), &creature) == creatures_.end()) {
        creatures_.push_back(&creature);
    }
}

void CreatureRoster::Remove(CreatureAI& creature) {
    const auto it = std::find(creatures_.begin(), creatures_.end(), &creature);
    if (it == creatures_.end()) return;
    *it = creatures_.back();
    // The last entry already fills the freed slot, so nothing has to shift.
    creatures_.pop_back();
}

}  // namespace creature_ai

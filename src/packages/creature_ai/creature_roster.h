#pragma once
// The creatures of a world that are awake and enabled, for code that looks at all of them every
// frame (the interface's markers of creatures out of view) without searching the world. A
// creature joins when it is enabled and leaves when it is disabled or destroyed; the order is
// not kept.
//
//   for (creature_ai::CreatureAI* c : creature_ai::CreatureRoster::Of(world).All()) ...

#include <span>
#include <vector>

namespace engine {
class World;
}

namespace creature_ai {

class CreatureAI;

class CreatureRoster {
public:
    // The world's roster, made on first use.
    static CreatureRoster& Of(engine::World& world);

    void Add(CreatureAI& creature);
    // Does nothing for a creature that is not on it.
    void Remove(CreatureAI& creature);
    std::span<CreatureAI* const> All() const { return creatures_; }

private:
    std::vector<CreatureAI*> creatures_;
};

}  // namespace creature_ai

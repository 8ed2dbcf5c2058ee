/*
 * Keeps a bounded per-world log of ad operations and tells an optional callback about each new
 * entry.
 */
#include "game/ads/ad_host_calls.h"

#include "engine/core/services.h"
#include "engine/core/world.h"

namespace game {

AdHostCalls& AdHostCalls::Of(engine::World& world) {
    return world.GetServices().FindOrEmplace<AdHostCalls>();
}

void AdHostCalls::Record(std::string operation) {
    // With 256 entries held, the oldest goes first, so the list stays at 256.
    if (calls.size() == kKept) calls.erase(calls.begin());
    calls.push_back(std::move(operation));
    if (onCall) onCall(calls.back());
}

}  // namespace game

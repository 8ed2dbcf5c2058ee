/*
 * Reaches a manager component on the ad host by names alone: the object and the type are looked up
 * on each call, the operation is matched by name and argument kind, and a call that goes through
 * is noted in the world's AdHostCalls. A lookup that fails ends the call with false before
 * anything is invoked.
 */
#include "game/ads/ad_host.h"

#include "engine/core/world.h"
#include "game/ads/ad_host_calls.h"

namespace game {
namespace {

engine::ArgKind KindOf(const engine::MethodArg& arg) {
    // The order must follow the alternatives of MethodArg: an argument with index 1 is reported as
    // Int, index 4 as String.
    constexpr engine::ArgKind kKinds[] = {engine::ArgKind::None, engine::ArgKind::Int,
                                          engine::ArgKind::Bool, engine::ArgKind::Float,
                                          engine::ArgKind::String};
    return kKinds[arg.index()];
}

}  // namespace

engine::Component* FindAdManager(engine::World& world, std::string_view managerType,
                                 const engine::TypeInfo*& type) {
    engine::SceneObject* host = world.Find(kAdHostName);
    type = engine::Registry::Instance().Find(managerType);
    if (!host || !type) return nullptr;
    return host->GetComponent(*type);
}

bool CallAdManager(engine::World& world, std::string_view managerType, std::string_view operation,
                   const engine::MethodArg& arg) {
    const engine::TypeInfo* type = nullptr;
    engine::Component* manager = FindAdManager(world, managerType, type);
    if (!manager) return false;
    const engine::MethodInfo* method = type->FindMethod(operation);
    if (!method || method->arg != KindOf(arg)) return false;
    method->invoke(*manager, arg);
    std::string call(operation);
    if (const auto* text = std::get_if<std::string>(&arg)) call += "(" + *text + ")";
    if (const auto* number = std::get_if<std::int32_t>(&arg))
        call += "(" + std::to_string(*number) + ")";
    // Recorded after the invoke, so a refused call leaves no entry and onCall sees the operation
    // already carried out.
    AdHostCalls::Of(world).Record(std::move(call));
    return true;
}

}  // namespace game

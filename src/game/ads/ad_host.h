#pragma once
// The ad host and its managers as game code reaches them: by the host's name and the managers'
// registered type names, at the moment of each call, never through a kept reference or the
// managers' headers (the level and the menus do not depend on the ad module, and a host made
// afresh by a scene load answers the next call).
//
//   game::CallAdManager(GetWorld(), game::kBannerManagerType, "ShowQuendraBanner");
//   game::CallAdManager(GetWorld(), game::kInterstitialManagerType, "OpenNextSceneAsync",
//                       std::string("Level Dry"));
//
// No host, no such manager on it, or no such operation taking that argument: nothing happens
// and nothing is logged. The connectivity gate (ad_gate.h) is built on this.

#include <string_view>

#include "engine/core/registry.h"

namespace engine {
class World;
}

namespace game {

inline constexpr const char* kAdHostName = "AdCallScriptPrefab";
inline constexpr const char* kInterstitialManagerType = "AdCallScriptsInterstitialAll";
inline constexpr const char* kBannerManagerType = "AdCallScriptBannerAll";

// The component of the registered type `managerType` on the host, with that type's entry; null
// when the host, the type or the component is missing.
engine::Component* FindAdManager(engine::World& world, std::string_view managerType,
                                 const engine::TypeInfo*& type);

// Finds the host, takes its `managerType` component and calls `operation` with `arg`. Returns
// whether the call was made.
bool CallAdManager(engine::World& world, std::string_view managerType, std::string_view operation,
                   const engine::MethodArg& arg = {});

}  // namespace game

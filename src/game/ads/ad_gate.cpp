/*
 * Passes game code's ad requests to the ad host by name, so callers hold no pointer to it.
 * CallAdHost tests host and network once, then turns each call into a manager type and method
 * name; HideAdHostLoadingBarPanel reaches the panel through the manager's registered field.
 */
#include "game/ads/ad_gate.h"

#include <optional>

#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/core/world.h"
#include "game/ads/check_internet_connection.h"

namespace game {
namespace {

struct Operation {
    const char* manager;
    const char* method;
};

Operation OperationOf(AdCall call) {
    switch (call) {
        case AdCall::ShowAllInterstitialAds:
            return {kInterstitialManagerType, "ShowAllInterstitialAds"};
        case AdCall::ShowAllBannerAds:
            return {kBannerManagerType, "ShowAllBannerAds"};
        case AdCall::HideAllBannerAds:
            return {kBannerManagerType, "HideAllBannerAds"};
    }
    // Reached only by a value outside the enumeration. With no default label, compilers can warn
    // about an enumerator that lacks a case.
    return {kBannerManagerType, "HideAllBannerAds"};
}

}  // namespace

void CallAdHost(engine::World& world, std::initializer_list<AdCall> calls) {
    if (!world.Find(kAdHostName)) return;
    if (!CheckInternetConnectionScript::isInternetConnected(world)) {
        engine::Log::Info("Put your functionality here");
        return;
    }
    for (const AdCall call : calls) {
        const Operation op = OperationOf(call);
        CallAdManager(world, op.manager, op.method);
    }
}

bool HideAdHostLoadingBarPanel(engine::World& world) {
    const engine::TypeInfo* type = nullptr;
    engine::Component* manager = FindAdManager(world, kInterstitialManagerType, type);
    if (!manager) return false;
    const engine::FieldInfo* field = type->FindField("loadingBarPanel");
    // A field without this accessor cannot be followed to an object, so the panel counts as
    // absent.
    if (!field || !field->referenced) return false;
    engine::SceneObject* panel = field->referenced(manager, std::nullopt);
    if (!panel) return false;
    panel->SetActive(false);
    return true;
}

}  // namespace game

#include "game/ads/ad_gate.h"

#include <optional>

#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/core/world.h"
#include "game/ads/ad_host_calls.h"
#include "game/ads/check_internet_connection.h"

namespace game {
namespace {

constexpr const char* kInterstitialManager = "AdCallScriptsInterstitialAll";
constexpr const char* kBannerManager = "AdCallScriptBannerAll";

struct Operation {
    const char* manager;
    const char* method;
};

Operation OperationOf(AdCall call) {
    switch (call) {
        case AdCall::ShowAllInterstitialAds:
            return {kInterstitialManager, "ShowAllInterstitialAds"};
        case AdCall::ShowAllBannerAds:
            return {kBannerManager, "ShowAllBannerAds"};
        case AdCall::HideAllBannerAds:
            return {kBannerManager, "HideAllBannerAds"};
    }
    return {kBannerManager, "HideAllBannerAds"};
}

// The manager component of `typeName` on the host, with its registered type; nullptr when the
// host, the type or the component is missing.
engine::Component* FindManager(engine::World& world, const char* typeName,
                               const engine::TypeInfo*& type) {
    engine::SceneObject* host = world.Find(kAdHostName);
    type = engine::Registry::Instance().Find(typeName);
    if (!host || !type) return nullptr;
    return host->GetComponent(*type);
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
        const engine::TypeInfo* type = nullptr;
        engine::Component* manager = FindManager(world, op.manager, type);
        if (!manager) continue;
        const engine::MethodInfo* method = type->FindMethod(op.method);
        if (!method || method->arg != engine::ArgKind::None) continue;
        method->invoke(*manager, {});
        AdHostCalls::Of(world).Record(op.method);
    }
}

bool HideAdHostLoadingBarPanel(engine::World& world) {
    const engine::TypeInfo* type = nullptr;
    engine::Component* manager = FindManager(world, kInterstitialManager, type);
    if (!manager) return false;
    const engine::FieldInfo* field = type->FindField("loadingBarPanel");
    if (!field || !field->referenced) return false;
    engine::SceneObject* panel = field->referenced(manager, std::nullopt);
    if (!panel) return false;
    panel->SetActive(false);
    return true;
}

}  // namespace game

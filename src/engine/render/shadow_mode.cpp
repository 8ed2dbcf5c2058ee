/*
 * Settles which shadow mode a world is drawn with, and turns modes into text and back. The
 * override is kept among the world's own services, so it holds for that world alone and never
 * reaches the prefs. ShadowSettingOf looks both sources up again on each call, so a change shows
 * at the next one.
 */
#include "engine/render/shadow_mode.h"

#include "engine/core/services.h"
#include "engine/core/world.h"
#include "engine/prefs/pref_store.h"

namespace engine {
namespace {

// The run's override, one of the world's services while a flag has set it.
struct ShadowOverride {
    ShadowMode mode = ShadowMode::Map;
};

}  // namespace

// The match is exact: "Map" or an empty text gives nullopt.
std::optional<ShadowMode> ParseShadowMode(std::string_view text) {
    if (text == "map") return ShadowMode::Map;
    if (text == "blob") return ShadowMode::Blob;
    if (text == "off") return ShadowMode::Off;
    return std::nullopt;
}

std::string_view ToString(ShadowMode mode) {
    switch (mode) {
        case ShadowMode::Map:
            return "map";
        case ShadowMode::Blob:
            return "blob";
        case ShadowMode::Off:
            return "off";
    }
    return "map";
}

ShadowSetting ShadowSettingOf(const World& world) {
    if (const auto* forced = world.GetServices().Find<ShadowOverride>()) return {forced->mode, {}};
    const auto* prefs = world.GetServices().Find<PrefStore>();
    if (!prefs) return {};
    const int stored = prefs->GetInt(kShadowsPref, static_cast<int>(ShadowMode::Map));
    // Checked before the cast: a stored 1 gives Blob, while a stored 7 gives Map with badPref 7.
    switch (stored) {
        case static_cast<int>(ShadowMode::Map):
        case static_cast<int>(ShadowMode::Blob):
        case static_cast<int>(ShadowMode::Off):
            return {static_cast<ShadowMode>(stored), {}};
        default:
            return {ShadowMode::Map, stored};
    }
}

void OverrideShadowMode(World& world, ShadowMode mode) {
    world.GetServices().FindOrEmplace<ShadowOverride>().mode = mode;
}

}  // namespace engine

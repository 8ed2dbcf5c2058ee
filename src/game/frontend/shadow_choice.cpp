/*
 * Keeps the stored preference as the only state: a button writes its mode through Choose, and
 * ShowStored reads it back to set the three ticks, so creation and a press share one path.
 */
#include "game/frontend/shadow_choice.h"

#include "engine/core/registry.h"
#include "engine/core/scene_object.h"
#include "engine/core/services.h"
#include "engine/prefs/pref_store.h"
#include "engine/render/shadow_mode.h"

namespace game {
void ShadowChoice::Awake() {
    ShowStored();
}

void ShadowChoice::Map() {
    Choose(static_cast<int>(engine::ShadowMode::Map));
}

void ShadowChoice::Blob() {
    Choose(static_cast<int>(engine::ShadowMode::Blob));
}

void ShadowChoice::Off() {
    Choose(static_cast<int>(engine::ShadowMode::Off));
}

void ShadowChoice::Choose(int mode) {
    // Stored before the ticks are redrawn, because ShowStored takes the mode from the store and
    // not from this call.
    Service<engine::PrefStore>().SetInt(engine::kShadowsPref, mode);
    ShowStored();
}

void ShadowChoice::ShowStored() {
    // With nothing stored yet, the map is the default.
    const int stored = Service<engine::PrefStore>().GetInt(
        engine::kShadowsPref, static_cast<int>(engine::ShadowMode::Map));
    const bool blob = stored == static_cast<int>(engine::ShadowMode::Blob);
    const bool off = stored == static_cast<int>(engine::ShadowMode::Off);
    // The map's tick is what remains when neither other mode matches, so one tick is asked for
    // whatever integer is stored.
    engine::SetActive(mapTick, !blob && !off);
    engine::SetActive(blobTick, blob);
    engine::SetActive(offTick, off);
}

HS_REGISTER_TYPE(ShadowChoice) {
    type.Field("mapTick", &ShadowChoice::mapTick)
        .Field("blobTick", &ShadowChoice::blobTick)
        .Field("offTick", &ShadowChoice::offTick)
        .Method("Map", &ShadowChoice::Map)
        .Method("Blob", &ShadowChoice::Blob)
        .Method("Off", &ShadowChoice::Off);
}

}  // namespace game

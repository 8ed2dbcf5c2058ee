/*
 * Loads, changes and shows one lock flag: the store supplies it, a purchase overwrites it, and the
 * image tint is recomputed after either. LoadCharacter has to run before BuyCharacter, because it
 * builds the key that the purchase writes under and finds the image to tint.
 */
#include "game/characters/selectable_character.h"

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/core/services.h"
#include "engine/prefs/pref_store.h"

namespace game {

void SelectableCharacter::LoadCharacter() {
    characterImage = GetComponent<engine::Image>();
    if (!characterImage) {
        engine::Log::Warning(fmt::format(
            "SelectableCharacter on \"{}\": no Image on the object; its lock shows no tint",
            GetObject().Path()));
    }
    unlockSaveState = m_CharacterName + "_unlock";
    LoadLockState();
    CheckLockedState();
}

void SelectableCharacter::BuyCharacter() {
    isUnlocked = 1;
    engine::PrefStore& prefs = Service<engine::PrefStore>();
    prefs.SetInt(unlockSaveState, 1);
    prefs.Save();
    CheckLockedState();
}

void SelectableCharacter::LoadLockState() {
    const engine::PrefStore& prefs = Service<engine::PrefStore>();
    if (prefs.HasKey(unlockSaveState)) isUnlocked = prefs.GetInt(unlockSaveState);
}

void SelectableCharacter::CheckLockedState() {
    if (engine::Image* image = characterImage.Get()) {
        // Any nonzero value counts as unlocked, so a stored 2 or -1 shows the unlocked colour too.
        image->color = isUnlocked != 0 ? unlockedColor : lockedColor;
    }
}

HS_REGISTER_TYPE(SelectableCharacter) {
    type.Field("m_CharacterName", &SelectableCharacter::m_CharacterName)
        .Method("LoadCharacter", &SelectableCharacter::LoadCharacter)
        .Method("BuyCharacter", &SelectableCharacter::BuyCharacter);
}

}  // namespace game

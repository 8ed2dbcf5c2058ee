#pragma once
// The lock state of one picture of the character strip (CharacterSelector_2D_Crossy), kept in the
// store under the character's name followed by "_unlock" and shown as the picture's tint: white
// while unlocked, black while locked. These keys are the strip's own, not the shop's items' keys,
// so choosing a picture never unlocks a shop character.
//
//   {"type": "SelectableCharacter", "fields": {"m_CharacterName": "BULL"}}   beside an Image
//
// It does nothing until the strip calls LoadCharacter (before the strip's first frame).
// BuyCharacter unlocks without asking for coins and saves the store to disk at once.

#include <cstdint>
#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/ui/image.h"

namespace game {

class SelectableCharacter : public engine::Component {
public:
    std::string m_CharacterName;  // shown by the strip; the stem of the store key

    // Finds the picture, builds the key, reads the lock state and tints the picture.
    void LoadCharacter();
    // Unlocks: 1 in memory and under the key, saved at once; the tint follows.
    void BuyCharacter();

    bool IsUnlocked() const { return isUnlocked != 0; }
    const std::string& UnlockKey() const { return unlockSaveState; }

private:
    // Takes the stored value when the key exists; otherwise keeps what it has.
    void LoadLockState();
    void CheckLockedState();

    engine::Color unlockedColor{1.0f, 1.0f, 1.0f, 1.0f};
    engine::Color lockedColor{0.0f, 0.0f, 0.0f, 1.0f};
    std::string unlockSaveState;
    std::int32_t isUnlocked = 0;
    engine::Ref<engine::Image> characterImage;
};

}  // namespace game

// A strip picture's lock: read from its "_unlock" key only when the key exists, shown as the
// picture's tint, and unlocked (and saved to disk at once) by BuyCharacter.

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/ui/image.h"
#include "game/characters/characters_fixture.h"
#include "game/characters/selectable_character.h"

namespace game_test {
namespace {

using game::SelectableCharacter;

class SelectableCharacterTest : public CharactersTest {
protected:
    // The object and the character share one name, so the unlock key follows from it: "BULL" gives
    // "BULL_unlock". The image member is set only when an Image is added; otherwise it keeps its
    // former value.
    SelectableCharacter& MakePicture(const std::string& name, bool withImage = true) {
        engine::SceneObject& o = MakeObject(name);
        if (withImage) image = &o.AddComponent<engine::Image>();
        SelectableCharacter& c = o.AddComponent<SelectableCharacter>();
        c.m_CharacterName = name;
        return c;
    }
    engine::Image* image = nullptr;
};

TEST_F(SelectableCharacterTest, TheStoredKeyDecidesTheTintAndAMissingKeyKeepsItLocked) {
    const engine::Color white{1, 1, 1, 1}, black{0, 0, 0, 1};
    struct Case {
        const char* name;
        std::optional<std::int32_t> stored;
        bool unlocked;
    };
    // A stored 0 is locked just like a missing key, and 5 unlocks as well as 1 does, so the value
    // is not compared with 1 alone.
    for (const Case c : {Case{"BULL", std::nullopt, false}, Case{"TRUCK", 0, false},
                         Case{"BUGGY", 1, true}, Case{"VAN", 5, true}}) {
        SCOPED_TRACE(c.name);
        if (c.stored) Prefs().SetInt(std::string(c.name) + "_unlock", *c.stored);
        SelectableCharacter& character = MakePicture(c.name);
        // Half grey is neither of the two tints, so a match below proves that LoadCharacter wrote
        // the colour in both the locked and the unlocked case.
        image->color = {0.5f, 0.5f, 0.5f, 0.5f};
        character.LoadCharacter();
        EXPECT_EQ(character.UnlockKey(), std::string(c.name) + "_unlock");
        EXPECT_EQ(character.IsUnlocked(), c.unlocked);
        EXPECT_EQ(image->color, c.unlocked ? white : black);
        // Loading must not create the key: BULL has none before and none after.
        EXPECT_EQ(Prefs().HasKey(character.UnlockKey()), c.stored.has_value());
    }
}

TEST_F(SelectableCharacterTest, BuyingUnlocksAndSavesAtOnce) {
    Prefs().SetInt("BULL_unlock", 0);
    SelectableCharacter& character = MakePicture("BULL");
    character.LoadCharacter();
    ASSERT_EQ(image->color, (engine::Color{0, 0, 0, 1}));
    character.BuyCharacter();
    EXPECT_TRUE(character.IsUnlocked());
    EXPECT_EQ(image->color, (engine::Color{1, 1, 1, 1}));
    // A second store opened on the same file sees only what has reached the disk, whereas Prefs()
    // could answer from memory.
    engine::PrefStore onDisk(Prefs().File());
    EXPECT_EQ(onDisk.GetInt("BULL_unlock", -1), 1);
}

TEST_F(SelectableCharacterTest, APictureWithoutAnImageIsReportedAndStillKeepsItsLock) {
    SelectableCharacter& character = MakePicture("GHOST", /*withImage=*/false);
    character.LoadCharacter();
    EXPECT_TRUE(engine::Log::Contains("SelectableCharacter on \"GHOST\": no Image"));
    // The lock and its key do not depend on the tint, so buying still works with no Image to
    // colour.
    character.BuyCharacter();
    EXPECT_TRUE(character.IsUnlocked());
    EXPECT_EQ(Prefs().GetInt("GHOST_unlock"), 1);
}

}  // namespace
}  // namespace game_test

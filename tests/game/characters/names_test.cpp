// The names that scenes, buttons and scripts use for the character pickers: types, editor fields
// and button targets. A rename here breaks scene data, so each is pinned.

#include <gtest/gtest.h>

#include "engine/core/registry.h"

namespace game_test {
namespace {

TEST(CharacterNamesTest, EditorFieldsAreReachableByTheirNames) {
    struct Case {
        const char* type;
        std::vector<const char*> fields;
    };
    // The check runs one way: a listed name that disappears fails, while a field added to a type
    // passes unnoticed until it is listed here.
    const Case cases[] = {
        {"ExampleShopController",
         {"lockedBtn", "m_BuyButton", "m_StartButton", "m_MoneyLeft", "m_MoneyText",
          "m_CoinPriceText", "m_NameText", "m_ShopItems", "m_CharacterSelector", "moneyPrefsName"}},
        {"ExampleShopItem", {"lockState", "costToUnlock", "prefsName", "m_Name"}},
        {"SelectableCharacter", {"m_CharacterName"}},
        {"CharacterSelectionController",
         {"m_CharacterViewCamera", "m_CameraDistance", "yPos", "m_Characters", "m_RotateSpeed",
          "m_MovementSpeed", "m_Spacing", "m_ZoomZ"}},
        {"CharacterSelectionController2D",
         {"m_CharacterViewCamera", "m_CameraDistance", "m_Characters", "m_MovementSpeed",
          "m_Spacing", "m_ZoomZ"}},
        {"CharacterSelector_2D_Crossy",
         {"m_ScrollPanel", "m_Characters", "m_Center", "m_CharacterNameText"}},
        {"ExampleOpenSelector",
         {"m_CharacterSelector", "m_SelectedCharacter", "m_SelectionController", "m_ToggleText",
          "m_SelectButton"}},
    };
    for (const Case& c : cases) {
        // Types are looked up by their text names at run time. No picker header is included, so a
        // renamed C++ type shows up as a failed lookup here and not as a compile error.
        const engine::TypeInfo* type = engine::Registry::Instance().Find(c.type);
        ASSERT_NE(type, nullptr) << c.type;
        for (const char* field : c.fields) {
            // A missing field does not end the test, so one run reports all the lost names. A
            // missing type does end it, since its pointer is needed for the lookup.
            EXPECT_NE(type->FindField(field), nullptr) << c.type << "." << field;
        }
    }
    // The flat carousel has neither the camera height nor the turn.
    const engine::TypeInfo* flat =
        engine::Registry::Instance().Find("CharacterSelectionController2D");
    // The pointer needs no check of its own: this type is in the cases above, and a failed ASSERT
    // there would already have left the test.
    EXPECT_EQ(flat->FindField("yPos"), nullptr);
    EXPECT_EQ(flat->FindField("m_RotateSpeed"), nullptr);
}

TEST(CharacterNamesTest, ButtonTargetsAreCallableByTheirNames) {
    struct Case {
        const char* type;
        std::vector<const char*> methods;
    };
    const Case cases[] = {
        {"ExampleShopController",
         {"BuyItem", "ResetPurchases", "UpdateSelectedItemInfo", "UpdateItems", "QuitGame",
          "privacyPolicy"}},
        {"SelectableCharacter", {"LoadCharacter", "BuyCharacter"}},
        {"CharacterSelectionController",
         {"ScrollLeft", "ScrollRight", "SaveSelection", "PlaceCharacters"}},
        {"CharacterSelectionController2D",
         {"ScrollLeft", "ScrollRight", "SaveSelection", "PlaceCharacters"}},
        {"CharacterSelector_2D_Crossy",
         {"StartDrag", "EndDrag", "GetCurrentCharacter", "SelectCurrentCharacter"}},
        {"ExampleOpenSelector", {"ToggleView", "GetSelectedCharacter"}},
        {"ShopLevelLoader", {"StartLevel"}},
    };
    // Both the name and the signature are pinned. A method that keeps its name but gains a
    // parameter is still found, yet fails the ArgKind::None check. The ASSERT on the method guards
    // the read of its arg.
    for (const Case& c : cases) {
        const engine::TypeInfo* type = engine::Registry::Instance().Find(c.type);
        ASSERT_NE(type, nullptr) << c.type;
        for (const char* method : c.methods) {
            const engine::MethodInfo* m = type->FindMethod(method);
            ASSERT_NE(m, nullptr) << c.type << "." << method;
            EXPECT_EQ(m->arg, engine::ArgKind::None) << c.type << "." << method;
        }
    }
}

}  // namespace
}  // namespace game_test

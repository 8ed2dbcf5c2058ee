#pragma once
// The character shop: it shows the coin balance, the centred character's price (or "Already
// Purchased!") and name, sells locked characters for coins and passes the chosen character to
// the next level through `currentSelectedCharacterIndex`.
//
// The shop places no characters itself: the turning carousel (CharacterSelectionController on
// `m_CharacterSelector`) says which one is centred, and the shop copies that index every frame,
// so the labels and the buttons always follow what the player sees. `m_ShopItems` holds one
// record per carousel character, index for index. The start button is shown only while the
// centred character is owned, the buy and locked buttons only while it is locked; what start
// does is wired in the scene.
//
//   {"type": "ExampleShopController", "fields": {"moneyPrefsName": "coins",
//       "m_CharacterSelector": {"ref": "carousel"}, "m_MoneyText": {"ref": "balance"}, ...,
//       "m_ShopItems": [{"lockState": 0, "costToUnlock": 0, "prefsName": "one", "m_Name":
//       "BULL"}]}}
//
// Store keys: the balance under `moneyPrefsName` (written at each purchase), each item's lock
// state under its `prefsName`, the chosen index under "Player", and "one" and "PISTOL" set to 1
// at every start (an item with one of those keys is always owned). The balance label shows the
// stored "coins" after a reset.
//
// When the carousel has no character centred (it reports -1) the shop keeps the last index it had
// (0 at first), for the labels and for `currentSelectedCharacterIndex` alike.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/characters/example_shop_item.h"
#include "game/level/label_text.h"

namespace engine {
class SceneObject;
class Text;
}  // namespace engine

namespace game {

class CharacterSelectionController;

class ExampleShopController : public engine::Component {
public:
    // ----- Editor fields -----
    engine::Ref<engine::SceneObject> lockedBtn;  // shown beside buy while the car is locked
    engine::Ref<engine::SceneObject> m_BuyButton;
    engine::Ref<engine::SceneObject> m_StartButton;  // shown while the car is owned
    std::int32_t m_MoneyLeft = 4200;  // the balance; also the first balance of an empty store
    engine::Ref<engine::SceneObject> m_MoneyText;          // carries the balance label
    engine::Ref<engine::SceneObject> m_CoinPriceText;      // carries the price label
    engine::Ref<engine::SceneObject> m_NameText;           // carries the name label
    std::vector<ExampleShopItem> m_ShopItems;              // one per carousel character
    engine::Ref<engine::SceneObject> m_CharacterSelector;  // carries the carousel
    std::string moneyPrefsName = "Money";                  // the store key of the balance
    std::string privacyPolicyURL = "https://hordesmash.example.org/privacy";

    // ----- Process-wide value (0 in a new process, kept across scene loads) -----
    // Index into the level controller's `cars`, in the order of the shop's items.
    static std::int32_t currentSelectedCharacterIndex;

    // ----- Button targets -----
    // Buys the centred item when the balance allows, then chooses it.
    void BuyItem();
    // Locks every item again; the balance label then shows the stored "coins".
    void ResetPurchases();
    // The carousel's centred index into `currentSelectedCharacterIndex`, and the labels.
    void UpdateSelectedItemInfo();
    // The three buttons by the lock state of the chosen item.
    void UpdateItems();
    void QuitGame();
    void privacyPolicy();

    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;

    static constexpr const char* kAlreadyPurchased = "Already Purchased!";

private:
    void SelectCharacter();
    void UpdateTotalMoney();
    // Start shown while the item is owned, buy and locked while it is locked, in that order.
    void ApplyButtonRule();
    // The item at `currentSelectedCharacterIndex`, held to the list; null when there is none.
    ExampleShopItem* ChosenItem();
    CharacterSelectionController* Carousel() const;
    void ShowBalance(std::int32_t balance);

    std::string prefsName = "Player";
    std::int32_t lastValidIndex_ = 0;  // kept while the carousel has no character centred
    bool reportedNoItems_ = false;
    bool reportedNoCarousel_ = false;
    LabelBuffer labelBuffer_{};
};

}  // namespace game

/*
 * Runs a shop whose state is a balance, a list of items with lock states and a process-wide chosen
 * index. Start loads the balance and the locks from the preference store; after that each frame
 * copies the carousel's centred index into the shared one, refreshes the price and name labels,
 * and then sets the buttons from it. Buying works on that same index, so it acts on the item the
 * last update showed. Purchases change memory and store together, which lets the next frame's
 * labels follow without reloading.
 */
#include "game/characters/example_shop_controller.h"

#include <fmt/format.h>

#include "engine/app/app.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/core/scene_object.h"
#include "engine/core/services.h"
#include "engine/core/world.h"
#include "engine/prefs/pref_store.h"
#include "engine/ui/text.h"
#include "game/characters/character_selection_controller.h"

namespace game {

std::int32_t ExampleShopController::currentSelectedCharacterIndex = 0;

namespace {

// Finds the text on the object or below it, even while inactive; an unset reference gives null,
// which the callers hand straight to SetLabelText.
engine::Text* LabelOn(const engine::Ref<engine::SceneObject>& object) {
    engine::SceneObject* o = object.Get();
    return o ? o->GetComponentInChildren<engine::Text>(/*includeInactive=*/true) : nullptr;
}

}  // namespace

void ExampleShopController::OnEnable() {
    engine::SetActive(m_CharacterSelector, true);
}

void ExampleShopController::OnDisable() {
    engine::SetActive(m_CharacterSelector, false);
}

void ExampleShopController::Start() {
    // A level may have left the game paused.
    GetWorld().GetTime().SetTimeScale(1.0f);

    engine::PrefStore& prefs = Service<engine::PrefStore>();
    // Both keys must be written before the item loop below reads the store, or an item using one
    // would load as locked on a first run.
    prefs.SetInt("one", 1);
    prefs.SetInt("PISTOL", 1);

    // With no stored balance the field's own value stays, so 4200 unless the scene sets another.
    m_MoneyLeft = prefs.GetInt(moneyPrefsName, m_MoneyLeft);
    ShowBalance(m_MoneyLeft);

    for (std::size_t i = 0; i < m_ShopItems.size(); ++i) {
        ExampleShopItem& item = m_ShopItems[i];
        if (item.prefsName.empty()) {
            engine::Log::Warning(fmt::format(
                "ExampleShopController on \"{}\": m_ShopItems[{}] ({}) has no prefsName; its "
                "purchase is kept under the empty key",
                GetObject().Path(), i, item.m_Name));
        }
        // The store overrides any lock state set in the scene; a missing key reads as 0, locked.
        item.lockState = prefs.GetInt(item.prefsName, 0);
    }
    if (m_ShopItems.empty()) {
        engine::Log::Warning(fmt::format(
            "ExampleShopController on \"{}\": m_ShopItems is empty, nothing to sell or choose",
            GetObject().Path()));
        // Keeps the per-frame update from logging the same warning again.
        reportedNoItems_ = true;
    }
    ApplyButtonRule();
}

void ExampleShopController::Update() {
    // The index must be refreshed first, since the button rule reads it.
    UpdateSelectedItemInfo();
    UpdateItems();
}

void ExampleShopController::UpdateSelectedItemInfo() {
    std::int32_t index = lastValidIndex_;
    if (const CharacterSelectionController* carousel = Carousel()) {
        const std::int32_t centred = carousel->GetSelectedObjectIndex();
        if (centred >= 0) index = centred;
    } else if (!reportedNoCarousel_) {
        engine::Log::Warning(
            fmt::format("ExampleShopController on \"{}\": m_CharacterSelector carries no "
                        "CharacterSelectionController; the shop keeps character {}",
                        GetObject().Path(), index));
        reportedNoCarousel_ = true;
    }
    if (m_ShopItems.empty()) {
        if (!reportedNoItems_) {
            engine::Log::Warning(fmt::format(
                "ExampleShopController on \"{}\": m_ShopItems is empty, nothing to sell or choose",
                GetObject().Path()));
            reportedNoItems_ = true;
        }
        return;
    }
    const auto last = static_cast<std::int32_t>(m_ShopItems.size()) - 1;
    // A carousel longer than the list is held to the last item: with 5 items, a centred index of 7
    // becomes 4.
    if (index > last) index = last;
    currentSelectedCharacterIndex = index;
    lastValidIndex_ = index;

    const ExampleShopItem& item = m_ShopItems[static_cast<std::size_t>(index)];
    SetLabelText(LabelOn(m_CoinPriceText),
                 item.Owned() ? std::string_view(kAlreadyPurchased)
                              : FormatLabel(labelBuffer_, "{}", item.costToUnlock));
    SetLabelText(LabelOn(m_NameText), item.m_Name);
}

void ExampleShopController::UpdateItems() {
    ApplyButtonRule();
}

// An unowned item is paid for first; an owned one skips straight to being chosen, so the same call
// also serves as select. Nothing is chosen when the balance falls short.
void ExampleShopController::BuyItem() {
    ExampleShopItem* item = ChosenItem();
    if (!item) return;
    if (!item->Owned()) {
        // A price equal to the balance is allowed. With 4200 coins and a price of 480, the
        // purchase leaves 3720.
        if (item->costToUnlock > m_MoneyLeft) {
            ApplyButtonRule();
            return;
        }
        engine::PrefStore& prefs = Service<engine::PrefStore>();
        item->lockState = 1;
        prefs.SetInt(item->prefsName, 1);
        m_MoneyLeft -= item->costToUnlock;
        prefs.SetInt(moneyPrefsName, m_MoneyLeft);
        ShowBalance(prefs.GetInt(moneyPrefsName));
    }
    SelectCharacter();
    // SelectCharacter stores the shop's index; the carousel is asked separately to save its own
    // selection.
    if (CharacterSelectionController* carousel = Carousel()) carousel->SaveSelection();
    ApplyButtonRule();
}

// The balance in memory and in the store is left alone, so coins spent are not returned. The
// buttons catch up at the next frame's update.
void ExampleShopController::ResetPurchases() {
    engine::PrefStore& prefs = Service<engine::PrefStore>();
    for (ExampleShopItem& item : m_ShopItems) {
        item.lockState = 0;
        prefs.SetInt(item.prefsName, 0);
    }
    UpdateTotalMoney();
}

void ExampleShopController::QuitGame() {
    Service<engine::App>().Quit();
}

void ExampleShopController::privacyPolicy() {
    Service<engine::App>().OpenURL(privacyPolicyURL);
}

void ExampleShopController::SelectCharacter() {
    Service<engine::PrefStore>().SetInt(prefsName, currentSelectedCharacterIndex);
}

void ExampleShopController::UpdateTotalMoney() {
    ShowBalance(Service<engine::PrefStore>().GetInt("coins", 0));
}

void ExampleShopController::ShowBalance(std::int32_t balance) {
    SetLabelText(LabelOn(m_MoneyText), FormatLabel(labelBuffer_, "{}", balance));
}

void ExampleShopController::ApplyButtonRule() {
    const ExampleShopItem* item = ChosenItem();
    // With no items the buttons keep the state they had.
    if (!item) return;
    const bool owned = item->Owned();
    engine::SetActive(m_StartButton, owned);
    engine::SetActive(m_BuyButton, !owned);
    engine::SetActive(lockedBtn, !owned);
}

// Holds the index at both ends because it is a public static that other code can write, and it may
// outlive a scene with a longer list.
ExampleShopItem* ExampleShopController::ChosenItem() {
    if (m_ShopItems.empty()) return nullptr;
    std::int32_t index = currentSelectedCharacterIndex;
    const auto last = static_cast<std::int32_t>(m_ShopItems.size()) - 1;
    if (index < 0) index = 0;
    if (index > last) index = last;
    return &m_ShopItems[static_cast<std::size_t>(index)];
}

// Looked up afresh on each call, so no pointer to the carousel is kept between frames.
CharacterSelectionController* ExampleShopController::Carousel() const {
    engine::SceneObject* o = m_CharacterSelector.Get();
    return o ? o->GetComponent<CharacterSelectionController>() : nullptr;
}

HS_REGISTER_TYPE(ExampleShopItem) {
    type.Field("lockState", &ExampleShopItem::lockState)
        .Field("costToUnlock", &ExampleShopItem::costToUnlock)
        .Field("prefsName", &ExampleShopItem::prefsName)
        .Field("m_Name", &ExampleShopItem::m_Name);
}

HS_REGISTER_TYPE(ExampleShopController) {
    type.Field("lockedBtn", &ExampleShopController::lockedBtn)
        .Field("m_BuyButton", &ExampleShopController::m_BuyButton)
        .Field("m_StartButton", &ExampleShopController::m_StartButton)
        .Field("m_MoneyLeft", &ExampleShopController::m_MoneyLeft)
        .Field("m_MoneyText", &ExampleShopController::m_MoneyText)
        .Field("m_CoinPriceText", &ExampleShopController::m_CoinPriceText)
        .Field("m_NameText", &ExampleShopController::m_NameText)
        .Field("m_ShopItems", &ExampleShopController::m_ShopItems)
        .Field("m_CharacterSelector", &ExampleShopController::m_CharacterSelector)
        .Field("moneyPrefsName", &ExampleShopController::moneyPrefsName)
        .Field("privacyPolicyURL", &ExampleShopController::privacyPolicyURL)
        .Static("currentSelectedCharacterIndex",
                &ExampleShopController::currentSelectedCharacterIndex)
        .Method("BuyItem", &ExampleShopController::BuyItem)
        .Method("ResetPurchases", &ExampleShopController::ResetPurchases)
        .Method("UpdateSelectedItemInfo", &ExampleShopController::UpdateSelectedItemInfo)
        .Method("UpdateItems", &ExampleShopController::UpdateItems)
        .Method("QuitGame", &ExampleShopController::QuitGame)
        .Method("privacyPolicy", &ExampleShopController::privacyPolicy);
}

}  // namespace game

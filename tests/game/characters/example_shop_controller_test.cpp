// The shop: the first start on an empty store, buying at, under and over the balance, buying an
// owned car, the reset, the clamp of a carousel longer than the item list, the carousel with no
// car centred, two visits in one process, and what the shop does to its carousel's object.

#include <gtest/gtest.h>

#include "engine/app/app.h"
#include "engine/app/url_opener.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/ui/text.h"
#include "game/characters/character_selection_controller.h"
#include "game/characters/characters_fixture.h"
#include "game/characters/example_shop_controller.h"

namespace game_test {
namespace {

using game::ExampleShopController;
using game::ExampleShopItem;

// Notes the three buttons as the shop left them before any component's first frame.
class ButtonsAtStart : public engine::Component {
public:
    // The test assigns this after AddComponent and before the first Step, because Start reads
    // through it without a check.
    engine::Ref<ExampleShopController> shop;
    bool start = false, buy = false, locked = false;
    void Start() override {
        start = shop->m_StartButton->ActiveSelf();
        buy = shop->m_BuyButton->ActiveSelf();
        locked = shop->lockedBtn->ActiveSelf();
    }
};

// Both pointers are null until MakeShop runs and then refer to the shop and carousel made last.
// The helpers below read through them, so a test that makes several shops checks only the newest.
class ShopTest : public CharactersTest {
protected:
    // A shop over a carousel of `cars` cars, selling `items`; it starts in the next frame.
    ExampleShopController& MakeShop(std::vector<ExampleShopItem> items, int cars = 3) {
        engine::SceneObject& row = MakeObject("Carousel");
        carousel = &row.AddComponent<game::CharacterSelectionController>();
        carousel->m_Characters = MakeCars(cars);
        // The component is added first and its fields are filled afterwards. This works because
        // the shop reads them at its start in the next Step, so a test can still change a field,
        // such as moneyPrefsName, between MakeShop and that Step.
        ExampleShopController& s = MakeObject("Shop").AddComponent<ExampleShopController>();
        s.m_ShopItems = std::move(items);
        s.m_CharacterSelector = &row;
        s.m_StartButton = &MakeObject("Start");
        s.m_BuyButton = &MakeObject("Buy");
        s.lockedBtn = &MakeObject("Locked");
        // Each pair ties a label field of the shop to the name of its object. The three pairs must
        // have one type for the braced list to be deduced, and std::pair turns the literals of
        // different lengths into const char* to give that.
        for (auto [field, name] : {std::pair{&ExampleShopController::m_MoneyText, "Balance"},
                                   std::pair{&ExampleShopController::m_CoinPriceText, "Price"},
                                   std::pair{&ExampleShopController::m_NameText, "Name"}}) {
            engine::SceneObject& label = MakeObject(name);
            label.AddComponent<engine::Text>();
            s.*field = &label;
        }
        shop = &s;
        return s;
    }
    // The values are lockState, costToUnlock, prefsName and m_Name. All three items begin with
    // lockState 0, but the shop's start stores 1 under "one", so BULL is owned after the first
    // frame while TRUCK and BUGGY depend on their own keys.
    static std::vector<ExampleShopItem> ThreeItems() {
        return {
            {0, 0, "one", "BULL"}, {0, 480, "car_truck", "TRUCK"}, {0, 960, "car_buggy", "BUGGY"}};
    }
    // The pointer to a member lets one helper read any of the three labels. It relies on the Text
    // that MakeShop adds to each.
    std::string Label(engine::Ref<engine::SceneObject> ExampleShopController::*field) {
        return (shop->*field)->GetComponent<engine::Text>()->GetText();
    }
    bool Shown(engine::Ref<engine::SceneObject> ExampleShopController::*field) {
        return (shop->*field)->ActiveSelf();
    }
    // Start shown, buy and locked hidden, or the reverse.
    void ExpectButtonsForOwned(bool owned) {
        EXPECT_EQ(Shown(&ExampleShopController::m_StartButton), owned);
        EXPECT_EQ(Shown(&ExampleShopController::m_BuyButton), !owned);
        EXPECT_EQ(Shown(&ExampleShopController::lockedBtn), !owned);
    }
    // Moves to the right only: from car 0, index 2 takes two scrolls, while an index at or below
    // the current one takes none. Each scroll gets 3 seconds to finish, and the short frame after
    // it lets the shop follow the settled index.
    void CentreCar(int index) {
        for (int i = carousel->GetSelectedObjectIndex(); i < index; ++i) {
            carousel->ScrollRight();
            Step(3.0);
            Step(1.0 / 60.0);
        }
    }
    game::CharacterSelectionController* carousel = nullptr;
    ExampleShopController* shop = nullptr;
};

TEST_F(ShopTest, AnEmptyStoreShowsTheShopsOwnBalanceAndLocksEveryItemWithAKeyOfItsOwn) {
    std::vector<ExampleShopItem> items = ThreeItems();
    // The shop's start stores 1 under "one", which would make BULL owned at once. With a key of
    // its own the first item stays locked like the others.
    items[0].prefsName = "car_bull";
    MakeShop(items);
    Step(1.0 / 60.0);
    EXPECT_EQ(shop->m_MoneyLeft, 4200);
    EXPECT_EQ(Label(&ExampleShopController::m_MoneyText), "4200");
    EXPECT_EQ(Label(&ExampleShopController::m_CoinPriceText), "0");
    EXPECT_EQ(Label(&ExampleShopController::m_NameText), "BULL");
    ExpectButtonsForOwned(false);
    EXPECT_FALSE(Prefs().HasKey("Money")) << "the balance is stored at the first purchase only";
    EXPECT_EQ(Prefs().GetInt("one"), 1);
    EXPECT_EQ(Prefs().GetInt("PISTOL"), 1);
    shop->BuyItem();
    // BULL costs 0, so the purchase leaves 4200 - 0 = 4200, and yet the balance is written. The
    // default of -1 tells a stored balance from a missing key.
    EXPECT_EQ(Prefs().GetInt("Money", -1), 4200);
    EXPECT_EQ(Prefs().GetInt("car_bull"), 1);
}

TEST_F(ShopTest, TheBalanceAgainstThePriceDecidesAPurchase) {
    struct Case {
        std::int32_t balance;
        bool bought;
        std::int32_t left;
    };
    // TRUCK costs 480. A balance equal to the price is enough and leaves 480 - 480 = 0, one coin
    // less is refused and stays 479, and 1000 leaves 520.
    for (const Case c : {Case{480, true, 0}, Case{479, false, 479}, Case{1000, true, 520}}) {
        SCOPED_TRACE(c.balance);
        Prefs().SetInt("coins", c.balance);
        // The store outlives each round's shop. Without these deletions the purchase at 480 would
        // leave TRUCK owned in the round with 479, and the HasKey checks would find the old keys.
        Prefs().DeleteKey("car_truck");
        Prefs().DeleteKey("Player");
        ExampleShopController& s = MakeShop(ThreeItems());
        s.moneyPrefsName = "coins";
        Step(1.0 / 60.0);
        CentreCar(1);
        ExpectButtonsForOwned(false);
        s.BuyItem();
        Step(1.0 / 60.0);
        EXPECT_EQ(s.m_MoneyLeft, c.left);
        EXPECT_EQ(Prefs().GetInt("coins"), c.left);
        EXPECT_EQ(Label(&ExampleShopController::m_MoneyText), std::to_string(c.left));
        EXPECT_EQ(s.m_ShopItems[1].lockState, c.bought ? 1 : 0);
        EXPECT_EQ(Prefs().HasKey("car_truck"), c.bought);
        EXPECT_EQ(Prefs().HasKey("Player"), c.bought);
        EXPECT_EQ(Label(&ExampleShopController::m_CoinPriceText),
                  c.bought ? "Already Purchased!" : "480");
        ExpectButtonsForOwned(c.bought);
        // The rounds share one world, so the old carousel and shop are switched off before the
        // next pair is made. Otherwise two shops would run at once and share the static
        // currentSelectedCharacterIndex.
        carousel->GetObject().SetActive(false);
        s.GetObject().SetActive(false);
    }
}

TEST_F(ShopTest, BuyingAnOwnedCarTakesNoCoinsAndRemembersTheChoice) {
    // The stored 1 overrides the lockState of 0 that BUGGY has in the list, so the car is owned
    // from the first frame.
    Prefs().SetInt("car_buggy", 1);
    MakeShop(ThreeItems());
    Step(1.0 / 60.0);
    CentreCar(2);
    EXPECT_EQ(Label(&ExampleShopController::m_CoinPriceText), "Already Purchased!");
    EXPECT_EQ(Label(&ExampleShopController::m_NameText), "BUGGY");
    shop->BuyItem();
    EXPECT_EQ(shop->m_MoneyLeft, 4200);
    // The balance is written by a purchase, so the missing key shows that choosing an owned car
    // did not go through the payment.
    EXPECT_FALSE(Prefs().HasKey("Money"));
    EXPECT_EQ(Prefs().GetInt("Player", -1), 2);
    EXPECT_EQ(Prefs().GetInt("SelectedIndex", -1), 2);
    EXPECT_EQ(ExampleShopController::currentSelectedCharacterIndex, 2);
    ExpectButtonsForOwned(true);
}

TEST_F(ShopTest, ResetLocksEveryItemUntilTheNextStartOwnsTheFixedKeysAgain) {
    // This shop keeps its default balance key, so m_MoneyLeft starts at 4200 and not at 77. The
    // number under "coins" is the one expected on the label after the reset.
    Prefs().SetInt("coins", 77);
    Prefs().SetInt("car_truck", 1);
    MakeShop(ThreeItems());
    Step(1.0 / 60.0);
    ExpectButtonsForOwned(true);  // "one"
    shop->ResetPurchases();
    for (const ExampleShopItem& item : shop->m_ShopItems) {
        EXPECT_EQ(item.lockState, 0) << item.m_Name;
        // The reset writes 0 and does not delete the keys; a deleted key would give the default of
        // -1 here.
        EXPECT_EQ(Prefs().GetInt(item.prefsName, -1), 0) << item.m_Name;
    }
    EXPECT_EQ(Label(&ExampleShopController::m_MoneyText), "77");
    EXPECT_EQ(shop->m_MoneyLeft, 4200) << "the shop's own balance stays";
    Step(1.0 / 60.0);
    ExpectButtonsForOwned(false);

    carousel->GetObject().SetActive(false);
    shop->GetObject().SetActive(false);
    // The new shop's start stores 1 under "one" again, so BULL is owned once more, while
    // "car_truck" keeps the 0 that the reset wrote.
    MakeShop(ThreeItems());
    Step(1.0 / 60.0);
    EXPECT_EQ(shop->m_ShopItems[0].lockState, 1);
    EXPECT_EQ(shop->m_ShopItems[1].lockState, 0);
    ExpectButtonsForOwned(true);
}

TEST_F(ShopTest, CarsPastTheLastItemShowTheLastItem) {
    // Four cars stand over two items, so car 3 is clamped to item 2 - 1 = 1, TRUCK. The carousel's
    // own index stays at 3.
    MakeShop({{1, 0, "one", "BULL"}, {0, 480, "car_truck", "TRUCK"}}, 4);
    Step(1.0 / 60.0);
    CentreCar(3);
    EXPECT_EQ(carousel->GetSelectedObjectIndex(), 3);
    EXPECT_EQ(ExampleShopController::currentSelectedCharacterIndex, 1);
    EXPECT_EQ(Label(&ExampleShopController::m_NameText), "TRUCK");
    EXPECT_EQ(Label(&ExampleShopController::m_CoinPriceText), "480");
    ExpectButtonsForOwned(false);
}

TEST_F(ShopTest, WithNoCarCentredTheShopKeepsItsLastIndex) {
    Prefs().SetInt("SelectedIndex", 7);  // no such car: the carousel reports -1
    MakeShop(ThreeItems());
    // Set before the first frame to a value other than the 0 expected below, so that the check can
    // tell whether the frame replaced it.
    ExampleShopController::currentSelectedCharacterIndex = 2;
    Step(1.0 / 60.0);
    ASSERT_EQ(carousel->GetSelectedObjectIndex(), -1);
    EXPECT_EQ(ExampleShopController::currentSelectedCharacterIndex, 0);
    EXPECT_EQ(Label(&ExampleShopController::m_NameText), "BULL");
    ExpectButtonsForOwned(true);
}

TEST_F(ShopTest, ASecondVisitStartsWithTheButtonsOfTheFirstVisitsCar) {
    ExampleShopController::currentSelectedCharacterIndex = 1;  // left by an earlier visit
    MakeShop(ThreeItems());
    // The probe has to start after the shop; otherwise it would note the buttons as MakeShop made
    // them.
    ButtonsAtStart& probe = MakeObject("Probe").AddComponent<ButtonsAtStart>();
    probe.shop = shop;
    Step(1.0 / 60.0);
    // Index 1 is TRUCK, which has no stored key and is therefore locked. The start button is
    // hidden although the car centred a moment later, BULL, is owned.
    EXPECT_FALSE(probe.start);
    EXPECT_TRUE(probe.buy);
    EXPECT_TRUE(probe.locked);
    // Then the first frame follows the carousel, which opens on the stored choice (0 here).
    ExpectButtonsForOwned(true);
}

TEST_F(ShopTest, StartSetsTheTimeScaleBackAndTheShopShowsAndHidesItsCarousel) {
    World().GetTime().SetTimeScale(0.0f);
    MakeShop(ThreeItems());
    Step(1.0 / 60.0);
    EXPECT_FLOAT_EQ(World().GetTime().TimeScale(), 1.0f);
    // Both toggles act on the carousel's object at once, with no frame between the call and the
    // check.
    shop->SetEnabled(false);
    EXPECT_FALSE(carousel->GetObject().ActiveSelf());
    shop->SetEnabled(true);
    EXPECT_TRUE(carousel->GetObject().ActiveSelf());
    World().Destroy(carousel->GetObject());
    Step(1.0 / 60.0);
    shop->SetEnabled(false);  // a carousel that is gone is skipped
    shop->SetEnabled(true);
    Step(1.0 / 60.0);
    EXPECT_TRUE(engine::Log::Contains("carries no CharacterSelectionController"));
}

TEST_F(ShopTest, AShopWithoutItemsSaysSoAndSellsNothing) {
    MakeShop({});
    Step(1.0 / 60.0);
    // With an empty list, index 0 has no item behind it, so neither call may read m_ShopItems[0].
    // The missing "Player" key shows that no choice was stored.
    shop->BuyItem();
    shop->ResetPurchases();
    Step(1.0 / 60.0);
    EXPECT_TRUE(engine::Log::Contains("m_ShopItems is empty"));
    EXPECT_FALSE(Prefs().HasKey("Player"));
    EXPECT_EQ(ExampleShopController::currentSelectedCharacterIndex, 0);
}

TEST_F(ShopTest, QuitAndPrivacyReachTheApp) {
    MakeShop(ThreeItems());
    Step(1.0 / 60.0);
    auto recorder = std::make_unique<engine::RecordingUrlOpener>();
    // The raw pointer is taken before the move, because the app owns the opener afterwards and
    // recorder is then empty. It stays valid as long as the app keeps this opener.
    engine::RecordingUrlOpener* opened = recorder.get();
    engine->GetApp().SetUrlOpener(std::move(recorder));
    shop->privacyPolicy();
    EXPECT_EQ(opened->Opened(), std::vector<std::string>{shop->privacyPolicyURL});
    EXPECT_FALSE(engine->GetApp().QuitRequested());
    // Quitting only raises a request on the app, so the test can go on and read it.
    shop->QuitGame();
    EXPECT_TRUE(engine->GetApp().QuitRequested());
}

}  // namespace
}  // namespace game_test

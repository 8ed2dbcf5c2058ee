// What the player sees of play on the shipped dry map: the "+20" of a kill and the coin
// counter's swell, the red flash and the shake of a bite, the health bar's colours and the
// marks at the screen's edge for creatures out of view.

#include <string>

#include <gtest/gtest.h>

#include "common/engine_fixture.h"
#include "engine/render/camera.h"
#include "engine/runtime/services_all.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/feedback/camera_shake.h"
#include "game/feedback/damage_feedback.h"
#include "game/feedback/health_bar.h"
#include "game/feedback/kill_popups.h"
#include "game/feedback/offscreen_markers.h"
#include "packages/creature_ai/creature_ai.h"
#include "packages/creature_ai/player_health.h"

namespace {

using engine::Vector2;

TEST(OffscreenMarkerPlace, StandsOnTheEdgeTowardsTheCreatureAndPointsAtIt) {
    const Vector2 size{1920.0f, 1080.0f};
    struct Case {
        const char* name;
        Vector2 point;
        bool inFront;
        Vector2 mark;
        int direction;  // eighths of a turn from the right, counter-clockwise
    };
    const Case cases[] = {
        {"far to the right", {5000.0f, 540.0f}, true, {1860.0f, 540.0f}, 0},
        {"above and to the left", {-960.0f, 1620.0f}, true, {106.6667f, 1020.0f}, 3},
        {"below the middle", {960.0f, -400.0f}, true, {960.0f, 60.0f}, 6},
        {"behind, seen up and right: down and left", {1460.0f, 840.0f}, false, {160.0f, 60.0f}, 5},
        {"straight behind", {960.0f, 540.0f}, false, {960.0f, 60.0f}, 6},
        {"far to the left, a little low", {-3000.0f, 400.0f}, true, {60.0f, 508.1818f}, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Vector2 mark = game::OffscreenMarkers::EdgePoint(c.point, c.inFront, size, 60.0f);
        EXPECT_NEAR(mark.x, c.mark.x, 0.01f);
        EXPECT_NEAR(mark.y, c.mark.y, 0.01f);
        EXPECT_EQ(game::OffscreenMarkers::Direction(mark, size), c.direction);
    }
}

TEST(HealthBarColour, GreenWhenHealthyRedWhenLowAndABlendBetween) {
    const game::HealthBar bar;
    EXPECT_EQ(bar.ColourAt(1.0f), bar.healthyColour);
    EXPECT_EQ(bar.ColourAt(0.7f), bar.healthyColour);
    EXPECT_EQ(bar.ColourAt(0.3f), bar.lowColour);
    EXPECT_EQ(bar.ColourAt(0.0f), bar.lowColour);
    const engine::Color half = bar.ColourAt(0.5f);
    EXPECT_NEAR(half.r, (bar.healthyColour.r + bar.lowColour.r) / 2.0f, 1e-5f);
}

class FeedbackOnTheMapTest : public test::EngineTest {
protected:
    FeedbackOnTheMapTest() { assetsDir = HS_SOURCE_ASSETS; }
    void SetUp() override {
        EngineTest::SetUp();
        ASSERT_TRUE(engine->Scenes().LoadNow("Level Dry"));
        Frames(2);
        player = World().FindWithTag("Player");
        ASSERT_NE(player, nullptr);
    }
    template <class T>
    T& The() {
        T* found = World().FindComponent<T>();
        EXPECT_NE(found, nullptr);
        return *found;
    }
    engine::SceneObject* player = nullptr;
};

TEST_F(FeedbackOnTheMapTest, AKillRaisesAPlusTwentyWhereItHappenedAndTheCoinsSwell) {
    auto& popups = The<game::KillPopups>();
    // A creature where the camera sees it: just in front of the car.
    const engine::Vector3 where =
        player->transform.Position() + player->transform.Rotation() * engine::Vector3(0, 0, 4.0f);
    popups.Show(where, 20);
    ASSERT_EQ(popups.Showing(), 1u);
    engine::Text& label = *popups.popups[0].Get();
    EXPECT_TRUE(label.GetObject().ActiveInHierarchy());
    EXPECT_EQ(label.GetText(), "+20");
    const Vector2 start = label.GetObject().GetComponent<engine::RectTransform>()->anchoredPosition;
    auto* coins = popups.coinLabel.Get();
    ASSERT_NE(coins, nullptr);
    Frames(3);
    EXPECT_GT(coins->GetTransform().LocalScale().x, 1.0f);
    EXPECT_GT(label.GetObject().GetComponent<engine::RectTransform>()->anchoredPosition.y, start.y);
    EXPECT_LT(label.color.a, 1.0f);

    World().GetTime().SetTimeScale(0.0f);  // unscaled: it rises and goes behind a dialog too
    Frames(60);
    EXPECT_EQ(popups.Showing(), 0u);
    EXPECT_FALSE(label.GetObject().ActiveInHierarchy());
    EXPECT_FLOAT_EQ(coins->GetTransform().LocalScale().x, 1.0f);
}

TEST_F(FeedbackOnTheMapTest, ABiteFlashesTheEdgesRedAndShakesTheCameraBriefly) {
    auto& feedback = The<game::DamageFeedback>();
    auto& shake = The<game::CameraShake>();
    engine::CanvasGroup& flash = *feedback.flash.Get();
    Frames(2);
    EXPECT_FLOAT_EQ(flash.alpha, 0.0f);
    player->GetComponentInChildren<creature_ai::PlayerHealth>()->TakeDamage(5.0f);
    Frames(1);
    EXPECT_GT(flash.alpha, 0.9f);
    EXPECT_GT(shake.Amplitude(), 0.0f);
    Frames(30);
    EXPECT_FLOAT_EQ(flash.alpha, 0.0f);
    EXPECT_FLOAT_EQ(shake.Amplitude(), 0.0f);
    EXPECT_FLOAT_EQ(The<game::HealthBar>().share, 0.95f);
}

}  // namespace

// What the player sees of play on the shipped dry map: the "+20" of a kill and the coin
// counter's swell, the red flash and the shake of a bite, the health bar's colours and the
// marks at the screen's edge for creatures out of view; none of them hides what the player
// needs to see: the marks stay off the interface's buttons and the "+20" off the flung body,
// at the sizes of screen we ship for.

#include <cmath>
#include <string>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include <gtest/gtest.h>

#include "common/engine_fixture.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/runtime/services_all.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui_render/ui_layout.h"
#include "game/feedback/camera_shake.h"
#include "game/feedback/damage_feedback.h"
#include "game/feedback/health_bar.h"
#include "game/feedback/kill_popups.h"
#include "game/feedback/offscreen_markers.h"
#include "game/level/kill_tally.h"
#include "packages/creature_ai/creature_ai.h"
#include "packages/creature_ai/player_health.h"
#include "packages/creature_ai/ragdoll.h"
#include "packages/vehicle/vehicle_controller.h"

namespace {

using engine::Vector2;

// EdgePoint runs a ray from the screen's centre to the creature's pixel and cuts it where it meets
// the screen shrunk by the 60 px margin. Point (-960, 1620) is (-1920, 1080) off the centre. The
// tighter of 900/1920 and 480/1080 is 0.4444, which gives (-853.33, 480) and so the mark (106.67,
// 1020).
TEST(OffscreenMarkerPlace, StandsOnTheEdgeTowardsTheCreatureAndPointsAtIt) {
    const Vector2 size{1920.0f, 1080.0f};
    struct Case {
        const char* name;
        Vector2 point;
        bool inFront;
        Vector2 mark;
        int direction;  // eighths of a turn from the right, counter-clockwise
    };
    // A point behind the camera is projected mirrored, so its offset is turned round first: (1460,
    // 840) is (500, 300) off the centre, becomes (-500, -300), and scaled by 1.6 lands at (160,
    // 60). Straight behind there is no offset to follow, and the mark goes to the bottom middle.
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
        // The direction is worked out from the mark, not from the creature's point, and rounds to
        // the nearest eighth: the mark (106.67, 1020) lies about 151 degrees round from the right,
        // 3.35 eighths, hence 3.
        EXPECT_EQ(game::OffscreenMarkers::Direction(mark, size), c.direction);
    }
}

// Both ends of the blend belong to the plain colours: from 0.7 up the bar is fully healthy, from
// 0.3 down fully low. A share of 0.5 is (0.5 - 0.3) / (0.7 - 0.3) = half the way between them, so
// its red is the mean of the two.
TEST(HealthBarColour, GreenWhenHealthyRedWhenLowAndABlendBetween) {
    const game::HealthBar bar;
    EXPECT_EQ(bar.ColourAt(1.0f), bar.healthyColour);
    EXPECT_EQ(bar.ColourAt(0.7f), bar.healthyColour);
    EXPECT_EQ(bar.ColourAt(0.3f), bar.lowColour);
    EXPECT_EQ(bar.ColourAt(0.0f), bar.lowColour);
    const engine::Color half = bar.ColourAt(0.5f);
    EXPECT_NEAR(half.r, (bar.healthyColour.r + bar.lowColour.r) / 2.0f, 1e-5f);
}

// Each test gets the real level with its own creatures, interface and camera, so whatever lives on
// the map goes on acting while a test runs. Anything a test needs undisturbed, such as the
// player's health, it has to hold steady itself.
class FeedbackOnTheMapTest : public test::EngineTest {
protected:
    FeedbackOnTheMapTest() { assetsDir = HS_SOURCE_ASSETS; }
    void SetUp() override {
        EngineTest::SetUp();
        ASSERT_TRUE(engine->Scenes().LoadNow("Level Dry"));
        // Two frames run before anything is looked up, so that the tests start from a level that
        // has already updated rather than one just loaded.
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
    // A creature of no kind in particular, standing at `where`.
    creature_ai::CreatureAI& AddCreature(const engine::Vector3& where) {
        engine::SceneObject& object = World().CreateObject("Zombie", World().ActiveSceneId());
        object.transform.SetPosition(where);
        // The component is attached while the object is inactive, so the creature becomes active
        // only once its place and its component are both set.
        object.SetActive(false);
        auto& creature = object.AddComponent<creature_ai::CreatureAI>();
        object.SetActive(true);
        return creature;
    }
    // The screen the player looks at, for the game's projections and for the layout.
    void UseScreen(int width, int height) {
        World().GetServices().Find<engine::Screen>()->SetSize({width, height});
        // Pixel projects with this copy while the game reads the Screen service, so the two must
        // change together. Were only the service set, a body's box would be measured at another
        // size than the label it is compared with.
        screen = {width, height};
    }
    // Where `object`'s element is on the screen now, or an empty rect when it is not shown.
    engine::UiRect ScreenRect(const engine::UiLayout& layout, const engine::SceneObject& object) {
        const engine::UiLayout::Element* e = layout.Find(object);
        // Callers test the result with Empty() to skip elements that are hidden, so a missing
        // element is an ordinary answer here and not a failure.
        return e ? e->screen : engine::UiRect{};
    }
    // In pixels from the bottom-left, as the layout's rects are.
    Vector2 Pixel(const engine::Camera& camera, const engine::Vector3& world) {
        const engine::Vector3 p = camera.WorldToPixel(world, screen);
        // WorldToPixel counts y from the top, so it is flipped: on a screen 720 high, 100 px from
        // the top becomes 620 from the bottom.
        return {p.x, static_cast<float>(screen.y) - p.y};
    }
    static bool Inside(const engine::UiRect& inner, const engine::UiRect& outer) {
        // Touching the outer edge still counts as inside.
        return inner.min.x >= outer.min.x && inner.min.y >= outer.min.y &&
               inner.max.x <= outer.max.x && inner.max.y <= outer.max.y;
    }
    engine::SceneObject* player = nullptr;
    glm::ivec2 screen{1920, 1080};
};

// The two sizes the pictures are taken at (a 16:9 monitor, a 20:9 phone held flat), a wide
// phone at its own pixels, an old 4:3 tablet and a phone held upright.
constexpr glm::ivec2 kScreens[] = {
    {1280, 720}, {1600, 720}, {2400, 1080}, {1024, 768}, {720, 1600}};

// The popup is raised by calling Show directly, without a creature dying, which leaves the label
// and the counter as the only things under test. The start position is noted before any frame
// runs, so the rise can be measured against it.
TEST_F(FeedbackOnTheMapTest, AKillRaisesAPlusTwentyWhereItHappenedAndTheCoinsSwell) {
    auto& popups = The<game::KillPopups>();
    // A creature where the camera sees it: just in front of the car.
    const engine::Vector3 where =
        player->transform.Position() + player->transform.Rotation() * engine::Vector3(0, 0, 4.0f);
    popups.Show(where, 20);
    ASSERT_EQ(popups.Showing(), 1u);
    // With exactly one popup showing, it must be in the first slot, which the next check confirms
    // by its being active.
    engine::Text& label = *popups.popups[0].Get();
    EXPECT_TRUE(label.GetObject().ActiveInHierarchy());
    EXPECT_EQ(label.GetText(), "+20");
    const Vector2 start = label.GetObject().GetComponent<engine::RectTransform>()->anchoredPosition;
    auto* coins = popups.coinLabel.Get();
    ASSERT_NE(coins, nullptr);
    // Three frames are enough for all three effects to have begun and too few for them to be over:
    // the counter is swollen, the label has risen and its fade has started.
    Frames(3);
    EXPECT_GT(coins->GetTransform().LocalScale().x, 1.0f);
    EXPECT_GT(label.GetObject().GetComponent<engine::RectTransform>()->anchoredPosition.y, start.y);
    EXPECT_LT(label.color.a, 1.0f);

    World().GetTime().SetTimeScale(0.0f);  // unscaled: it rises and goes behind a dialog too
    // Sixty frames outlast both the label's life and the swell. The counter must come back to a
    // scale of exactly 1, or repeated kills would leave it larger each time.
    Frames(60);
    EXPECT_EQ(popups.Showing(), 0u);
    EXPECT_FALSE(label.GetObject().ActiveInHierarchy());
    EXPECT_FLOAT_EQ(coins->GetTransform().LocalScale().x, 1.0f);
}

// The order of the frames matters: the flash is checked at rest first, then one frame after the
// blow while it is still near full strength, then 30 frames later when both it and the shake must
// be down to exactly zero.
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
    // One blow of 5 takes the bar from 1 to 0.95, so the full health is 100. A second loss of
    // health during these frames would show here as a lower share.
    EXPECT_FLOAT_EQ(The<game::HealthBar>().share, 0.95f);
}

}  // namespace

namespace {

// An area in the way pulls the mark back along its ray towards the centre until it is clear,
// instead of sliding it sideways. The ray to (-960, -540) would end at (106.67, 60), inside the
// corner; it crosses the corner's right side x = 300 at 660 px left of the centre, 371.25 px below
// it, hence (300, 168.75).
TEST(OffscreenMarkerPlace, KeepsOutOfTheAreasOnItsLineFromTheCentre) {
    const Vector2 size{1920.0f, 1080.0f};
    // A corner button and a wide strip along the bottom; a box round the centre is ignored.
    const engine::UiRect corner{{0.0f, 0.0f}, {300.0f, 300.0f}};
    const engine::UiRect strip{{700.0f, 0.0f}, {1300.0f, 200.0f}};
    // This box contains the centre (960, 540), where every ray starts. Treated like the others it
    // would block all directions and leave no place on the line, so it must have no effect on the
    // marks.
    const engine::UiRect middle{{900.0f, 500.0f}, {1000.0f, 600.0f}};
    const engine::UiRect areas[] = {corner, strip, middle};
    struct Case {
        const char* name;
        Vector2 point;
        bool inFront;
        Vector2 mark;
    };
    // The last case shows that only an area really on the ray matters: at the bottom margin the
    // ray passes x = 504.935, right of the corner's 300 and left of the strip's 700, so the mark
    // stays on the edge.
    const Case cases[] = {
        {"down and left, into the corner: where the line meets its top right",
         {-960.0f, -540.0f},
         true,
         {300.0f, 168.75f}},
        {"far to the right: nothing in the way, on the edge",
         {5000.0f, 540.0f},
         true,
         {1860.0f, 540.0f}},
        {"straight behind: over the strip", {960.0f, 540.0f}, false, {960.0f, 200.0f}},
        {"below and left, between the corner and the strip: on the edge",
         {-500.0f, -1000.0f},
         true,
         {504.935f, 60.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Vector2 mark =
            game::OffscreenMarkers::EdgePoint(c.point, c.inFront, size, 60.0f, areas);
        EXPECT_NEAR(mark.x, c.mark.x, 0.01f);
        EXPECT_NEAR(mark.y, c.mark.y, 0.01f);
        // On the same line from the centre as the mark without the areas: it still points
        // the way the creature is.
        const Vector2 free = game::OffscreenMarkers::EdgePoint(c.point, c.inFront, size, 60.0f);
        const Vector2 a = mark - size * 0.5f;
        const Vector2 b = free - size * 0.5f;
        // The cross product is zero when both marks lie on one line through the centre. In the
        // corner case both products are 316800, a size at which float rounding alone costs a few
        // hundredths, so the tolerance is 1 rather than the 0.01 used for pixels.
        EXPECT_NEAR(a.x * b.y - a.y * b.x, 0.0f, 1.0f);
        // The cross product is also zero for a mark on the opposite side of the centre; the dot
        // product rules that out.
        EXPECT_GE(a.x * b.x + a.y * b.y, 0.0f);
    }
}

// The label's middle stands off the body by reach, gap and its own half width: 960 + 100 + 16 + 80
// = 1156. If the label would then cross the screen's edge, the other side is tried; if neither has
// room, it goes above the body, centred on it.
TEST(KillPopupPlace, BesideTheBodyTurningAtTheEdgesAndOverItWhenNoSideHasRoom) {
    const Vector2 size{1920.0f, 1080.0f};
    const Vector2 half{80.0f, 36.0f};
    struct Case {
        const char* name;
        Vector2 body;
        float reach;
        float height;
        float side;
        Vector2 place;
        float sideAfter;
    };
    // Over the body the height is body + reach + gap + half height: 100 + 850 + 16 + 36 = 1002. No
    // label goes higher than 1080 - 36 - 16 = 1028, which is why a body at 300 with a reach of 800
    // gives 1028 and not 1152.
    const Case cases[] = {
        {"room on its side", {960.0f, 400.0f}, 100.0f, 450.0f, 1.0f, {1156.0f, 450.0f}, 1.0f},
        {"left, as asked", {960.0f, 400.0f}, 100.0f, 450.0f, -1.0f, {764.0f, 450.0f}, -1.0f},
        {"by the right edge: turns left",
         {1800.0f, 400.0f},
         100.0f,
         400.0f,
         1.0f,
         {1604.0f, 400.0f},
         -1.0f},
        {"by the left edge: turns right",
         {100.0f, 400.0f},
         100.0f,
         400.0f,
         -1.0f,
         {296.0f, 400.0f},
         1.0f},
        {"risen to the top: stays in view",
         {960.0f, 1000.0f},
         100.0f,
         1200.0f,
         1.0f,
         {1156.0f, 1028.0f},
         1.0f},
        {"a body across the screen: over it",
         {960.0f, 300.0f},
         800.0f,
         300.0f,
         1.0f,
         {960.0f, 1028.0f},
         1.0f},
        {"wide, low: over it, where it still fits",
         {960.0f, 100.0f},
         850.0f,
         100.0f,
         -1.0f,
         {960.0f, 1002.0f},
         -1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Beside takes the wanted side by reference and writes back the side it used, so it gets a
        // copy. The side changes only when the label turns at an edge; going over the body leaves
        // it as it was.
        float side = c.side;
        const Vector2 place =
            game::KillPopups::Beside(c.body, c.reach, half, c.height, size, 16.0f, side);
        EXPECT_NEAR(place.x, c.place.x, 0.01f);
        EXPECT_NEAR(place.y, c.place.y, 0.01f);
        EXPECT_EQ(side, c.sideAfter);
    }
}

// The car is ringed with creatures at every screen size and control scheme, since each combination
// lays the buttons out differently, and each visible mark is compared with each visible piece of
// the interface.
TEST_F(FeedbackOnTheMapTest, TheMarksStayOffTheButtonsAndPanelsAtEveryScreenAndScheme) {
    using vehicle::MobileController;
    auto& marks = The<game::OffscreenMarkers>();
    const std::string hud = "Canvas/UiInGame/";
    const char* const pieces[] = {"PauseButton",
                                  "CoinPanel",
                                  "HealthBar",
                                  "LevelNumber",
                                  "KillCount",
                                  "MobileControls/TouchButtons/Left",
                                  "MobileControls/TouchButtons/Right",
                                  "MobileControls/Pedals/Gas",
                                  "MobileControls/Pedals/Brake",
                                  "MobileControls/Handbrake",
                                  "MobileControls/Joystick",
                                  "MobileControls/Wheel",
                                  "MobileControls/Tilt/Meter",
                                  "MobileControls/Tilt/Caption"};
    // There are as many creatures as markers, so one pass can try that many directions at once.
    std::vector<creature_ai::CreatureAI*> creatures;
    for (std::size_t i = 0; i < marks.markers.size(); ++i)
        creatures.push_back(&AddCreature(player->transform.Position() + engine::Vector3(30, 0, 0)));
    const MobileController schemes[] = {MobileController::TouchScreen, MobileController::Gyro,
                                        MobileController::SteeringWheel,
                                        MobileController::Joystick};
    constexpr int kDirections = 72;  // every 5 degrees round the car
    for (const glm::ivec2 size : kScreens) {
        for (const MobileController scheme : schemes) {
            SCOPED_TRACE(testing::Message()
                         << size.x << "x" << size.y << ", scheme " << static_cast<int>(scheme));
            UseScreen(size.x, size.y);
            // The scheme decides which controls are on the screen, and two frames let the
            // interface take up the new size and scheme before anything is measured.
            vehicle::VehicleController::SetMobileController(World(), scheme);
            Frames(2);
            const engine::Vector3 centre = player->transform.Position();
            int shown = 0;
            int onCorners = 0;  // marks among the bottom corners' controls or by pause
            // Each pass takes the next run of directions, one per creature. If the number of
            // creatures doesn't divide 72, the last pass goes past a full turn, which only repeats
            // the first directions.
            for (int first = 0; first < kDirections; first += static_cast<int>(creatures.size())) {
                for (std::size_t i = 0; i < creatures.size(); ++i) {
                    const float turn =
                        6.2831853f * static_cast<float>(first + static_cast<int>(i)) / kDirections;
                    creatures[i]->GetTransform().SetPosition(
                        centre + engine::Vector3(std::cos(turn), 0.0f, std::sin(turn)) * 30.0f);
                }
                // The markers are updated by hand rather than by running a frame, so the marks
                // follow the creatures' new places while the car and the creatures stay where they
                // were put. The layout is computed afterwards because it has to see the moved
                // marks.
                marks.LateUpdate();
                engine::UiLayout layout;
                layout.Compute(World(), size.x, size.y);
                const engine::UiRect whole{{0.0f, 0.0f}, Vector2(size)};
                for (const auto& marker : marks.markers) {
                    const engine::UiRect mark = ScreenRect(layout, marker->GetObject());
                    // An empty rect is a marker not in use, as when its creature is in view.
                    if (mark.Empty()) continue;
                    ++shown;
                    EXPECT_TRUE(Inside(mark, whole)) << "a mark off the screen";
                    const Vector2 c = mark.Center();
                    // At 1280x720 these limits make the bottom corners y < 288 with x < 384 or x >
                    // 896, and the pause corner y > 576 with x > 1024.
                    const bool low = c.y < size.y * 0.4f;
                    const bool side = c.x < size.x * 0.3f || c.x > size.x * 0.7f;
                    if ((low && side) || (c.y > size.y * 0.8f && c.x > size.x * 0.8f)) ++onCorners;
                    for (const char* piece : pieces) {
                        const engine::UiRect button = ScreenRect(layout, *Object(hud + piece));
                        // Only the current scheme's controls are shown; the pieces of the other
                        // schemes have no rect and can't be covered.
                        if (button.Empty()) continue;
                        EXPECT_TRUE(mark.Intersect(button).Empty())
                            << "a mark at (" << c.x << ", " << c.y << ") on " << piece;
                    }
                }
            }
            // Creatures all round: most directions have a mark, and the corners get theirs.
            EXPECT_GT(shown, kDirections / 2);
            // Without these two counts the test would also pass if the marks were simply hidden or
            // kept away from the corners altogether.
            EXPECT_GT(onCorners, 0);
        }
    }
}

// A creature is killed with one blow in front of the car, and on every frame of the popup's life
// its rect is compared with a box round the ragdoll as the camera sees it. The blow's direction
// decides which way the body flies, and so which side the label has to give up.
TEST_F(FeedbackOnTheMapTest, TheKillsPlusTwentyStandsBesideTheFlungBodyAndInView) {
    struct Blow {
        const char* name;
        float across;  // metres right of the car's nose where the creature stands
        Vector2 from;  // where the blow comes from, from the creature: metres right, ahead
    };
    const Blow blows[] = {
        {"head on: the body flies away from the camera", 0.0f, {0.0f, -1.0f}},
        {"from its left: it flies right across the picture", 0.0f, {-1.0f, 0.0f}},
        {"from its right: it flies left", 0.0f, {1.0f, 0.0f}},
        {"from ahead: it flies at the camera", 0.0f, {0.0f, 1.0f}},
        {"by the left edge of the picture", -4.5f, {1.0f, -1.0f}},
        {"by the right edge of the picture", 4.5f, {-1.0f, -1.0f}},
    };
    auto& popups = The<game::KillPopups>();
    // The map's own creatures bite the standing car all along, and twelve kills clear the
    // level: the level must go on.
    auto& health = *player->GetComponentInChildren<creature_ai::PlayerHealth>();
    // The attacker is a bare object: only its transform is passed on, as the place the blow comes
    // from.
    engine::SceneObject& attacker = World().CreateObject("Blow", World().ActiveSceneId());
    constexpr float kPartRadius = 0.15f;  // about a limb's thickness
    for (const glm::ivec2 size : {kScreens[0], kScreens[1]}) {
        UseScreen(size.x, size.y);
        for (const Blow& blow : blows) {
            SCOPED_TRACE(testing::Message() << size.x << "x" << size.y << ", " << blow.name);
            Frames(60);  // the labels of the last kill are down
            health.currentHealth = health.maxHealth;
            // The count is static and carries over from blow to blow. Two sizes with six blows
            // each make twelve kills, just the number that would end the level.
            game::KillTally::death_counter = 0;
            ASSERT_EQ(popups.Showing(), 0u);
            const engine::Transform& car = player->transform;
            const engine::Vector3 right = car.Right();
            const engine::Vector3 ahead = car.Forward();
            const engine::Vector3 at = car.Position() + ahead * 7.0f + right * blow.across;
            creature_ai::CreatureAI& creature = AddCreature(at);
            // The attacker stands a metre or so from the creature on the blow's side. For the
            // head-on blow it is 6 m ahead of the car with the creature at 7 m, so the push is
            // away from the camera.
            attacker.transform.SetPosition(at + right * blow.from.x + ahead * blow.from.y);
            Frames(1);
            // A thousand points kill at once, and the popup must be up within this same call: it
            // is counted before another frame runs.
            creature.Damage(1000, std::nullopt, &attacker.transform, 200);
            ASSERT_EQ(popups.Showing(), 1u);
            engine::Text* label = nullptr;
            // The popups are reused, so the label in use is looked up by its being active and not
            // assumed to be in the first slot.
            for (const auto& popup : popups.popups) {
                if (popup->GetObject().ActiveSelf()) label = popup.Get();
            }
            ASSERT_NE(label, nullptr);
            auto* ragdoll = creature.GetObject().GetComponent<creature_ai::Ragdoll>();
            // The ragdoll's bodies are read on every frame below, so it must have been built by
            // the death itself.
            ASSERT_TRUE(ragdoll && ragdoll->IsBuilt());
            const engine::UiRect whole{{0.0f, 0.0f}, Vector2(size)};
            int frames = 0;
            while (popups.Showing() > 0) {
                // Camera and layout are taken anew on each frame, because the label moves and the
                // picture may too; rects from different frames can't be compared.
                const engine::Camera& camera = *engine::Camera::Main(World());
                engine::UiLayout layout;
                layout.Compute(World(), size.x, size.y);
                const engine::UiRect popup = ScreenRect(layout, label->GetObject());
                ASSERT_FALSE(popup.Empty()) << "frame " << frames;
                EXPECT_TRUE(Inside(popup, whole)) << "frame " << frames << ": off the screen";
                // The body as the camera sees it: every part's middle and its thickness.
                const engine::Vector3 across = camera.GetTransform().Right() * kPartRadius;
                // The box starts inside out, so the first part sets both corners and each later
                // one can only widen it.
                engine::UiRect body{Vector2(1e9f), Vector2(-1e9f)};
                for (std::size_t i = 0; i < ragdoll->BodyCount(); ++i) {
                    const btVector3 o = ragdoll->Body(i).getWorldTransform().getOrigin();
                    const engine::Vector3 part(o.x(), o.y(), o.z());
                    const Vector2 p = Pixel(camera, part);
                    // A step sideways along the camera's right keeps the part's distance, so its
                    // length in pixels is the limb's radius at that depth: larger for a body
                    // flying at the camera, smaller for one flying away.
                    const float r = glm::length(Pixel(camera, part + across) - p);
                    body.min = glm::min(body.min, p - Vector2(r));
                    body.max = glm::max(body.max, p + Vector2(r));
                }
                // The box is stricter than the body's outline: a label in the gap between two
                // limbs fails as well.
                EXPECT_TRUE(popup.Intersect(body).Empty())
                    << "frame " << frames << ": the popup (" << popup.min.x << ", " << popup.min.y
                    << ")-(" << popup.max.x << ", " << popup.max.y << ") covers the body ("
                    << body.min.x << ", " << body.min.y << ")-(" << body.max.x << ", " << body.max.y
                    << ")";
                Frames(1);
                // A popup that never went away would keep this loop running for good; the limit
                // ends the test instead.
                ASSERT_LT(++frames, 120);
            }
            // The checks in the loop mean nothing if it hardly ran, so the popup must have lasted
            // more than 30 frames.
            EXPECT_GT(frames, 30);
        }
    }
}

}  // namespace

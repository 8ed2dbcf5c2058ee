// The two carousels' row: the layout from the stored index, the ends and the lock that refuse a
// slide, the slide's timing and its z moves, saving; then what only the turning one does (the
// turn, its camera height) and what only the flat one does (its own key, no turn). The row's
// behaviour runs for both carousels, so the flat one's positions are shown equal to the turning
// one's case by case.

#include <cmath>

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "game/characters/character_selection_controller.h"
#include "game/characters/character_selection_controller_2d.h"
#include "game/characters/characters_fixture.h"

namespace game_test {
namespace {

using engine::Key;

// The heading of an object's forward axis about the world's up, in degrees.
float Yaw(const engine::Ref<engine::SceneObject>& object) {
    const engine::Vector3 f = object->transform.Forward();
    return std::atan2(f.x, f.z) * 180.0f / 3.14159265358979f;
}

template <class Carousel>
class CarouselTest : public CharactersTest {
protected:
    // A carousel of `count` cars with the default settings; its Start runs in the first frame.
    Carousel& MakeCarousel(int count) {
        cars = MakeCars(count);
        Carousel& carousel = MakeObject("Carousel").AddComponent<Carousel>();
        carousel.m_Characters = cars;
        return carousel;
    }
    static constexpr const char* kOwnKey =
        std::is_same_v<Carousel, game::CharacterSelectionController> ? "SelectedIndex"
                                                                     : "SelectedIndex2D";
    static constexpr const char* kOtherKey =
        std::is_same_v<Carousel, game::CharacterSelectionController> ? "SelectedIndex2D"
                                                                     : "SelectedIndex";
    std::vector<engine::Ref<engine::SceneObject>> cars;
};

using Carousels =
    ::testing::Types<game::CharacterSelectionController, game::CharacterSelectionController2D>;
class CarouselNames {
public:
    template <class T>
    static std::string GetName(int) {
        return std::is_same_v<T, game::CharacterSelectionController> ? "Turning" : "Flat";
    }
};
TYPED_TEST_SUITE(CarouselTest, Carousels, CarouselNames);

TYPED_TEST(CarouselTest, AnEmptyStoreCentresTheFirstCarAndLinesTheOthersUpToItsRight) {
    auto& carousel = this->MakeCarousel(3);
    this->Step(1.0 / 60.0);
    EXPECT_AT(this->cars[0], 0.0f, 0.0f, -4.0f);
    EXPECT_AT(this->cars[1], 4.0f, 0.0f, 0.0f);
    EXPECT_AT(this->cars[2], 8.0f, 0.0f, 0.0f);
    EXPECT_EQ(carousel.GetSelectedObjectIndex(), 0);
    EXPECT_EQ(carousel.GetSelectedObject(), this->cars[0].Get());
}

TYPED_TEST(CarouselTest, AStoredIndexCentresThatCar) {
    struct Case {
        int stored;
        float x0;
    };
    // Index 3 of three is the "equals the count" form of the start: every car is off the centre.
    for (const Case c : {Case{1, -4.0f}, Case{2, -8.0f}, Case{3, -12.0f}}) {
        SCOPED_TRACE(c.stored);
        this->Prefs().SetInt(this->kOwnKey, c.stored);
        auto& carousel = this->MakeCarousel(3);
        this->Step(1.0 / 60.0);
        for (int i = 0; i < 3; ++i) {
            const float x = c.x0 + 4.0f * static_cast<float>(i);
            EXPECT_AT(this->cars[i], x, 0.0f, x == 0.0f ? -4.0f : 0.0f);
        }
        EXPECT_EQ(carousel.GetSelectedObjectIndex(), c.stored < 3 ? c.stored : -1);
        carousel.GetObject().SetActive(false);
    }
}

TYPED_TEST(CarouselTest, TheEndsRefuseToSlideFurther) {
    struct Case {
        int stored;
        Key key;
    };
    for (const Case c : {Case{0, Key::LeftArrow}, Case{2, Key::RightArrow}}) {
        SCOPED_TRACE(c.stored);
        this->Prefs().SetInt(this->kOwnKey, c.stored);
        auto& carousel = this->MakeCarousel(3);
        this->Step(1.0 / 60.0);
        const engine::Vector3 before = this->At(this->cars[1]);
        this->Tap(c.key);
        c.key == Key::LeftArrow ? carousel.ScrollLeft() : carousel.ScrollRight();
        this->Step(0.5);
        EXPECT_EQ(this->At(this->cars[1]), before);
        EXPECT_EQ(carousel.GetSelectedObjectIndex(), c.stored);
        carousel.GetObject().SetActive(false);
    }
}

TYPED_TEST(CarouselTest, ASlideTakesTheSpeedsSecondsAndFreesTheLockOneFrameAfterLanding) {
    auto& carousel = this->MakeCarousel(3);
    constexpr double kFrame = 1.0 / 32.0;
    this->Step(kFrame);
    // With 2 s a slide and 1/32 s frames t grows by 1/64 a step; the press's own frame takes the
    // first step, and the 64th lands.
    this->Tap(Key::RightArrow, kFrame);
    EXPECT_FLOAT_EQ(this->At(this->cars[0]).x, -4.0f / 64.0f);
    EXPECT_FLOAT_EQ(this->At(this->cars[0]).z, -4.0f + 4.0f / 64.0f);  // back towards z = 0
    EXPECT_FLOAT_EQ(this->At(this->cars[1]).z, -4.0f / 64.0f);         // forward to m_ZoomZ
    EXPECT_EQ(carousel.GetSelectedObjectIndex(), 1) << "the arriving car is centred at once";
    for (int step = 2; step < 64; ++step)
        this->Step(kFrame);
    EXPECT_LT(this->At(this->cars[1]).x, 0.0f + 4.0f / 64.0f + 1e-6f);
    EXPECT_GT(this->At(this->cars[1]).x, 0.0f);
    this->Step(kFrame);  // the 64th step
    EXPECT_AT(this->cars[0], -4.0f, 0.0f, 0.0f);
    EXPECT_AT(this->cars[1], 0.0f, 0.0f, -4.0f);
    EXPECT_AT(this->cars[2], 4.0f, 0.0f, 0.0f);
    carousel.ScrollRight();  // still locked: the slides clear the lock in their next step
    this->Step(kFrame);
    EXPECT_AT(this->cars[1], 0.0f, 0.0f, -4.0f);
    carousel.ScrollRight();
    EXPECT_EQ(carousel.GetSelectedObject(), this->cars[2].Get());
    EXPECT_FLOAT_EQ(this->At(this->cars[2]).x, 4.0f - 4.0f / 64.0f);
}

TYPED_TEST(CarouselTest, PressesDuringASlideAreIgnored) {
    auto& carousel = this->MakeCarousel(3);
    this->Step(1.0 / 60.0);
    this->Tap(Key::RightArrow);
    this->Step(0.5);
    this->Tap(Key::RightArrow);
    carousel.ScrollRight();
    carousel.ScrollLeft();
    this->Step(2.0);
    this->Step(1.0 / 60.0);
    EXPECT_AT(this->cars[1], 0.0f, 0.0f, -4.0f);
    EXPECT_EQ(carousel.GetSelectedObjectIndex(), 1);
    // Once the slide is over the next press goes through.
    this->Tap(Key::LeftArrow);
    this->Step(2.0);
    EXPECT_AT(this->cars[0], 0.0f, 0.0f, -4.0f);
    EXPECT_EQ(carousel.GetSelectedObjectIndex(), 0);
}

TYPED_TEST(CarouselTest, ALeftPressThatStartsASlideHoldsBackARightPressOfTheSameFrame) {
    this->Prefs().SetInt(this->kOwnKey, 1);
    auto& carousel = this->MakeCarousel(3);
    this->Step(1.0 / 60.0);
    this->engine->Scripted().KeyDown(Key::LeftArrow);
    this->engine->Scripted().KeyDown(Key::RightArrow);
    this->Step(1.0 / 60.0);
    this->Step(3.0);
    EXPECT_EQ(carousel.GetSelectedObjectIndex(), 0);
    EXPECT_AT(this->cars[0], 0.0f, 0.0f, -4.0f);
}

TYPED_TEST(CarouselTest, SavingDuringASlideStoresTheArrivingCarUnderItsOwnKeyOnly) {
    auto& carousel = this->MakeCarousel(3);
    this->Step(1.0 / 60.0);
    EXPECT_FALSE(this->Prefs().HasKey(this->kOwnKey)) << "scrolling alone stores nothing";
    this->Tap(Key::RightArrow);
    this->Step(1.0 / 60.0);
    carousel.SaveSelection();
    EXPECT_EQ(this->Prefs().GetInt(this->kOwnKey, -7), 1);
    EXPECT_FALSE(this->Prefs().HasKey(this->kOtherKey));
    // The next layout starts from the saved index, not from where the row was scrolled to.
    this->Step(3.0);
    this->Step(1.0 / 60.0);
    this->Tap(Key::RightArrow);
    this->Step(3.0);
    carousel.PlaceCharacters();
    EXPECT_AT(this->cars[1], 0.0f, 0.0f, -4.0f);
    EXPECT_AT(this->cars[2], 4.0f, 0.0f, 0.0f);
}

TYPED_TEST(CarouselTest, HidingTheCarouselMidSlideLetsItSlideAgainOnceShown) {
    auto& carousel = this->MakeCarousel(3);
    this->Step(1.0 / 60.0);
    this->Tap(Key::RightArrow);
    carousel.GetObject().SetActive(false);
    carousel.GetObject().SetActive(true);
    carousel.PlaceCharacters();
    this->Step(1.0 / 60.0);
    carousel.ScrollRight();
    this->Step(3.0);
    EXPECT_AT(this->cars[1], 0.0f, 0.0f, -4.0f);
}

TYPED_TEST(CarouselTest, AnEmptyRowIsLoggedOnceAndIgnoresEveryRequest) {
    auto& carousel = this->MakeCarousel(0);
    this->Step(1.0 / 60.0);
    EXPECT_TRUE(engine::Log::Contains("m_Characters is empty"));
    this->Tap(Key::LeftArrow);
    carousel.ScrollLeft();
    carousel.ScrollRight();
    carousel.SaveSelection();
    this->Step(1.0);
    EXPECT_EQ(carousel.GetSelectedObjectIndex(), -1);
    EXPECT_EQ(carousel.GetObjectAtIndex(0), nullptr);
    EXPECT_EQ(carousel.GetSelectedObject(), nullptr);
}

TYPED_TEST(CarouselTest, ACarThatIsGoneIsSkippedAndTheOthersStillSlide) {
    auto& carousel = this->MakeCarousel(3);
    this->Step(1.0 / 60.0);
    this->World().Destroy(*this->cars[2]);
    this->Step(1.0 / 60.0);
    carousel.ScrollRight();
    this->Step(3.0);
    EXPECT_AT(this->cars[1], 0.0f, 0.0f, -4.0f);
    this->Step(1.0 / 60.0);  // the gone car's slide frees the lock with the others
    carousel.ScrollLeft();
    this->Step(3.0);
    EXPECT_AT(this->cars[0], 0.0f, 0.0f, -4.0f);
}

// ----- What only one of them does
// -----------------------------------------------------------------

class TurningCarouselTest : public CarouselTest<game::CharacterSelectionController> {};

TEST_F(TurningCarouselTest, TheCameraTakesItsHeightAndDistanceAndTheCentredCarTurns) {
    auto& carousel = MakeCarousel(3);
    engine::SceneObject& camera = MakeObject("Camera");
    carousel.m_CharacterViewCamera = &camera;
    carousel.m_CameraDistance = -12.0f;
    carousel.yPos = 2.5f;
    Step(1.0 / 60.0);
    EXPECT_AT(engine::Ref<engine::SceneObject>(&camera), 0.0f, 2.5f, -12.0f);
    const float before = Yaw(cars[0]);
    for (int i = 0; i < 30; ++i)
        Step(1.0 / 60.0);
    EXPECT_NEAR(Yaw(cars[0]) - before, 25.0f, 1e-3f);
    // A car keeps the turn it has when it leaves the centre; the newcomer turns.
    Tap(Key::RightArrow);
    Step(0.5);
    const float kept = Yaw(cars[0]);
    const float arriving = Yaw(cars[1]);
    Step(1.0);
    EXPECT_NEAR(Yaw(cars[0]), kept, 1e-4f);
    EXPECT_NEAR(Yaw(cars[1]) - arriving, 50.0f, 1e-3f);
}

class FlatCarouselTest : public CarouselTest<game::CharacterSelectionController2D> {};

TEST_F(FlatCarouselTest, TheCameraStaysAtHeightZeroAndNothingTurns) {
    auto& carousel = MakeCarousel(2);
    engine::SceneObject& camera = MakeObject("Camera");
    camera.transform.SetPosition({5.0f, 5.0f, 5.0f});
    carousel.m_CharacterViewCamera = &camera;
    carousel.m_CameraDistance = -9.0f;
    Step(1.0 / 60.0);
    EXPECT_AT(engine::Ref<engine::SceneObject>(&camera), 0.0f, 0.0f, -9.0f);
    Step(1.0);
    EXPECT_FLOAT_EQ(Yaw(cars[0]), 0.0f);
}

}  // namespace
}  // namespace game_test

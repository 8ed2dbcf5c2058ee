// The strip of pictures: the nearest picture (ties to the higher index), the glide and the sizes
// once no drag holds the strip, the glide's factor at long frames, choosing a picture, and
// strips with no pictures or with a picture gone.

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/characters/character_selector_2d_crossy.h"
#include "game/characters/characters_fixture.h"
#include "game/characters/selectable_character.h"

namespace game_test {
namespace {

using game::CharacterSelector_2D_Crossy;

constexpr float kPictureSpacing = 300.0f;

class StripTest : public CharactersTest {
protected:
    // A panel holding `count` pictures 300 units apart (picture i at anchored x = 300 i) and a
    // centre marker at x = 0; the strip starts in the next frame.
    CharacterSelector_2D_Crossy& MakeStrip(int count) {
        engine::SceneObject& root = MakeObject("Strip");
        root.AddComponent<engine::RectTransform>().sizeDelta = {1920.0f, 400.0f};
        engine::SceneObject& panelObject = MakeObject("Panel", &root);
        panel = &panelObject.AddComponent<engine::RectTransform>();
        engine::SceneObject& marker = MakeObject("Centre", &root);
        CharacterSelector_2D_Crossy& s = root.AddComponent<CharacterSelector_2D_Crossy>();
        s.m_ScrollPanel = panel;
        s.m_Center = &marker.AddComponent<engine::RectTransform>();
        engine::SceneObject& label = MakeObject("Name", &root);
        name = &label.AddComponent<engine::Text>();
        s.m_CharacterNameText = name;
        for (int i = 0; i < count; ++i) {
            engine::SceneObject& picture = MakeObject("Picture " + std::to_string(i), &panelObject);
            picture.AddComponent<engine::RectTransform>().SetAnchoredPosition(
                {kPictureSpacing * static_cast<float>(i), 0.0f});
            picture.AddComponent<engine::Image>();
            picture.AddComponent<game::SelectableCharacter>().m_CharacterName =
                "CAR" + std::to_string(i);
            s.m_Characters.emplace_back(&picture);
        }
        strip = &s;
        return s;
    }
    void PanelTo(float x) { panel->SetAnchoredPosition({x, 25.0f}); }
    float PanelX() const { return panel->AnchoredPosition().x; }
    engine::Vector3 ScaleOf(int i) const { return strip->m_Characters[i]->transform.LocalScale(); }

    engine::RectTransform* panel = nullptr;
    engine::Text* name = nullptr;
    CharacterSelector_2D_Crossy* strip = nullptr;
};

TEST_F(StripTest, TwoPicturesEquallyNearGoToTheHigherIndex) {
    MakeStrip(3);
    PanelTo(-1.5f * kPictureSpacing);  // pictures 1 and 2 are each 150 from the centre
    strip->StartDrag();
    Step(1.0 / 60.0);
    EXPECT_EQ(strip->GetCurrentCharacter(), 2);
    PanelTo(-0.5f * kPictureSpacing + 1.0f);  // picture 0 a unit nearer than picture 1
    Step(1.0 / 60.0);
    EXPECT_EQ(strip->GetCurrentCharacter(), 0);
}

TEST_F(StripTest, ADragHoldsTheSizesAndTheNameAndTheStripGlidesOnceItEnds) {
    MakeStrip(3);
    Step(1.0 / 60.0);
    EXPECT_EQ(name->GetText(), "CAR0");
    EXPECT_EQ(ScaleOf(0), engine::Vector3(2.0f, 2.0f, 1.0f));
    strip->StartDrag();
    PanelTo(-400.0f);  // picture 1 is 100 from the centre, the nearest
    Step(1.0 / 60.0);
    EXPECT_EQ(strip->GetCurrentCharacter(), 1) << "the nearest is found during drags too";
    EXPECT_FLOAT_EQ(PanelX(), -400.0f);
    EXPECT_EQ(name->GetText(), "CAR0");
    EXPECT_EQ(ScaleOf(0), engine::Vector3(2.0f, 2.0f, 1.0f));
    EXPECT_EQ(ScaleOf(1), engine::Vector3(1.0f, 1.0f, 1.0f));
    strip->EndDrag();
    Step(1.0 / 60.0);
    // A twelfth of the way from -400 to -300, the y untouched.
    EXPECT_FLOAT_EQ(PanelX(), -400.0f + 100.0f / 12.0f);
    EXPECT_FLOAT_EQ(panel->AnchoredPosition().y, 25.0f);
    EXPECT_EQ(name->GetText(), "CAR1");
    EXPECT_EQ(ScaleOf(0), engine::Vector3(1.0f, 1.0f, 1.0f));
    EXPECT_EQ(ScaleOf(1), engine::Vector3(2.0f, 2.0f, 1.0f));
    for (int i = 0; i < 600; ++i)
        Step(1.0 / 60.0);
    EXPECT_NEAR(PanelX(), -300.0f, 1e-3f);
}

TEST_F(StripTest, ALongFrameJumpsStraightToThePicture) {
    struct Case {
        double frame;
        float x;
    };
    for (const Case c : {Case{0.2, -300.0f}, Case{0.5, -300.0f}, Case{0.1, -350.0f}}) {
        SCOPED_TRACE(c.frame);
        MakeStrip(3);
        Step(1.0 / 60.0);
        PanelTo(-400.0f);
        Step(c.frame);
        EXPECT_FLOAT_EQ(PanelX(), c.x);
        strip->GetObject().SetActive(false);
    }
}

TEST_F(StripTest, ChoosingThePictureUnlocksItAndChangesItsTintAtOnce) {
    Prefs().SetInt("CAR1_unlock", 0);
    MakeStrip(3);
    PanelTo(-kPictureSpacing);
    Step(1.0 / 60.0);
    const auto* image = strip->m_Characters[1]->GetComponent<engine::Image>();
    EXPECT_EQ(image->color, (engine::Color{0, 0, 0, 1}));
    strip->SelectCurrentCharacter();
    EXPECT_EQ(Prefs().GetInt("CAR1_unlock"), 1);
    EXPECT_EQ(image->color, (engine::Color{1, 1, 1, 1}));
    EXPECT_EQ(name->GetText(), "CAR1");
    EXPECT_FALSE(Prefs().HasKey("CAR0_unlock")) << "only the centred picture";
}

TEST_F(StripTest, PicturesThatAreGoneArePassedOverAndAnEmptyStripDoesNothing) {
    MakeStrip(2);
    Step(1.0 / 60.0);
    PanelTo(-280.0f);
    World().DestroyImmediate(*strip->m_Characters[1]);
    Step(1.0 / 60.0);
    EXPECT_EQ(strip->GetCurrentCharacter(), 0) << "the nearest picture left";
    EXPECT_FLOAT_EQ(PanelX(), -280.0f + 280.0f / 12.0f);
    // With every picture gone the strip holds still.
    World().DestroyImmediate(*strip->m_Characters[0]);
    const float held = PanelX();
    Step(1.0 / 60.0);
    EXPECT_FLOAT_EQ(PanelX(), held);
    strip->SelectCurrentCharacter();  // its lock went with it: nothing to unlock
    EXPECT_FALSE(Prefs().HasKey("CAR0_unlock"));

    MakeStrip(0);
    Step(1.0 / 60.0);
    strip->SelectCurrentCharacter();
    Step(1.0 / 60.0);
    EXPECT_TRUE(engine::Log::Contains("m_Characters is empty"));
    EXPECT_EQ(strip->GetCurrentCharacter(), 0);
}

}  // namespace
}  // namespace game_test

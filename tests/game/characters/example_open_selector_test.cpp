// The selector toggle: its first state (closed, dressed from "SelectedIndex"), the captions and
// the select button, the preview's turn while closed, the re-layout on opening, copying the
// centred car onto the preview, and a stored index the carousel does not have.

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/text.h"
#include "game/characters/character_selection_controller.h"
#include "game/characters/characters_fixture.h"
#include "game/characters/example_open_selector.h"

namespace game_test {
namespace {

using game::ExampleOpenSelector;

const engine::Color kColours[] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
const char* const kMeshes[] = {"cube", "sphere", "capsule"};

class SelectorTest : public CharactersTest {
protected:
    // Three cars, each a root with a body below it (its renderer), under the carousel's root,
    // a preview and the toggle; all start in the next frame.
    ExampleOpenSelector& MakeSelector() {
        engine::SceneObject& root = MakeObject("CarouselRoot");
        engine::SceneObject& row = MakeObject("Carousel", &root);
        carousel = &row.AddComponent<game::CharacterSelectionController>();
        for (int i = 0; i < 3; ++i) {
            engine::SceneObject& car = MakeObject("Car " + std::to_string(i), &row);
            auto& body = MakeObject("Body", &car).AddComponent<engine::MeshRenderer>();
            body.mesh = kMeshes[i];
            body.color = kColours[i];
            carousel->m_Characters.emplace_back(&car);
        }
        engine::SceneObject& previewObject = MakeObject("Preview");
        preview = &previewObject.AddComponent<engine::MeshRenderer>();
        engine::SceneObject& captionObject = MakeObject("Caption");
        caption = &captionObject.AddComponent<engine::Text>();
        select = &MakeObject("Select");
        ExampleOpenSelector& s = MakeObject("Toggle").AddComponent<ExampleOpenSelector>();
        s.m_CharacterSelector = &root;
        s.m_SelectedCharacter = &previewObject;
        s.m_SelectionController = carousel;
        s.m_ToggleText = caption;
        s.m_SelectButton = select;
        selector = &s;
        return s;
    }
    void ExpectPreviewLooksLike(int car) {
        EXPECT_EQ(preview->mesh, kMeshes[car]);
        EXPECT_EQ(preview->color, kColours[car]);
    }
    bool CarouselShown() const { return selector->m_CharacterSelector->ActiveSelf(); }

    game::CharacterSelectionController* carousel = nullptr;
    engine::MeshRenderer* preview = nullptr;
    engine::Text* caption = nullptr;
    engine::SceneObject* select = nullptr;
    ExampleOpenSelector* selector = nullptr;
};

TEST_F(SelectorTest, ItStartsClosedShowingTheStoredCarAndTurningIt) {
    Prefs().SetInt("SelectedIndex", 2);
    MakeSelector();
    Step(1.0 / 60.0);
    EXPECT_FALSE(selector->IsOpen());
    EXPECT_FALSE(CarouselShown());
    EXPECT_FALSE(select->ActiveSelf());
    EXPECT_EQ(caption->GetText(), "Open");
    ExpectPreviewLooksLike(2);
    const engine::Vector3 before = preview->GetTransform().Forward();
    Step(1.0);
    const engine::Vector3 after = preview->GetTransform().Forward();
    EXPECT_NEAR(glm::degrees(std::acos(glm::dot(before, after))), 50.0f, 0.05f);
    EXPECT_NEAR(after.y, 0.0f, 1e-5f) << "about its own up axis";
}

TEST_F(SelectorTest, OpeningShowsTheCarouselLaidOutFromItsSavedIndexAndThePreviewStandsStill) {
    MakeSelector();
    Step(1.0 / 60.0);
    selector->ToggleView();
    EXPECT_TRUE(CarouselShown());
    EXPECT_TRUE(select->ActiveSelf());
    EXPECT_EQ(caption->GetText(), "Close");
    Step(1.0 / 60.0);  // the carousel's own first frame
    carousel->ScrollRight();
    Step(3.0);
    Step(1.0 / 60.0);
    ASSERT_EQ(carousel->GetSelectedObjectIndex(), 1);
    const engine::Quaternion still = preview->GetTransform().Rotation();
    Step(1.0);
    EXPECT_EQ(preview->GetTransform().Rotation(), still);
    // Closed and opened again: the row comes back from the saved index, not from where it was.
    selector->ToggleView();
    EXPECT_EQ(caption->GetText(), "Open");
    selector->ToggleView();
    EXPECT_EQ(caption->GetText(), "Close");
    EXPECT_EQ(carousel->GetSelectedObject(), carousel->GetObjectAtIndex(0));
    EXPECT_FLOAT_EQ(carousel->GetObjectAtIndex(0)->transform.Position().z, -4.0f);
}

TEST_F(SelectorTest, SelectCopiesTheCentredCarOntoThePreview) {
    MakeSelector();
    Step(1.0 / 60.0);
    ExpectPreviewLooksLike(0);
    selector->ToggleView();
    Step(1.0 / 60.0);
    carousel->ScrollRight();
    Step(3.0);
    selector->GetSelectedCharacter();
    ExpectPreviewLooksLike(1);
}

TEST_F(SelectorTest, AStoredIndexTheCarouselLacksIsLoggedAndThePreviewShowsTheFirstCar) {
    for (const std::int32_t stored : {3, -1}) {
        SCOPED_TRACE(stored);
        Prefs().SetInt("SelectedIndex", stored);
        MakeSelector();
        Step(1.0 / 60.0);
        EXPECT_TRUE(engine::Log::Contains("is not a character of the carousel"));
        ExpectPreviewLooksLike(0);
        // The scene goes on: open, choose, close.
        selector->ToggleView();
        Step(1.0 / 60.0);
        selector->GetSelectedCharacter();
        selector->ToggleView();
        Step(1.0 / 60.0);
        engine::Log::ClearMemory();
        selector->GetObject().SetActive(false);
        selector->m_CharacterSelector->SetActive(false);
    }
}

}  // namespace
}  // namespace game_test

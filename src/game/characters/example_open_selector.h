#pragma once
// The open/close switch of a turning carousel (CharacterSelectionController): while the carousel
// is closed a single preview object shows the chosen character and turns slowly (50 degrees a
// second); while it is open the preview stands still, the select button is shown, and
// GetSelectedCharacter copies the carousel's centred character (its mesh and material) onto the
// preview. The toggle's caption says what a press does: "Open" while closed, "Close" while open.
//
//   {"type": "ExampleOpenSelector", "fields": {"m_CharacterSelector": {"ref": "carousel-root"},
//       "m_SelectedCharacter": {"ref": "preview"}, "m_SelectionController": {"ref": "carousel",
//       "component": "CharacterSelectionController"}, "m_ToggleText": {"ref": "caption",
//       "component": "Text"}, "m_SelectButton": {"ref": "select"}}}
//
// Before its first frame it closes the carousel and dresses the preview as the character stored
// under "SelectedIndex" (the turning carousel's key). Opening lays the row out again from the
// carousel's remembered index. A stored index the carousel does not have is logged and the
// preview shows the first character.

#include <cstdint>
#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/text.h"
#include "game/characters/character_selection_controller.h"

namespace engine {
class SceneObject;
}

namespace game {

class ExampleOpenSelector : public engine::Component {
public:
    // ----- Editor fields -----
    engine::Ref<engine::SceneObject> m_CharacterSelector;  // the carousel and its controls
    engine::Ref<engine::SceneObject> m_SelectedCharacter;  // the preview, with a MeshRenderer
    engine::Ref<CharacterSelectionController> m_SelectionController;
    engine::Ref<engine::Text> m_ToggleText;
    engine::Ref<engine::SceneObject> m_SelectButton;  // shown only while the carousel is open

    // ----- Button targets -----
    void ToggleView();
    void GetSelectedCharacter();

    bool IsOpen() const { return showSelector; }

    void Start() override;
    void Update() override;

    static constexpr float kPreviewTurnSpeed = 50.0f;  // degrees a second

private:
    // Gives the preview the mesh and material of `character` (its first MeshRenderer).
    void DressPreview(const engine::SceneObject* character);

    bool showSelector = true;
    std::int32_t savedIndex = 0;
    std::string savedIndexPrefs = "SelectedIndex";
};

}  // namespace game

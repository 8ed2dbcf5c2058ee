/*
 * Switches between an open carousel and a closed one with a turning preview, using one flag that
 * the toggle flips and the per-frame update reads. Start runs the toggle first, then dresses the
 * preview from the stored index; later the select target dresses it from whichever character is
 * centred. Both routes end in the same copy step, which leaves the preview alone when either side
 * is missing. The carousel's own controller does the layout and the index lookups.
 */
#include "game/characters/example_open_selector.h"

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/core/scene_object.h"
#include "engine/core/services.h"
#include "engine/core/world.h"
#include "engine/prefs/pref_store.h"
#include "engine/render/mesh_renderer.h"

namespace game {

void ExampleOpenSelector::Start() {
    // The flag begins true, so this first toggle closes the carousel rather than opening it.
    ToggleView();
    savedIndex = Service<engine::PrefStore>().GetInt(savedIndexPrefs, 0);
    const CharacterSelectionController* carousel = m_SelectionController.Get();
    if (!carousel) {
        engine::Log::Warning(fmt::format(
            "ExampleOpenSelector on \"{}\": no m_SelectionController; the preview stays as it is",
            GetObject().Path()));
        return;
    }
    const engine::SceneObject* character = carousel->GetObjectAtIndex(savedIndex);
    if (!character) {
        engine::Log::Warning(fmt::format(
            "ExampleOpenSelector on \"{}\": stored {} {} is not a character of the carousel ({} "
            "characters); the preview shows the first",
            GetObject().Path(), savedIndexPrefs, savedIndex, carousel->m_Characters.size()));
        // Should this lookup also give null, DressPreview returns without touching the preview.
        character = carousel->GetObjectAtIndex(0);
    }
    DressPreview(character);
}

void ExampleOpenSelector::Update() {
    if (showSelector) return;
    if (engine::SceneObject* preview = m_SelectedCharacter.Get()) {
        // Scaling by frame time keeps the speed independent of frame rate: a 0.02 s frame turns it
        // 50 × 0.02 = 1 degree.
        preview->transform.Rotate(
            engine::Vector3(0.0f, kPreviewTurnSpeed * GetWorld().GetTime().DeltaTime(), 0.0f),
            engine::Space::Self);
    }
}

void ExampleOpenSelector::ToggleView() {
    if (showSelector) {
        showSelector = false;
        engine::SetActive(m_CharacterSelector, false);
        if (engine::Text* caption = m_ToggleText.Get()) caption->SetText("Open");
        engine::SetActive(m_SelectButton, false);
    } else {
        showSelector = true;
        engine::SetActive(m_CharacterSelector, true);
        if (engine::Text* caption = m_ToggleText.Get()) caption->SetText("Close");
        engine::SetActive(m_SelectButton, true);
        if (CharacterSelectionController* carousel = m_SelectionController.Get()) {
            // Runs after the carousel root has been activated, on each opening but not on closing.
            carousel->PlaceCharacters();
        }
    }
}

void ExampleOpenSelector::GetSelectedCharacter() {
    if (!m_SelectedCharacter) return;
    const CharacterSelectionController* carousel = m_SelectionController.Get();
    // With no character centred the preview keeps what it shows.
    if (const engine::SceneObject* centred = carousel ? carousel->GetSelectedObject() : nullptr) {
        DressPreview(centred);
    }
}

void ExampleOpenSelector::DressPreview(const engine::SceneObject* character) {
    engine::SceneObject* preview = m_SelectedCharacter.Get();
    if (!preview || !character) return;
    auto* look = preview->GetComponent<engine::MeshRenderer>();
    // The search includes inactive objects because Start closes the carousel before dressing the
    // preview, so the character may be inactive by then.
    const auto* from = character->GetComponentInChildren<engine::MeshRenderer>(true);
    if (!look || !from) {
        engine::Log::Warning(fmt::format(
            "ExampleOpenSelector on \"{}\": the preview \"{}\" or the character \"{}\" has no "
            "MeshRenderer; the preview stays as it is",
            GetObject().Path(), preview->Path(), character->Path()));
        return;
    }
    // Both renderers are known to exist here, so mesh and colour change together or not at all.
    look->mesh = from->mesh;
    look->SetMaterialColor(from->MaterialColor());
}

HS_REGISTER_TYPE(ExampleOpenSelector) {
    type.Field("m_CharacterSelector", &ExampleOpenSelector::m_CharacterSelector)
        .Field("m_SelectedCharacter", &ExampleOpenSelector::m_SelectedCharacter)
        .Field("m_SelectionController", &ExampleOpenSelector::m_SelectionController)
        .Field("m_ToggleText", &ExampleOpenSelector::m_ToggleText)
        .Field("m_SelectButton", &ExampleOpenSelector::m_SelectButton)
        .Method("ToggleView", &ExampleOpenSelector::ToggleView)
        .Method("GetSelectedCharacter", &ExampleOpenSelector::GetSelectedCharacter);
}

}  // namespace game

/*
 * Drives a row of characters through the shared CharacterRow steps and adds what is particular to
 * this carousel: the camera's height and the centred character's spin. Start places the camera and
 * lays out the row; each Update then handles scrolling, turns the centred character and refreshes
 * the index. Slides write `selectedObject`, and `currentIndex` is derived from it once a frame.
 */
#include "game/characters/character_selection_controller.h"

#include "engine/core/registry.h"
#include "engine/core/scene_object.h"

namespace game {

using detail::CharacterRow;

void CharacterSelectionController::Start() {
    if (engine::SceneObject* camera = m_CharacterViewCamera.Get()) {
        camera->transform.SetPosition({0.0f, yPos, m_CameraDistance});
    }
    CharacterRow::Begin(*this);
}

void CharacterSelectionController::Update() {
    if (m_Characters.empty()) return;
    CharacterRow::UpdateScrollFlagsAndKeys(*this);
    // Read after the key step: a slide started there has already made the arriving character
    // `selectedObject`, so that one turns from this frame on.
    if (engine::SceneObject* centred = selectedObject.Get()) {
        // At 50 degrees a second, a frame of 0.02 s turns it by 1 degree.
        centred->transform.Rotate(
            engine::Vector3(0.0f, m_RotateSpeed * GetWorld().GetTime().DeltaTime(), 0.0f),
            engine::Space::Self);
    }
    currentIndex = CharacterRow::IndexOf(m_Characters, selectedObject);
}

void CharacterSelectionController::OnDisable() {
    // Hiding the carousel (the selector toggle closes it) stops its slides where they stand;
    // the lock they held goes with them, so the row can slide again once it is shown.
    lockMovement = false;
}

void CharacterSelectionController::ScrollLeft() {
    CharacterRow::ScrollLeft(*this);
}

void CharacterSelectionController::ScrollRight() {
    CharacterRow::ScrollRight(*this);
}

engine::SceneObject* CharacterSelectionController::GetObjectAtIndex(std::int32_t index) const {
    return CharacterRow::At(m_Characters, index);
}

engine::SceneObject* CharacterSelectionController::GetSelectedObject() const {
    return selectedObject.Get();
}

// Stores `currentIndex` as Update last derived it, so during a slide that is the arriving
// character, not the departing one.
void CharacterSelectionController::SaveSelection() {
    CharacterRow::SaveSelection(*this);
}

// With spacing 4, three characters and a saved index of 1, they land at x = -4, 0 and 4 and the
// middle one comes forward. `currentIndex` catches up in the next Update.
void CharacterSelectionController::PlaceCharacters() {
    CharacterRow::PlaceCharacters(*this);
}

// Started by CharacterRow::ScrollRight, which has taken the lock by then. `moveLeft` is zero until
// Begin fills it in.
engine::Routine CharacterSelectionController::StartMoveLeft() {
    return CharacterRow::StartMove(*this, moveLeft);
}

engine::Routine CharacterSelectionController::StartMoveRight() {
    return CharacterRow::StartMove(*this, moveRight);
}

// Slides one character alone; it does not take the lock, but clears `lockMovement` when it ends.
engine::Routine CharacterSelectionController::MoveCharacterLeft(
    engine::Ref<engine::SceneObject> character) {
    return CharacterRow::MoveCharacter(*this, character, moveLeft);
}

engine::Routine CharacterSelectionController::MoveCharacterRight(
    engine::Ref<engine::SceneObject> character) {
    return CharacterRow::MoveCharacter(*this, character, moveRight);
}

HS_REGISTER_TYPE(CharacterSelectionController) {
    type.Field("m_CharacterViewCamera", &CharacterSelectionController::m_CharacterViewCamera)
        .Field("m_CameraDistance", &CharacterSelectionController::m_CameraDistance)
        .Field("yPos", &CharacterSelectionController::yPos)
        .Field("m_Characters", &CharacterSelectionController::m_Characters)
        .Field("m_RotateSpeed", &CharacterSelectionController::m_RotateSpeed)
        .Field("m_MovementSpeed", &CharacterSelectionController::m_MovementSpeed)
        .Field("m_Spacing", &CharacterSelectionController::m_Spacing)
        .Field("m_ZoomZ", &CharacterSelectionController::m_ZoomZ)
        .Method("ScrollLeft", &CharacterSelectionController::ScrollLeft)
        .Method("ScrollRight", &CharacterSelectionController::ScrollRight)
        .Method("SaveSelection", &CharacterSelectionController::SaveSelection)
        .Method("PlaceCharacters", &CharacterSelectionController::PlaceCharacters);
}

}  // namespace game

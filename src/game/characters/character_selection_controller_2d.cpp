/*
 * Runs the same shared row steps as the turning carousel, without the spin and with the camera at
 * height zero. CharacterRow's templates reach this object's private fields by name as a friend, so
 * the fields must keep the names those templates use. Start has to come before any slide, and
 * Update keeps the index in step with the character the slides have centred.
 */
#include "game/characters/character_selection_controller_2d.h"

#include "engine/core/registry.h"
#include "engine/core/scene_object.h"

namespace game {

using detail::CharacterRow;

void CharacterSelectionController2D::Start() {
    if (engine::SceneObject* camera = m_CharacterViewCamera.Get()) {
        camera->transform.SetPosition({0.0f, 0.0f, m_CameraDistance});
    }
    // Begin reads the stored index before laying out the row, and fills in the offsets that the
    // slide routines pass on.
    CharacterRow::Begin(*this);
}

void CharacterSelectionController2D::Update() {
    if (m_Characters.empty()) return;
    CharacterRow::UpdateScrollFlagsAndKeys(*this);
    // Refreshed after the scroll step, which judges the row's ends by the previous index; a slide
    // begun by a key in this frame is already counted here.
    currentIndex = CharacterRow::IndexOf(m_Characters, selectedObject);
}

void CharacterSelectionController2D::OnDisable() {
    // Hiding the carousel stops its slides where they stand; the lock they held goes with them,
    // so the row can slide again once it is shown.
    lockMovement = false;
}

void CharacterSelectionController2D::ScrollLeft() {
    CharacterRow::ScrollLeft(*this);
}

void CharacterSelectionController2D::ScrollRight() {
    CharacterRow::ScrollRight(*this);
}

// Index -1 gives null, so the result of GetSelectedObjectIndex can be passed in unchecked.
engine::SceneObject* CharacterSelectionController2D::GetObjectAtIndex(std::int32_t index) const {
    return CharacterRow::At(m_Characters, index);
}

engine::SceneObject* CharacterSelectionController2D::GetSelectedObject() const {
    return selectedObject.Get();
}

void CharacterSelectionController2D::SaveSelection() {
    CharacterRow::SaveSelection(*this);
}

void CharacterSelectionController2D::PlaceCharacters() {
    CharacterRow::PlaceCharacters(*this);
}

// With the default spacing `moveLeft` is (-4, 0, 0): the character at x = 4 ends at 0 and comes
// forward, while the one at 0 ends at -4 and goes back to z = 0.
engine::Routine CharacterSelectionController2D::StartMoveLeft() {
    return CharacterRow::StartMove(*this, moveLeft);
}

engine::Routine CharacterSelectionController2D::StartMoveRight() {
    return CharacterRow::StartMove(*this, moveRight);
}

engine::Routine CharacterSelectionController2D::MoveCharacterLeft(
    engine::Ref<engine::SceneObject> character) {
    return CharacterRow::MoveCharacter(*this, character, moveLeft);
}

engine::Routine CharacterSelectionController2D::MoveCharacterRight(
    engine::Ref<engine::SceneObject> character) {
    return CharacterRow::MoveCharacter(*this, character, moveRight);
}

HS_REGISTER_TYPE(CharacterSelectionController2D) {
    type.Field("m_CharacterViewCamera", &CharacterSelectionController2D::m_CharacterViewCamera)
        .Field("m_CameraDistance", &CharacterSelectionController2D::m_CameraDistance)
        .Field("m_Characters", &CharacterSelectionController2D::m_Characters)
        .Field("m_MovementSpeed", &CharacterSelectionController2D::m_MovementSpeed)
        .Field("m_Spacing", &CharacterSelectionController2D::m_Spacing)
        .Field("m_ZoomZ", &CharacterSelectionController2D::m_ZoomZ)
        .Method("ScrollLeft", &CharacterSelectionController2D::ScrollLeft)
        .Method("ScrollRight", &CharacterSelectionController2D::ScrollRight)
        .Method("SaveSelection", &CharacterSelectionController2D::SaveSelection)
        .Method("PlaceCharacters", &CharacterSelectionController2D::PlaceCharacters);
}

}  // namespace game

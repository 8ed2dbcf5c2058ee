#pragma once
// The flat character picker: the same row as the shop's turning carousel
// (CharacterSelectionController), with the same layout, keys, slides and lock, but the centred
// character does not turn, the camera has no height (it goes to (0, 0, m_CameraDistance)) and the
// choice is remembered under a key of its own, "SelectedIndex2D", so that it never moves the
// shop's choice, nor the shop's it. Its public methods are the targets of a picker's buttons.
//
//   {"type": "CharacterSelectionController2D", "fields": {"m_CharacterViewCamera": {"ref": "cam"},
//       "m_CameraDistance": -12, "m_Characters": [{"ref": "card-0"}, {"ref": "card-1"}]}}
//
// The row's steps are shared with the turning carousel (character_row.h).

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "game/characters/character_row.h"

namespace engine {
class SceneObject;
}

namespace game {

class CharacterSelectionController2D : public engine::Component {
public:
    // ----- Editor fields -----
    engine::Ref<engine::SceneObject> m_CharacterViewCamera;  // placed once, before the first frame
    float m_CameraDistance = 0.0f;                           // the camera's world z
    std::vector<engine::Ref<engine::SceneObject>> m_Characters;  // left to right
    float m_MovementSpeed = 2.0f;                                // seconds one slide takes
    float m_Spacing = 4.0f;                                      // between neighbours along x
    float m_ZoomZ = -4.0f;                                       // the centred character's world z

    // ----- Button targets and what the shop and the selector toggle ask -----
    void ScrollLeft();   // the previous character to the centre
    void ScrollRight();  // the next character to the centre
    // The character at `index`; null for an index outside the row.
    engine::SceneObject* GetObjectAtIndex(std::int32_t index) const;
    // The centred character; null when none stands at x = 0.
    engine::SceneObject* GetSelectedObject() const;
    // Its index in m_Characters, or -1.
    std::int32_t GetSelectedObjectIndex() const { return currentIndex; }
    // Remembers the centred index, in memory and under "SelectedIndex2D".
    void SaveSelection();
    // Lays the row out again from the remembered index.
    void PlaceCharacters();

    // The slide routines: the whole row one place left (the next character arrives) or right.
    engine::Routine StartMoveLeft();
    engine::Routine StartMoveRight();
    engine::Routine MoveCharacterLeft(engine::Ref<engine::SceneObject> character);
    engine::Routine MoveCharacterRight(engine::Ref<engine::SceneObject> character);

    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    friend struct detail::CharacterRow;

    bool scrollRight = true;
    bool scrollLeft = true;
    engine::Vector3 moveLeft{0.0f};
    engine::Vector3 moveRight{0.0f};
    engine::Vector3 moveForward{0.0f};
    bool lockMovement = false;
    engine::Ref<engine::SceneObject> selectedObject;
    float maxLeft = 0.0f;
    float maxRight = 0.0f;
    std::int32_t savedIndex = 0;
    std::string savedIndexPrefs = "SelectedIndex2D";
    std::int32_t currentIndex = 0;
    bool useDirectionalKeys = true;
};

}  // namespace game

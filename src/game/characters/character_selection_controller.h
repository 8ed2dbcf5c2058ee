#pragma once
// The turning character picker of the shop: the playable characters stand in a row along the
// world x axis, the one at x = 0 stands forward (at z = `m_ZoomZ`) and turns slowly, and the arrow
// keys or the scroll buttons (ScrollLeft, ScrollRight) slide the whole row one place. The shop
// reads the centred index every frame (GetSelectedObjectIndex) and asks the carousel to remember
// it (SaveSelection, under "SelectedIndex"); the next visit lays the row out from there.
//
//   {"type": "CharacterSelectionController", "fields": {"m_CharacterViewCamera": {"ref": "cam"},
//       "m_CameraDistance": -10, "yPos": 2, "m_Characters": [{"ref": "bull"}, {"ref": "truck"}]}}
//
// Before its first frame the carousel puts its camera at (0, yPos, m_CameraDistance), reads the
// stored index and lays the row out. A slide takes `m_MovementSpeed` seconds of scaled time (it
// stands still while the game is paused); presses at either end or during a slide are ignored.
// The row's steps are shared with the flat carousel (character_row.h).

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

class CharacterSelectionController : public engine::Component {
public:
    // ----- Editor fields -----
    engine::Ref<engine::SceneObject> m_CharacterViewCamera;  // placed once, before the first frame
    float m_CameraDistance = 0.0f;                           // the camera's world z
    float yPos = 0.0f;                                       // the camera's world y
    std::vector<engine::Ref<engine::SceneObject>> m_Characters;  // left to right
    float m_RotateSpeed = 50.0f;   // degrees a second of the centred character's turn
    float m_MovementSpeed = 2.0f;  // seconds one slide takes
    float m_Spacing = 4.0f;        // between neighbours along x
    float m_ZoomZ = -4.0f;         // the centred character's world z

    // ----- Button targets and what the shop and the selector toggle ask -----
    void ScrollLeft();   // the previous character to the centre
    void ScrollRight();  // the next character to the centre
    // The character at `index`; null for an index outside the row.
    engine::SceneObject* GetObjectAtIndex(std::int32_t index) const;
    // The centred character; null when none stands at x = 0.
    engine::SceneObject* GetSelectedObject() const;
    // Its index in m_Characters, or -1.
    std::int32_t GetSelectedObjectIndex() const { return currentIndex; }
    // Remembers the centred index, in memory and under "SelectedIndex".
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
    std::string savedIndexPrefs = "SelectedIndex";
    std::int32_t currentIndex = 0;
    bool useDirectionalKeys = true;
};

}  // namespace game

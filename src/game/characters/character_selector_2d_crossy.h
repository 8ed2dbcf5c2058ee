#pragma once
// The strip of character pictures in a scroll view: the player drags the strip; whenever no drag
// is in progress it glides so that the picture nearest its centre marker comes to the marker,
// shows that picture at double size and its character's name. Each picture carries a
// SelectableCharacter that tints it by its own lock state; SelectCurrentCharacter unlocks the
// centred one (for free: the strip's "_unlock" keys are not the shop's).
//
//   {"type": "CharacterSelector_2D_Crossy", "fields": {"m_ScrollPanel": {"ref": "strip"},
//       "m_Center": {"ref": "marker"}, "m_CharacterNameText": {"ref": "name", "component": "Text"},
//       "m_Characters": [{"ref": "picture-0"}, {"ref": "picture-1"}]}}
//
// The scroll view raises StartDrag and EndDrag (its onBeginDrag and onEndDrag). The glide closes
// 5 × frame time of the remaining distance each frame (at most all of it), so a long frame jumps
// straight to the picture. Two pictures exactly as near go to the higher index. A strip without
// pictures logs one line and does nothing.

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/characters/selectable_character.h"

namespace engine {
class SceneObject;
}

namespace game {

class CharacterSelector_2D_Crossy : public engine::Component {
public:
    // ----- Editor fields -----
    engine::Ref<engine::RectTransform> m_ScrollPanel;  // holds the pictures, moved sideways
    std::vector<engine::Ref<engine::SceneObject>> m_Characters;  // the pictures, in strip order
    engine::Ref<engine::RectTransform> m_Center;  // the marker whose world x is the centre
    engine::Ref<engine::Text> m_CharacterNameText;

    // ----- Targets of the scroll view's drag events and of buttons -----
    void StartDrag() { isDragging = true; }
    void EndDrag() { isDragging = false; }
    std::int32_t GetCurrentCharacter() const { return selectedCharacter; }
    // Unlocks the centred character and shows its name.
    void SelectCurrentCharacter();

    void Start() override;
    void Update() override;

    static constexpr float kSnapRate = 5.0f;  // of the remaining distance, per second

private:
    void FindNearest();
    void SnapToSelected();
    SelectableCharacter* CharacterAt(std::int32_t index) const;

    std::vector<float> distances;
    std::vector<float> distReposition;
    bool isDragging = false;
    std::int32_t selectedCharacter = 0;
    std::int32_t imageLength = 0;
    std::vector<engine::Ref<SelectableCharacter>> characters;
};

}  // namespace game

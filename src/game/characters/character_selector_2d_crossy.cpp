/*
 * Chooses a character from a scrolling panel of pictures. Each frame the picture nearest
 * `m_Center` becomes `selectedCharacter`; unless a drag is in progress, the panel then glides
 * towards it, the picture is enlarged and its name is shown. Start must run first: it sizes the
 * distance arrays and fills `characters` in step with `m_Characters`, so that one index serves
 * them all. SelectCurrentCharacter acts on the index the latest search left.
 */
#include "game/characters/character_selector_2d_crossy.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"

namespace game {

void CharacterSelector_2D_Crossy::Start() {
    imageLength = static_cast<std::int32_t>(m_Characters.size());
    distances.assign(m_Characters.size(), 0.0f);
    distReposition.assign(m_Characters.size(), 0.0f);
    if (m_Characters.empty()) {
        engine::Log::Warning(fmt::format(
            "CharacterSelector_2D_Crossy on \"{}\": m_Characters is empty, nothing to choose",
            GetObject().Path()));
        return;
    }
    characters.clear();
    for (std::size_t i = 0; i < m_Characters.size(); ++i) {
        const engine::SceneObject* picture = m_Characters[i].Get();
        SelectableCharacter* character =
            picture ? picture->GetComponent<SelectableCharacter>() : nullptr;
        if (!character) {
            engine::Log::Warning(
                fmt::format("CharacterSelector_2D_Crossy on \"{}\": m_Characters[{}] carries no "
                            "SelectableCharacter",
                            GetObject().Path(), i));
        }
        // Added even when null, so that characters[i] stays the partner of m_Characters[i]; a
        // skipped entry would shift the later ones.
        characters.emplace_back(character);
        if (character) character->LoadCharacter();
    }
}

void CharacterSelector_2D_Crossy::Update() {
    if (m_Characters.empty()) return;
    // The search also runs during a drag, so the selection keeps up with the panel; the glide,
    // sizes and name wait until `isDragging` is cleared.
    FindNearest();
    if (isDragging) return;
    SnapToSelected();
}

// Compares world x positions only. The previous selection stands when `m_Center` or every picture
// is gone.
void CharacterSelector_2D_Crossy::FindNearest() {
    const engine::RectTransform* center = m_Center.Get();
    if (!center) return;
    const float centreX = center->GetTransform().Position().x;
    float nearest = 0.0f;
    bool any = false;
    const std::size_t count = std::min(m_Characters.size(), distances.size());
    for (std::size_t i = 0; i < count; ++i) {
        const engine::SceneObject* picture = m_Characters[i].Get();
        if (!picture) continue;
        distReposition[i] = centreX - picture->transform.Position().x;
        distances[i] = std::abs(distReposition[i]);
        // `any` lets the first live picture in whatever its distance, since `nearest` starts at 0.
        // A tie goes to the later picture: distances 50, 10, 10 select index 2.
        if (!any || distances[i] <= nearest) {
            nearest = distances[i];
            selectedCharacter = static_cast<std::int32_t>(i);
            any = true;
        }
    }
}

void CharacterSelector_2D_Crossy::SnapToSelected() {
    // A picture that is gone holds the glide, the sizes and the name for this frame.
    engine::SceneObject* picked =
        selectedCharacter >= 0 && selectedCharacter < imageLength &&
                static_cast<std::size_t>(selectedCharacter) < m_Characters.size()
            ? m_Characters[static_cast<std::size_t>(selectedCharacter)].Get()
            : nullptr;
    if (!picked) return;
    if (engine::RectTransform* panel = m_ScrollPanel.Get()) {
        if (const auto* pictureRect = picked->GetComponent<engine::RectTransform>()) {
            // The panel moves opposite to the picture's own offset: a picture at anchored x 300
            // asks for the panel at -300.
            const float target = -pictureRect->AnchoredPosition().x;
            // The share of the remaining way taken this frame, capped at 1 so that a long frame
            // cannot overshoot. With a factor of 0.25 and a target of -300, the panel goes from 0
            // to -75, then to -131.25.
            const float factor = std::min(GetWorld().GetTime().DeltaTime() * kSnapRate, 1.0f);
            engine::Vector2 at = panel->AnchoredPosition();
            at.x = at.x + (target - at.x) * factor;
            // Set outright, because the sum above can miss the target by a rounding error.
            if (factor >= 1.0f) at.x = target;
            panel->SetAnchoredPosition(at);
        }
    }
    const std::size_t count = std::min(m_Characters.size(), static_cast<std::size_t>(imageLength));
    // Every picture is reset before the picked one is enlarged, so the previous pick need not be
    // remembered.
    for (std::size_t i = 0; i < count; ++i) {
        if (engine::SceneObject* picture = m_Characters[i].Get()) {
            picture->transform.SetLocalScale({1.0f, 1.0f, 1.0f});
        }
    }
    picked->transform.SetLocalScale({2.0f, 2.0f, 1.0f});
    if (const SelectableCharacter* character = CharacterAt(selectedCharacter)) {
        if (engine::Text* label = m_CharacterNameText.Get()) {
            // Written only when the name differs, so an unchanged label is not set again each
            // frame.
            if (label->GetText() != character->m_CharacterName)
                label->SetText(character->m_CharacterName);
        }
    }
}

// Does nothing for a picture without a SelectableCharacter. The label is set after BuyCharacter,
// so it shows the name as it stands after that call.
void CharacterSelector_2D_Crossy::SelectCurrentCharacter() {
    SelectableCharacter* character = CharacterAt(selectedCharacter);
    if (!character) return;
    character->BuyCharacter();
    if (engine::Text* label = m_CharacterNameText.Get()) label->SetText(character->m_CharacterName);
}

// The negative check comes before the cast, which would turn -1 into a huge index. Callers must
// still expect null for an index in range, as Start keeps empty entries.
SelectableCharacter* CharacterSelector_2D_Crossy::CharacterAt(std::int32_t index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= characters.size()) return nullptr;
    return characters[static_cast<std::size_t>(index)].Get();
}

HS_REGISTER_TYPE(CharacterSelector_2D_Crossy) {
    type.Field("m_ScrollPanel", &CharacterSelector_2D_Crossy::m_ScrollPanel)
        .Field("m_Characters", &CharacterSelector_2D_Crossy::m_Characters)
        .Field("m_Center", &CharacterSelector_2D_Crossy::m_Center)
        .Field("m_CharacterNameText", &CharacterSelector_2D_Crossy::m_CharacterNameText)
        .Method("StartDrag", &CharacterSelector_2D_Crossy::StartDrag)
        .Method("EndDrag", &CharacterSelector_2D_Crossy::EndDrag)
        .Method("GetCurrentCharacter", &CharacterSelector_2D_Crossy::GetCurrentCharacter)
        .Method("SelectCurrentCharacter", &CharacterSelector_2D_Crossy::SelectCurrentCharacter);
}

}  // namespace game

#pragma once
// The row of characters that the two carousels slide, CharacterSelectionController (which turns
// the centred character) and CharacterSelectionController2D (which does not). Both carousels keep
// the same fields under the same names; these steps work on either of them, so that the layout,
// the scroll guards, the slides and their lock are one piece of code:
//
//   void Start() override {
//       detail::CharacterRow::Begin(*this);   // offsets, limits, the stored index, the layout
//   }
//   void ScrollRight() { detail::CharacterRow::ScrollRight(*this); }
//
// The row stands along the world x axis, `m_Spacing` apart; the character at x = 0 stands
// forward at z = `m_ZoomZ`. A slide moves every character by one place over `m_MovementSpeed`
// seconds of scaled time; while it runs `lockMovement` refuses another one. A carousel declares
// `friend struct detail::CharacterRow` so that these steps reach its state.

#include <cstddef>
#include <cstdint>
#include <vector>

#include <fmt/format.h>

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "engine/core/services.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/input/key.h"
#include "engine/prefs/pref_store.h"

namespace game::detail {

struct CharacterRow {
    using Characters = std::vector<engine::Ref<engine::SceneObject>>;

    // Before the first frame (the camera is the carousel's own step): the slide offsets, the
    // limits, the stored index, the layout and the centred index. An empty row is logged once
    // and the carousel then does nothing.
    template <class C>
    static void Begin(C& c) {
        c.moveForward.z = c.m_ZoomZ;
        c.moveRight.x = c.m_Spacing;
        c.moveLeft.x = -c.m_Spacing;
        const float count = static_cast<float>(c.m_Characters.size());
        c.maxLeft = -(c.m_Spacing * count);
        c.maxRight = c.m_Spacing * count;
        if (c.m_Characters.empty()) {
            engine::Log::Warning(fmt::format("{} on \"{}\": m_Characters is empty, nothing to show",
                                             c.TypeName(), c.GetObject().Path()));
        }
        if (!(c.m_MovementSpeed > 0.0f)) {
            engine::Log::Warning(
                fmt::format("{} on \"{}\": m_MovementSpeed {} is not above 0; slides land at once",
                            c.TypeName(), c.GetObject().Path(), c.m_MovementSpeed));
        }
        c.savedIndex =
            c.template Service<engine::PrefStore>().GetInt(c.savedIndexPrefs, c.savedIndex);
        PlaceCharacters(c);
        c.currentIndex = IndexOf(c.m_Characters, c.selectedObject);
    }

    // Lays the row out from `savedIndex`: the character at that index lands on x = 0 and comes
    // forward. The three forms of the starting x come to the same value.
    template <class C>
    static void PlaceCharacters(C& c) {
        const std::int32_t count = static_cast<std::int32_t>(c.m_Characters.size());
        float x = 0.0f;
        if (c.savedIndex == count) {
            x = c.maxLeft;
        } else if (c.savedIndex != 0) {
            x = c.maxLeft + c.m_Spacing * static_cast<float>(count - c.savedIndex);
        }
        for (const engine::Ref<engine::SceneObject>& character : c.m_Characters) {
            if (engine::SceneObject* o = character.Get()) {
                o->transform.SetPosition({x, 0.0f, 0.0f});
                const engine::Vector3 placed = o->transform.Position();
                if (placed.x == 0.0f) {
                    c.selectedObject = o;
                    o->transform.SetPosition({placed.x, placed.y, c.m_ZoomZ});
                }
            }
            x += c.m_Spacing;
        }
    }

    // The per-frame steps before the turning one: which way the row may slide, then the arrow
    // keys (a left press that starts a slide holds back a right press of the same frame).
    template <class C>
    static void UpdateScrollFlagsAndKeys(C& c) {
        if (c.m_Characters.empty()) return;
        const std::int32_t last = static_cast<std::int32_t>(c.m_Characters.size()) - 1;
        if (const engine::SceneObject* first = c.m_Characters.front().Get()) {
            const float x = first->transform.Position().x;
            if (x > c.maxLeft && c.currentIndex != last) {
                c.scrollRight = true;
            } else if (x == c.maxLeft) {
                c.scrollRight = false;
            }
        }
        if (const engine::SceneObject* end = c.m_Characters.back().Get()) {
            const float x = end->transform.Position().x;
            if (x < c.maxRight && c.currentIndex != 0) {
                c.scrollLeft = true;
            } else if (x == c.maxRight) {
                c.scrollLeft = false;
            }
        }
        if (!c.useDirectionalKeys) return;
        const engine::Input& input = c.template Service<engine::Input>();
        if (c.scrollLeft && input.GetKeyDown(engine::Key::LeftArrow) && !c.lockMovement) {
            ScrollLeft(c);
        }
        if (c.scrollRight && input.GetKeyDown(engine::Key::RightArrow) && !c.lockMovement) {
            ScrollRight(c);
        }
    }

    // Brings the previous character to the centre (the row slides right by one place).
    template <class C>
    static void ScrollLeft(C& c) {
        if (c.m_Characters.empty()) return;
        if (c.scrollLeft && !c.lockMovement && c.currentIndex != 0) {
            c.lockMovement = true;
            c.StartRoutine(c.StartMoveRight());
        }
    }

    // Brings the next character to the centre (the row slides left by one place).
    template <class C>
    static void ScrollRight(C& c) {
        if (c.m_Characters.empty()) return;
        const std::int32_t last = static_cast<std::int32_t>(c.m_Characters.size()) - 1;
        if (c.scrollRight && !c.lockMovement && c.currentIndex != last) {
            c.lockMovement = true;
            c.StartRoutine(c.StartMoveLeft());
        }
    }

    // Starts one slide per character (each takes its first step at once), waits a frame, ends.
    template <class C>
    static engine::Routine StartMove(C& c, engine::Vector3 offset) {
        for (const engine::Ref<engine::SceneObject>& character : c.m_Characters) {
            c.StartRoutine(MoveCharacter(c, character, offset));
        }
        co_await engine::NextFrame();
    }

    // One character's slide by `d`. The centred one goes back to z = 0, the arriving one comes
    // forward to `m_ZoomZ` and is the centred one from its first step; the others only slide. A
    // character that is gone meanwhile is skipped, but its slide still keeps time and clears the
    // lock at the end, as the others do.
    template <class C>
    static engine::Routine MoveCharacter(C& c, engine::Ref<engine::SceneObject> character,
                                         engine::Vector3 d) {
        const engine::SceneObject* o = character.Get();
        const engine::Vector3 start = o ? o->transform.Position() : engine::Vector3(0.0f);
        const engine::Vector3 end = start + d;
        float t = 0.0f;
        for (;;) {
            if (!(t < 1.0f)) {
                c.lockMovement = false;
                co_return;
            }
            t = c.m_MovementSpeed > 0.0f
                    ? t + c.GetWorld().GetTime().DeltaTime() / c.m_MovementSpeed
                    : 1.0f;
            if (engine::SceneObject* moving = character.Get()) {
                engine::Vector3 position;
                if (start.z == c.m_ZoomZ) {
                    position = Lerp(start, {start.x + d.x, start.y + d.y, 0.0f}, t);
                } else if (end.x != 0.0f) {
                    position = Lerp(start, end, t);
                } else {
                    position = Lerp(start, start + c.moveForward + d, t);
                    c.selectedObject = moving;
                }
                moving->transform.SetPosition(position);
            }
            co_await engine::NextFrame();
        }
    }

    template <class C>
    static void SaveSelection(C& c) {
        c.savedIndex = c.currentIndex;
        c.template Service<engine::PrefStore>().SetInt(c.savedIndexPrefs, c.currentIndex);
    }

    // The character at `index`, or null for an index outside the row (or a character gone).
    static engine::SceneObject* At(const Characters& characters, std::int32_t index) {
        if (index < 0 || static_cast<std::size_t>(index) >= characters.size()) return nullptr;
        return characters[static_cast<std::size_t>(index)].Get();
    }

    // The position of `object` in the row, or -1.
    static std::int32_t IndexOf(const Characters& characters,
                                const engine::Ref<engine::SceneObject>& object) {
        const engine::SceneObject* wanted = object.Get();
        if (!wanted) return -1;
        for (std::size_t i = 0; i < characters.size(); ++i) {
            if (characters[i].Get() == wanted) return static_cast<std::int32_t>(i);
        }
        return -1;
    }

    // Linear interpolation with t held to 0..1, landing exactly on `b` at the end.
    static engine::Vector3 Lerp(const engine::Vector3& a, const engine::Vector3& b, float t) {
        if (t >= 1.0f) return b;
        if (t <= 0.0f) return a;
        return a + (b - a) * t;
    }
};

}  // namespace game::detail

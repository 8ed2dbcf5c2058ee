/*
 * Assigns edge markers to living creatures outside the camera's view. LateUpdate projects each
 * creature's head, skips those in the picture, and sends the others through EdgePoint for a
 * position and Direction for an arrow sprite. FindKeptOut runs first, because EdgePoint needs the
 * areas it caches in keepOut_. Start must have found the canvas and built the sprite names before
 * any marker can be placed.
 */
#include "game/feedback/offscreen_markers.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/registry.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui_render/interface.h"
#include "engine/ui_render/ui_layout.h"
#include "game/feedback/screen_point.h"
#include "packages/creature_ai/creature_ai.h"
#include "packages/creature_ai/creature_roster.h"

namespace game {
namespace {

constexpr engine::Vector3 kHead{0.0f, 1.7f, 0.0f};
constexpr std::size_t kMostKeptClear = 64;  // one bit each in keepOutShown_

}  // namespace

void OffscreenMarkers::Start() {
    canvas_ = CanvasAbove(GetObject());
    keepOut_.reserve(std::min(keepClearOf.size(), kMostKeptClear));
    // Direction's result indexes this array. The names are built once, so a change to arrowSprite
    // after Start does not alter them.
    for (std::size_t i = 0; i < arrowNames_.size(); ++i)
        arrowNames_[i] = arrowSprite + std::to_string(i);
    for (const auto& marker : markers) {
        if (engine::RectTransform* rect = marker.Get()) {
            // With both anchors at the bottom-left corner, an anchored position equals the canvas
            // coordinates EdgePoint returns.
            rect->anchorMin = rect->anchorMax = engine::Vector2(0.0f);
            rect->GetObject().SetActive(false);
        }
    }
}

engine::Vector2 OffscreenMarkers::EdgePoint(engine::Vector2 point, bool inFront,
                                            engine::Vector2 size, float margin) {
    return EdgePoint(point, inFront, size, margin, {});
}

engine::Vector2 OffscreenMarkers::EdgePoint(engine::Vector2 point, bool inFront,
                                            engine::Vector2 size, float margin,
                                            std::span<const engine::UiRect> keepOut) {
    const engine::Vector2 centre = size * 0.5f;
    engine::Vector2 towards = point - centre;
    if (!inFront) towards = -towards;  // behind the camera the picture is mirrored
    // The floor of 1 keeps the divisions below valid when the margin takes up half the canvas or
    // more.
    const engine::Vector2 half = glm::max(centre - engine::Vector2(margin), engine::Vector2(1.0f));
    // The larger ratio tells which edge the line meets first. On a 1000 by 600 canvas with a
    // margin of 60, half is (440, 240); a point at (1500, 300) lies 1000 to the right, so dividing
    // by 1000 / 440 puts the mark at (940, 300).
    const float reach = std::max(std::abs(towards.x) / half.x, std::abs(towards.y) / half.y);
    // From the centre to the edge point; straight behind, the mark stands below.
    const engine::Vector2 ray = reach > 0.0f ? towards / reach : engine::Vector2(0.0f, -half.y);
    // The share of the ray walked before it first enters an area kept out (slabs, per axis).
    float walked = 1.0f;
    for (const engine::UiRect& area : keepOut) {
        // A ray that starts inside an area would enter it at 0 and pin the marker to the centre of
        // the screen.
        if (area.Contains(centre)) continue;
        // Starting from 0 and 1 limits the test to the stretch between the centre and the edge
        // point, so areas behind the centre or beyond the edge do not count.
        float enter = 0.0f;
        float leave = 1.0f;
        bool misses = false;
        for (int axis = 0; axis < 2; ++axis) {
            // A ray parallel to this axis's sides cannot cross them, so it hits only if the centre
            // already lies between them. This also avoids dividing by zero.
            if (ray[axis] == 0.0f) {
                misses = misses || centre[axis] < area.min[axis] || centre[axis] > area.max[axis];
                continue;
            }
            float near = (area.min[axis] - centre[axis]) / ray[axis];
            float far = (area.max[axis] - centre[axis]) / ray[axis];
            // A ray heading left or down meets the max side first, so the two are put in order.
            if (near > far) std::swap(near, far);
            enter = std::max(enter, near);
            leave = std::min(leave, far);
        }
        // Takes the nearest entry of all the areas. Continuing the example above, an area spanning
        // 800..1000 by 200..400 is entered at 300 / 440 = 0.68, which moves the mark from x 940
        // back to 800.
        if (!misses && enter <= leave) walked = std::min(walked, enter);
    }
    return centre + ray * walked;
}

void OffscreenMarkers::FindKeptOut() {
    engine::World& world = GetWorld();
    const engine::Screen* screen = world.GetServices().Find<engine::Screen>();
    const engine::Vector2 screenSize =
        screen ? engine::Vector2(screen->Size()) : engine::Vector2(0);
    const std::size_t count = std::min(keepClearOf.size(), kMostKeptClear);
    std::uint64_t shown = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const engine::RectTransform* piece = keepClearOf[i].Get();
        // Bit i stands for keepClearOf[i], so one integer comparison notices any piece appearing
        // or disappearing.
        if (piece && piece->GetObject().ActiveInHierarchy()) shown |= std::uint64_t{1} << i;
    }
    // Only the shown pieces and the screen size are compared; while both stay the same, the cached
    // areas are reused without touching the layout.
    if (keepOutRead_ && shown == keepOutShown_ && screenSize == keepOutScreen_) return;
    keepOutRead_ = true;
    keepOutShown_ = shown;
    keepOutScreen_ = screenSize;
    keepOut_.clear();
    engine::Interface* interface = world.GetServices().Find<engine::Interface>();
    if (!interface || shown == 0) return;
    // A marker stands on its centre: the areas grow by the largest marker's half size.
    engine::Vector2 grow(clearance);
    for (const auto& marker : markers) {
        if (const engine::RectTransform* rect = marker.Get())
            grow = glm::max(grow, engine::Vector2(clearance) + glm::abs(rect->sizeDelta) * 0.5f);
    }
    const engine::UiLayout& layout = interface->Layout();
    for (std::size_t i = 0; i < count; ++i) {
        if (!(shown >> i & 1u)) continue;
        const engine::UiLayout::Element* element = layout.Find(keepClearOf[i]->GetObject());
        if (!element) continue;
        const float scale = layout.Canvases()[element->canvas].scale;
        // Written as a negation so that NaN is rejected along with zero and negative scales before
        // the division.
        if (!(scale > 0.0f)) continue;
        // Dividing by the scale turns screen units into canvas units: at a scale of 2, a left side
        // at 200 becomes 100, and growing it by 42 gives 58.
        keepOut_.push_back(
            {element->screen.min / scale - grow, element->screen.max / scale + grow});
    }
    // The markers move after this layout was made: whoever reads it next lays out afresh.
    interface->Invalidate();
}

void OffscreenMarkers::LateUpdate() {
    if (!canvas_ || markers.empty()) return;
    engine::World& world = GetWorld();
    const CanvasProjection projection(world, *canvas_, engine::Camera::Main(world));
    FindKeptOut();
    std::size_t used = 0;
    for (const creature_ai::CreatureAI* creature : creature_ai::CreatureRoster::Of(world).All()) {
        // Markers go out in roster order, not by distance, so creatures late in the roster go
        // without once the markers run out.
        if (used == markers.size()) break;
        if (creature->IsDead()) continue;
        // Its head, not its feet: a creature close to the camera has its feet below the
        // picture while the player sees it plainly.
        const ScreenPoint seen = projection.Of(creature->GetTransform().Position() + kHead);
        if (!seen.valid) break;  // no camera: nothing is in view or out of it
        const engine::Vector2 p = seen.position;
        // Tests the whole canvas, not the margin, so a head seen within the border strip gets no
        // marker.
        const bool inView = seen.inFront && p.x >= 0.0f && p.y >= 0.0f &&
                            p.x <= seen.canvasSize.x && p.y <= seen.canvasSize.y;
        if (inView) continue;
        engine::RectTransform* marker = markers[used].Get();
        if (!marker) continue;
        ++used;
        // The edge position, not the creature's own point, also feeds Direction below, so the
        // arrow agrees with where the marker stands.
        const engine::Vector2 edge = EdgePoint(p, seen.inFront, seen.canvasSize, margin, keepOut_);
        marker->SetAnchoredPosition(edge);
        if (!arrowSprite.empty()) {
            if (auto* image = marker->GetObject().GetComponent<engine::Image>()) {
                const std::string& name = arrowNames_[Direction(edge, seen.canvasSize)];
                // Assigned only when it differs, so a marker whose direction holds steady copies
                // no string.
                if (image->sprite != name) image->sprite = name;
            }
        }
        marker->GetObject().SetActive(true);
    }
    // Hides the markers left over from earlier frames, including all of them when the loop stopped
    // for want of a camera.
    for (std::size_t i = used; i < markers.size(); ++i) {
        if (engine::RectTransform* marker = markers[i].Get()) marker->GetObject().SetActive(false);
    }
    shown_ = static_cast<int>(used);
}

int OffscreenMarkers::Direction(engine::Vector2 edge, engine::Vector2 size) {
    const engine::Vector2 from = edge - size * 0.5f;
    const float turns = std::atan2(from.y, from.x) / (2.0f * 3.14159265f);
    // atan2 gives -0.5..0.5 turns, so the sum runs from 4 to 12 and stays positive, which keeps
    // the remainder in 0..7. Straight down is -0.25 turns: -2 + 8 = 6. Straight left may come out
    // as 4 or 12, and both give 4.
    return static_cast<int>(std::lround(turns * 8.0f + 8.0f)) % 8;
}

// Scene data refers to the fields by these strings, as the header's example shows, so renaming one
// breaks the scenes that set it.
HS_REGISTER_TYPE(OffscreenMarkers) {
    type.Field("markers", &OffscreenMarkers::markers)
        .Field("margin", &OffscreenMarkers::margin)
        .Field("arrowSprite", &OffscreenMarkers::arrowSprite)
        .Field("keepClearOf", &OffscreenMarkers::keepClearOf)
        .Field("clearance", &OffscreenMarkers::clearance);
}

}  // namespace game

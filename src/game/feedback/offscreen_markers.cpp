#include "game/feedback/offscreen_markers.h"

#include <algorithm>
#include <cmath>

#include "engine/core/registry.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "game/feedback/screen_point.h"
#include "packages/creature_ai/creature_ai.h"
#include "packages/creature_ai/creature_roster.h"

namespace game {
namespace {

constexpr engine::Vector3 kHead{0.0f, 1.7f, 0.0f};

}  // namespace

void OffscreenMarkers::Start() {
    canvas_ = CanvasAbove(GetObject());
    for (std::size_t i = 0; i < arrowNames_.size(); ++i)
        arrowNames_[i] = arrowSprite + std::to_string(i);
    for (const auto& marker : markers) {
        if (engine::RectTransform* rect = marker.Get()) {
            rect->anchorMin = rect->anchorMax = engine::Vector2(0.0f);
            rect->GetObject().SetActive(false);
        }
    }
}

engine::Vector2 OffscreenMarkers::EdgePoint(engine::Vector2 point, bool inFront,
                                            engine::Vector2 size, float margin) {
    const engine::Vector2 centre = size * 0.5f;
    engine::Vector2 towards = point - centre;
    if (!inFront) towards = -towards;  // behind the camera the picture is mirrored
    const engine::Vector2 half = glm::max(centre - engine::Vector2(margin), engine::Vector2(1.0f));
    const float reach = std::max(std::abs(towards.x) / half.x, std::abs(towards.y) / half.y);
    if (!(reach > 0.0f)) return centre - engine::Vector2(0.0f, half.y);  // straight behind
    return centre + towards / reach;
}

void OffscreenMarkers::LateUpdate() {
    if (!canvas_ || markers.empty()) return;
    engine::World& world = GetWorld();
    const engine::Camera* camera = engine::Camera::Main(world);
    std::size_t used = 0;
    for (const creature_ai::CreatureAI* creature : creature_ai::CreatureRoster::Of(world).All()) {
        if (used == markers.size()) break;
        if (creature->IsDead()) continue;
        // Its head, not its feet: a creature close to the camera has its feet below the
        // picture while the player sees it plainly.
        const ScreenPoint seen =
            CanvasPointOf(world, *canvas_, camera, creature->GetTransform().Position() + kHead);
        if (!seen.valid) break;  // no camera: nothing is in view or out of it
        const engine::Vector2 p = seen.position;
        const bool inView = seen.inFront && p.x >= 0.0f && p.y >= 0.0f &&
                            p.x <= seen.canvasSize.x && p.y <= seen.canvasSize.y;
        if (inView) continue;
        engine::RectTransform* marker = markers[used].Get();
        if (!marker) continue;
        ++used;
        const engine::Vector2 edge = EdgePoint(p, seen.inFront, seen.canvasSize, margin);
        marker->SetAnchoredPosition(edge);
        if (!arrowSprite.empty()) {
            if (auto* image = marker->GetObject().GetComponent<engine::Image>()) {
                const std::string& name = arrowNames_[Direction(edge, seen.canvasSize)];
                if (image->sprite != name) image->sprite = name;
            }
        }
        marker->GetObject().SetActive(true);
    }
    for (std::size_t i = used; i < markers.size(); ++i) {
        if (engine::RectTransform* marker = markers[i].Get()) marker->GetObject().SetActive(false);
    }
    shown_ = static_cast<int>(used);
}

int OffscreenMarkers::Direction(engine::Vector2 edge, engine::Vector2 size) {
    const engine::Vector2 from = edge - size * 0.5f;
    const float turns = std::atan2(from.y, from.x) / (2.0f * 3.14159265f);
    return static_cast<int>(std::lround(turns * 8.0f + 8.0f)) % 8;
}

HS_REGISTER_TYPE(OffscreenMarkers) {
    type.Field("markers", &OffscreenMarkers::markers)
        .Field("margin", &OffscreenMarkers::margin)
        .Field("arrowSprite", &OffscreenMarkers::arrowSprite);
}

}  // namespace game

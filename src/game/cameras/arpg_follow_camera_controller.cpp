/*
 * Places a third-person camera behind its target once per frame. Start caches the camera's
 * transform, which LateUpdate needs before it does anything. LateUpdate then lets input change the
 * stored distance and tilt, derives the placement from them and the target's heading, and last of
 * all casts the fading ray, which has to start from the new position. Distance and tilt live in
 * the editor fields themselves, so those hold current values, not just starting ones. The fading
 * remembers one object and its colour between frames.
 */
#include "game/cameras/arpg_follow_camera_controller.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/core/scene_object.h"
#include "engine/core/services.h"
#include "engine/core/view_watchers.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/render/mesh_renderer.h"
#include "game/cameras/lerp_angle.h"

namespace game {

void ARPGFollowCameraController::Start() {
    // Cached before the target check, so a target assigned later is enough to bring LateUpdate to
    // life.
    myTransform = &GetTransform();
    if (!target) {
        engine::Log::Warning("No taget added, please add target Game object ");
        return;
    }
    myTransform->SetPosition(target->transform.Position());
}

void ARPGFollowCameraController::LateUpdate() {
    if (!target || !myTransform) return;
    const float dt = GetWorld().GetTime().DeltaTime();
    // Zoom and tilt first: this frame's placement uses what they changed.
    Zoom(dt);
    Tilt(dt);

    const engine::Transform& followed = target->transform;
    // The yaw is read back from the camera's own transform, so each frame closes part of the gap
    // left by the last. With damping 3 and a frame of 0.02 s the fraction is 0.06: a gap of 90
    // degrees shrinks by 5.4.
    const float yaw =
        LerpAngle(myTransform->EulerAngles().y, followed.EulerAngles().y, rotationDamping * dt);
    const engine::Quaternion rotation = engine::QuaternionFromEuler({camXAngle, yaw, 0.0f});
    const engine::Vector3 focus = followed.Position();
    const engine::Vector3 lift{0.0f, targetHeight, 0.0f};
    // The lift goes into both the position and the look-at point, so it cancels out of the viewing
    // direction and the camera's tilt stays camXAngle.
    myTransform->SetPosition(focus - rotation * engine::kForward * startingDistance + lift);
    myTransform->LookAt(focus + lift, engine::kUp);

    // The fading shows only in the picture: with nobody watching (a headless run) the ray, a
    // good part of a small horde's frame, is not cast at all.
    if (fadeObjects && engine::ViewWatchers::AnyIn(GetWorld())) FadeObstacle();
}

void ARPGFollowCameraController::Zoom(float dt) {
    const float scroll = Service<engine::Input>().GetAxis("Mouse ScrollWheel");
    if (scroll > 0.0f) {
        // At speed 20 and a frame of 0.02 s this is a step of 0.4, so 10 becomes 9.6; from 3.2 it
        // would reach 2.8 and is held at the minimum of 3. The limit is checked only in the
        // direction of travel.
        startingDistance -= dt * zoomSpeed;
        if (startingDistance < minDistance) startingDistance = minDistance;
    } else if (scroll < 0.0f) {
        startingDistance += dt * zoomSpeed;
        if (startingDistance > maxDistance) startingDistance = maxDistance;
    }
}

void ARPGFollowCameraController::Tilt(float dt) {
    engine::Input& input = Service<engine::Input>();
    if (!input.GetButton("Fire3")) return;
    const float vertical = input.GetAxis("Mouse Y");
    if (vertical > 0.0f) {
        camXAngle += camRotationSpeed * dt;
        // With the default 70 degrees per second, a 0.02 s frame adds 1.4: 15 becomes 16.4, while
        // 89 would pass 90 and is held there.
        if (camXAngle > maxCameraAngle) camXAngle = maxCameraAngle;
    } else if (vertical < 0.0f) {
        camXAngle -= camRotationSpeed * dt;
        if (camXAngle < minCameraAngle) camXAngle = minCameraAngle;
    }
}

void ARPGFollowCameraController::FadeObstacle() {
    const engine::Vector3 origin = myTransform->Position();
    // Aimed at the pivot, not the look-at point: the character's body is what must stay in view.
    // The ray cast takes any length of direction; a camera standing on the pivot casts nothing.
    const engine::Vector3 toTarget = target->transform.Position() - origin;
    engine::RaycastHit hit;
    if (!Service<engine::PhysicsWorld>().Raycast(origin, toTarget, maxDistance, hit)) return;

    engine::SceneObject& met = hit.collider->GetObject();
    if (IsListedLayer(met.Layer())) {
        // Restoring comes before the colour is read. When the ray meets the same object again, its
        // material still holds the faded colour, and saving that would lose the real one.
        Restore();
        if (auto* renderer = met.GetComponent<engine::MeshRenderer>()) {
            prevHit = &met;
            colourBeforeFading = renderer->MaterialColor();
            renderer->SetMaterialColor({1.0f, 1.0f, 1.0f, alpha});
        }
    } else if (prevHit) {
        // The reference is dropped only after restoring, because Restore finds the object through
        // it.
        Restore();
        prevHit.Reset();
    }
}

// An empty list matches no layer, so nothing is faded then.
bool ARPGFollowCameraController::IsListedLayer(int layer) const {
    return std::find(layersToTransparent.begin(), layersToTransparent.end(), layer) !=
           layersToTransparent.end();
}

// Leaves prevHit set; the callers decide whether to replace or clear it.
void ARPGFollowCameraController::Restore() {
    if (!prevHit) return;
    if (auto* renderer = prevHit->GetComponent<engine::MeshRenderer>()) {
        renderer->SetMaterialColor(colourBeforeFading);
    }
}

HS_REGISTER_TYPE(ARPGFollowCameraController) {
    using C = ARPGFollowCameraController;
    type.Field("target", &C::target)
        .Field("startingDistance", &C::startingDistance)
        .Field("maxDistance", &C::maxDistance)
        .Field("minDistance", &C::minDistance)
        .Field("zoomSpeed", &C::zoomSpeed)
        .Field("targetHeight", &C::targetHeight)
        .Field("camRotationSpeed", &C::camRotationSpeed)
        .Field("rotationDamping", &C::rotationDamping)
        .Field("camXAngle", &C::camXAngle)
        .Field("fadeObjects", &C::fadeObjects)
        .Field("layersToTransparent", &C::layersToTransparent)
        .Field("alpha", &C::alpha)
        .Field("minCameraAngle", &C::minCameraAngle)
        .Field("maxCameraAngle", &C::maxCameraAngle);
}

}  // namespace game

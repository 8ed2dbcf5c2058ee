#pragma once
// The third-person camera for the player's character. It stays `startingDistance` behind the
// target, tilted down by `camXAngle`, orbiting the point `targetHeight` above the target's pivot,
// and swings after the target's heading at `rotationDamping` per second. The player zooms with
// the axis "Mouse ScrollWheel" and tilts with the axis "Mouse Y" while holding the button
// "Fire3" (the touch input package feeds all three; only the axes' signs count). Optionally
// (`fadeObjects`) the scenery between the camera and the target turns see-through.
//
// Each frame, after everything else has moved:
//   1. zoom: scroll above 0 moves in by zoomSpeed × frame time down to minDistance, below 0 out
//      up to maxDistance;
//   2. tilt, only while "Fire3" is held: "Mouse Y" above 0 raises camXAngle by
//      camRotationSpeed × frame time up to maxCameraAngle, below 0 lowers it down to
//      minCameraAngle;
//   3. heading: from the camera's own yaw towards the target's by the fraction
//      rotationDamping × frame time, the shorter way round (at 1 or more, at once);
//   4. the camera goes to target - Euler(camXAngle, heading, 0)·forward·startingDistance
//      + (0, targetHeight, 0) and faces the point targetHeight above the target;
//   5. see-through, while anything watches the picture (engine::ViewWatchers: a window, or a
//      test that reads the colours): a ray from the camera towards the target's position,
//      maxDistance long, finds the first collider. On a layer listed in layersToTransparent,
//      the object faded so far gets its own colour back and the object met, if it has a
//      MeshRenderer, is faded to white at opacity `alpha`. On a layer not listed (the target
//      itself, say), the faded object gets its own colour back and nothing is faded. A ray that
//      meets nothing changes nothing. One object is faded at a time; a colour set on the faded
//      object while it is faded is replaced in the next frame that meets it.
//
// Without a target the camera warns once, "No taget added, please add target Game object ",
// before its first frame and then stays idle until it has one.

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class SceneObject;
class Transform;
}  // namespace engine

namespace game {

class ARPGFollowCameraController : public engine::Component {
public:
    // ----- Editor fields -----
    engine::Ref<engine::SceneObject> target;  // the player's character
    float startingDistance = 10.0f;           // current distance from the orbit centre
    float maxDistance = 20.0f;                // farthest zoom; also the fading ray's length
    float minDistance = 3.0f;                 // nearest zoom
    float zoomSpeed = 20.0f;                  // units per second
    float targetHeight = 2.0f;                // orbit centre and look-at point above the pivot
    float camRotationSpeed = 70.0f;           // tilt, degrees per second
    float rotationDamping = 3.0f;             // heading follow, fraction per second
    float camXAngle = 15.0f;                  // current downward tilt, degrees
    bool fadeObjects = false;                 // make the scenery in the way see-through
    std::vector<std::int32_t> layersToTransparent;  // layers whose objects are faded
    float alpha = 0.3f;                             // opacity of a faded object
    float minCameraAngle = 0.0f;                    // smallest tilt, degrees
    float maxCameraAngle = 90.0f;                   // largest tilt, degrees

    void Start() override;
    void LateUpdate() override;

private:
    void Zoom(float dt);
    void Tilt(float dt);
    void FadeObstacle();
    bool IsListedLayer(int layer) const;
    // Gives the faded object's material the colour it had before it was faded. The maps colour
    // their walls through the material alone, so restoring to plain white would leave every wall
    // the camera ever looked through white for good.
    void Restore();

    engine::Transform* myTransform = nullptr;  // the camera's own
    engine::Ref<engine::SceneObject> prevHit;  // the object faded now, if any
    engine::Color colourBeforeFading{1.0f};    // prevHit's own colour, given back on restoring
};

}  // namespace game

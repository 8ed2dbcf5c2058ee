#pragma once
// A soft dark disc on the ground under its object: the shadow of the car and of each creature
// when shadows are set to blobs (shadow_mode.h), the cheap kind for slow devices. The disc lies
// flat, `drop` metres below the object's origin (the car's body rides above its wheels; a
// creature's origin is at its feet), stretched along the object's heading for a long body, and
// draws nothing in the other modes.
//
// Something that moves a body apart from its object can lay the disc itself: a ragdoll puts it
// on the ground under its flying and lying body (PlaceAt, each frame) while the object's origin
// turns with the torso; FollowObject gives it back to the object.
//
//   {"type": "BlobShadow", "fields": {"radius": 0.7}}
//   {"type": "BlobShadow", "fields": {"radius": 1.4, "stretch": 2, "drop": 0.6}}
//
// A GL renderer draws every enabled one in one instanced draw; headless runs draw none.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/enabled_list.h"
#include "engine/core/math.h"

namespace engine {

class World;

class BlobShadow : public Component {
public:
    float radius = 0.6f;    // metres from the centre to where the disc has faded out
    float drop = 0.0f;      // metres below the object's origin
    float stretch = 1.0f;   // how many times longer it is along the object's forward axis
    float darkness = 0.6f;  // how much of the light the centre takes away, 0..1

    // Where the disc lies in the world and how: its centre, its long axis on the ground (x, z,
    // unit length) and how many times longer it is along that axis than across.
    struct Placement {
        Vector3 centre;
        glm::vec2 forward;
        float stretch;
    };
    Placement Place() const;

    // Lays the disc's centre at `centre` and stretches it `placedStretch` times along `forward`'s
    // heading on the ground (round when `forward` is vertical), until FollowObject; `drop` and
    // `stretch` then have no say.
    void PlaceAt(const Vector3& centre, const Vector3& forward, float placedStretch);
    void FollowObject() { placed_ = false; }
    bool IsPlaced() const { return placed_; }

    // The world's enabled ones, in no fixed order.
    static const std::vector<BlobShadow*>& Enabled(const World& world);

    void OnEnable() override;
    void OnDisable() override;

private:
    EnabledList<BlobShadow>::Entry listed_;
    bool placed_ = false;
    Placement placement_{};
};

}  // namespace engine

#pragma once
// Vectors, rotations and the engine's angle conventions.
//
// Axes: x right, y up, z forward. Euler angles (x, y, z) are in degrees and apply z about forward,
// then x about right, then y about up: q = qy * qx * qz. A positive x tilts the forward axis
// (0, 0, 1) down towards (0, -sin x, cos x); a positive y turns it towards +x.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Color = glm::vec4;  // RGBA, 0 to 1

inline constexpr Vector3 kRight{1.0f, 0.0f, 0.0f};
inline constexpr Vector3 kUp{0.0f, 1.0f, 0.0f};
inline constexpr Vector3 kForward{0.0f, 0.0f, 1.0f};

// The rotation for Euler angles in degrees, in the order above.
Quaternion QuaternionFromEuler(const Vector3& degrees);
// Euler angles in degrees, each in [0, 360), that QuaternionFromEuler turns back into `q`. At the
// poles (x = ±90) the turn about forward is reported as 0 and folded into y.
Vector3 EulerFromQuaternion(const Quaternion& q);
// A rotation of `degrees` about `axis` (need not be normalised; a zero axis gives identity).
Quaternion AngleAxis(float degrees, const Vector3& axis);
// The rotation whose forward is `forward` and whose up is as close to `up` as it can be. A zero
// forward gives identity; a forward parallel to `up` keeps forward and picks another up.
Quaternion LookRotation(const Vector3& forward, const Vector3& up = kUp);

// The angle in degrees wrapped into [0, 360).
float WrapDegrees(float degrees);

// From a towards b by t along the shorter arc, normalised: the interpolation of animation keys
// and pose blends. Between the close rotations of neighbouring keys it is slerp to the eye, and
// without slerp's acos and sines it is cheap enough for every part of a horde each frame.
Quaternion Nlerp(const Quaternion& a, const Quaternion& b, float t);

}  // namespace engine

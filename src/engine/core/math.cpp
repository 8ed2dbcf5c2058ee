#include "engine/core/math.h"

#include <cmath>

namespace engine {
namespace {

constexpr float kPoleThreshold = 0.99999f;

}  // namespace

Quaternion QuaternionFromEuler(const Vector3& degrees) {
    const Quaternion qx = glm::angleAxis(glm::radians(degrees.x), kRight);
    const Quaternion qy = glm::angleAxis(glm::radians(degrees.y), kUp);
    const Quaternion qz = glm::angleAxis(glm::radians(degrees.z), kForward);
    return qy * qx * qz;
}

Vector3 EulerFromQuaternion(const Quaternion& q) {
    // For R = Ry * Rx * Rz the matrix entries give: R12 = -sin x, R02 / R22 = tan y (scaled by
    // cos x), R10 / R11 = tan z (scaled by cos x). glm's matrices are column-major: m[c][r].
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    auto at = [&m](int row, int col) { return m[col][row]; };
    const float sx = glm::clamp(-at(1, 2), -1.0f, 1.0f);
    float x = std::asin(sx);
    float y = 0.0f;
    float z = 0.0f;
    if (std::abs(sx) < kPoleThreshold) {
        y = std::atan2(at(0, 2), at(2, 2));
        z = std::atan2(at(1, 0), at(1, 1));
    } else {
        y = std::atan2(-at(2, 0), at(0, 0));
    }
    return {WrapDegrees(glm::degrees(x)), WrapDegrees(glm::degrees(y)),
            WrapDegrees(glm::degrees(z))};
}

Quaternion AngleAxis(float degrees, const Vector3& axis) {
    const float length = glm::length(axis);
    if (length <= 0.0f) return Quaternion(1.0f, 0.0f, 0.0f, 0.0f);
    return glm::angleAxis(glm::radians(degrees), axis / length);
}

Quaternion LookRotation(const Vector3& forward, const Vector3& up) {
    const float length = glm::length(forward);
    if (length <= 0.0f) return Quaternion(1.0f, 0.0f, 0.0f, 0.0f);
    const Vector3 f = forward / length;
    Vector3 right = glm::cross(up, f);
    if (glm::length(right) < 1e-6f) {
        // Looking straight along `up`: any right that is perpendicular will do.
        right = glm::cross(std::abs(f.y) < 0.9f ? kUp : kForward, f);
    }
    right = glm::normalize(right);
    const Vector3 trueUp = glm::cross(f, right);
    return glm::normalize(glm::quat_cast(glm::mat3(right, trueUp, f)));
}

float WrapDegrees(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    if (d < 0.0f) d += 360.0f;
    // fmod can leave a value that rounds to 360 itself.
    if (d >= 360.0f) d -= 360.0f;
    // Report -0 as 0 so that text comparisons of angles stay stable.
    return d == 0.0f ? 0.0f : d;
}

Quaternion Nlerp(const Quaternion& a, const Quaternion& b, float t) {
    // q and -q are the same rotation: mixing with the nearer one takes the shorter arc.
    const Quaternion towards = glm::dot(a, b) < 0.0f ? -b : b;
    const Quaternion mixed(a.w + (towards.w - a.w) * t, a.x + (towards.x - a.x) * t,
                           a.y + (towards.y - a.y) * t, a.z + (towards.z - a.z) * t);
    const float length = glm::length(mixed);
    return length > 1e-6f ? mixed / length : a;
}

}  // namespace engine

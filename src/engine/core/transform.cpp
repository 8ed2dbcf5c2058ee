/*
 * Works out world placement by recursing up the chain of parents and turns world values given by
 * callers back into local ones, which are all that is stored. Each write to a local value or to
 * the parent link raises version_. A link is held on both sides, parent_ in the child and
 * children_ in the parent, and SetParent changes the two together.
 */
#include "engine/core/transform.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/scene_object.h"

namespace engine {

glm::mat4 Transform::LocalToWorldMatrix() const {
    // The rightmost factor acts first: with scale 2, no rotation and position (5,0,0), the local
    // point (1,0,0) becomes (2,0,0), then (7,0,0).
    glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) *
                      glm::mat4_cast(localRotation_) * glm::scale(glm::mat4(1.0f), localScale_);
    return parent_ ? parent_->LocalToWorldMatrix() * local : local;
}

Vector3 Transform::Position() const {
    return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(const Vector3& world) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(world) : world;
    ++version_;
}

Quaternion Transform::Rotation() const {
    return parent_ ? glm::normalize(parent_->Rotation() * localRotation_) : localRotation_;
}

void Transform::SetRotation(const Quaternion& world) {
    const Quaternion w = glm::normalize(world);
    // World is parent * local, so local is inverse(parent) * world: under a parent yawed 30
    // degrees, a world yaw of 90 is stored as 60.
    localRotation_ = parent_ ? glm::normalize(glm::inverse(parent_->Rotation()) * w) : w;
    ++version_;
}

void Transform::SetPositionAndRotation(const Vector3& position, const Quaternion& rotation) {
    SetPosition(position);
    SetRotation(rotation);
}

void Transform::Rotate(const Vector3& eulerDegrees, Space relativeTo) {
    const Quaternion turn = QuaternionFromEuler(eulerDegrees);
    if (relativeTo == Space::Self) {
        // A turn multiplied on the right acts about the object's own axes; on the left, as in the
        // other branch, about the world's.
        localRotation_ = glm::normalize(localRotation_ * turn);
        ++version_;
    } else {
        SetRotation(turn * Rotation());
    }
}

void Transform::Rotate(const Vector3& axis, float degrees, Space relativeTo) {
    const Quaternion turn = AngleAxis(degrees, axis);
    if (relativeTo == Space::Self) {
        localRotation_ = glm::normalize(localRotation_ * turn);
        ++version_;
    } else {
        SetRotation(turn * Rotation());
    }
}

void Transform::LookAt(const Vector3& point, const Vector3& up) {
    const Vector3 direction = point - Position();
    // A zero direction gives no heading to turn to.
    if (glm::length(direction) <= 0.0f) return;
    SetRotation(LookRotation(direction, up));
}

Vector3 Transform::TransformPoint(const Vector3& local) const {
    return Vector3(LocalToWorldMatrix() * Vector4(local, 1.0f));
}

Vector3 Transform::InverseTransformPoint(const Vector3& world) const {
    return Vector3(glm::inverse(LocalToWorldMatrix()) * Vector4(world, 1.0f));
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent_) {
        if (t == &ancestor) return true;
    }
    return false;
}

bool Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return true;
    // IsChildOf starts at the transform itself, so this also refuses self-parenting. A cycle would
    // keep the walks up the parents from ending.
    if (parent && parent->IsChildOf(*this)) return false;
    // Read before parent_ changes, since both values are derived through it.
    const Vector3 position = Position();
    const Quaternion rotation = Rotation();
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    parent_ = parent;
    ++version_;
    if (parent_) parent_->children_.push_back(this);
    if (worldPositionStays) {
        // These convert through the new parent. The local scale is left alone, so the world scale
        // may change.
        SetPosition(position);
        SetRotation(rotation);
    }
    owner_->OnParentChanged();
    return true;
}

Transform& Transform::Root() {
    Transform* t = this;
    while (t->parent_)
        t = t->parent_;
    return *t;
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        // "Panel/Button" gives the part "Panel" and leaves "Button". Empty parts are skipped, and
        // an empty path yields this transform.
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part.empty()) continue;
        const Transform* next = nullptr;
        for (const Transform* child : current->children_) {
            if (child->Object().Name() == part) {
                next = child;
                break;
            }
        }
        if (!next) return nullptr;
        current = next;
    }
    return const_cast<Transform*>(current);
}

}  // namespace engine

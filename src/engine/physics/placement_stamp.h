#pragma once
// Whether an object's placement in the world may have changed since a moment: the versions of
// its transform and of every parent above it, as they were then. Internal to the physics module,
// which pushes into Bullet only the colliders and bodies whose placement, scale or chain of
// parents changed since the last step; most of a level (the scenery, the creatures standing
// still) has not.
//
//   detail::PlacementStamp stamp;
//   if (!stamp.Matches(object.transform)) {
//       ... read Position(), Rotation(), the world scale, the attached Rigidbody ...
//       stamp.Take(object.transform);
//   }
//
// A re-parented transform counts as changed itself (Transform::Version), so a matching stamp
// also means the chain is the same one; SameChain asks that alone, for what depends only on the
// hierarchy. Chains deeper than kMaxDepth never match: they are read
// afresh each time, as if they had moved.

#include <array>
#include <cstdint>

#include "engine/core/transform.h"

namespace engine::detail {

class PlacementStamp {
public:
    static constexpr std::size_t kMaxDepth = 8;

    bool Matches(const Transform& transform) const {
        if (!valid_) return false;
        std::size_t i = 0;
        for (const Transform* t = &transform; t; t = t->Parent(), ++i) {
            if (i == length_ || marks_[i].transform != t || marks_[i].version != t->Version()) {
                return false;
            }
        }
        return i == length_;
    }

    // Whether the chain is the one last taken, the same transforms in the same order, whatever
    // their versions: what hangs on the hierarchy alone (the Rigidbody a collider moves with)
    // is then still good even though something along the chain has moved.
    bool SameChain(const Transform& transform) const {
        if (!valid_) return false;
        std::size_t i = 0;
        for (const Transform* t = &transform; t; t = t->Parent(), ++i) {
            if (i == length_ || marks_[i].transform != t) return false;
        }
        return i == length_;
    }

    void Take(const Transform& transform) {
        std::size_t i = 0;
        for (const Transform* t = &transform; t; t = t->Parent(), ++i) {
            if (i == kMaxDepth) {
                valid_ = false;
                return;
            }
            marks_[i] = {t, t->Version()};
        }
        length_ = i;
        valid_ = true;
    }

    // Matches nothing until the next Take.
    void Clear() { valid_ = false; }

private:
    struct Mark {
        const Transform* transform = nullptr;
        std::uint32_t version = 0;
    };
    std::array<Mark, kMaxDepth> marks_{};
    std::size_t length_ = 0;  // at most kMaxDepth
    bool valid_ = false;
};

}  // namespace engine::detail

#pragma once
// The name of a live scene object or component: a slot and a generation. Once the object is
// destroyed its slot's generation moves on, so an old id names nothing (see ref.h, which keeps
// references to objects in ids).

#include <cstdint>

namespace engine {

struct ObjectId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;  // 0 never names a live object

    bool Valid() const { return generation != 0; }
    friend bool operator==(ObjectId a, ObjectId b) = default;
};

}  // namespace engine

#pragma once
// Places rectangles in a texture atlas one at a time, as they arrive, growing the atlas when
// they no longer fit. Pure arithmetic: the caller owns the pixels and copies each picture to the
// place it is given (the sprite atlas does; tests check the places).
//
//   AtlasPacker packer({.width = 256, .height = 256, .maxSize = 2048, .padding = 2});
//   if (auto at = packer.Pack(48, 32)) CopyInto(pixels, packer.Width(), *at);
//   else ...;   // larger than maxSize, or the atlas is full
//
// Shelves: rectangles sit on horizontal shelves, left to right; a rectangle goes on the first
// shelf it fits on that is no more than half again as tall as it is (so small icons do not waste
// a tall shelf), else on a new shelf above the last one. When neither works the atlas doubles
// its shorter side (its height when square) up to maxSize, and tries again: a taller atlas gains
// room for shelves, a wider one lengthens every shelf. Places never move, so what was packed
// keeps its texels (the caller re-strides its rows when the width grows).
//
// Every rectangle keeps `padding` empty texels from its neighbours and from the atlas's edges,
// so that a sampler filtering at a rectangle's edge never reads another one.

#include <optional>
#include <vector>

#include <glm/vec2.hpp>

namespace engine {

struct AtlasPackerSettings {
    int width = 256;  // the starting size
    int height = 256;
    int maxSize = 2048;  // neither side grows past this
    int padding = 2;
};

class AtlasPacker {
public:
    explicit AtlasPacker(AtlasPackerSettings settings = {});

    // The top-left texel (rows counted from the top, as images store them) of a free w × h
    // area, or nothing when it cannot fit even in the largest atlas. Sizes below one texel are
    // refused.
    std::optional<glm::ivec2> Pack(int w, int h);

    int Width() const { return width_; }
    int Height() const { return height_; }

private:
    struct Shelf {
        int y = 0;       // its top row
        int height = 0;  // its tallest rectangle
        int used = 0;    // texels from the left taken, padding included
    };

    std::optional<glm::ivec2> Place(int w, int h);

    AtlasPackerSettings settings_;
    int width_ = 0;
    int height_ = 0;
    std::vector<Shelf> shelves_;
};

}  // namespace engine

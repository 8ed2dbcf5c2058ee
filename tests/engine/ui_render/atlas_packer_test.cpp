// The atlas packer: rectangles keep their padding from each other and from the edges, the
// atlas grows by doubling its shorter side only when it must, and what cannot fit is refused.

#include "engine/ui_render/atlas_packer.h"

#include <vector>

#include <gtest/gtest.h>

namespace ui_render_test {
namespace {

using engine::AtlasPacker;

struct Placed {
    glm::ivec2 at;
    glm::ivec2 size;
};

// Every rectangle lies `padding` inside the atlas and `padding` away from every other one.
void ExpectApartAndInside(const std::vector<Placed>& placed, const AtlasPacker& packer,
                          int padding) {
    for (std::size_t i = 0; i < placed.size(); ++i) {
        const Placed& a = placed[i];
        SCOPED_TRACE(testing::Message() << "rectangle " << i << " at " << a.at.x << ", " << a.at.y);
        EXPECT_GE(a.at.x, padding);
        EXPECT_GE(a.at.y, padding);
        EXPECT_LE(a.at.x + a.size.x + padding, packer.Width());
        EXPECT_LE(a.at.y + a.size.y + padding, packer.Height());
        for (std::size_t j = 0; j < i; ++j) {
            const Placed& b = placed[j];
            const bool apart =
                a.at.x >= b.at.x + b.size.x + padding || b.at.x >= a.at.x + a.size.x + padding ||
                a.at.y >= b.at.y + b.size.y + padding || b.at.y >= a.at.y + a.size.y + padding;
            EXPECT_TRUE(apart) << "too close to rectangle " << j;
        }
    }
}

TEST(AtlasPackerTest, RectanglesOfMixedSizesKeepTheirPaddingAndStayInside) {
    AtlasPacker packer({.width = 64, .height = 64, .maxSize = 512, .padding = 2});
    const glm::ivec2 sizes[] = {{30, 30}, {10, 10}, {12, 28}, {60, 8},  {5, 5},   {64, 20},
                                {33, 47}, {1, 1},   {20, 20}, {21, 20}, {19, 30}, {100, 3}};
    std::vector<Placed> placed;
    for (int round = 0; round < 4; ++round) {
        for (const glm::ivec2& size : sizes) {
            const auto at = packer.Pack(size.x, size.y);
            ASSERT_TRUE(at) << size.x << " x " << size.y;
            placed.push_back({*at, size});
        }
    }
    ExpectApartAndInside(placed, packer, 2);
}

TEST(AtlasPackerTest, TheAtlasGrowsItsShorterSideOnlyWhenItMust) {
    AtlasPacker packer({.width = 64, .height = 64, .maxSize = 256, .padding = 1});
    // The atlas after each 30 × 30: two fit across 64 texels (1 + 30 + 1 + 30 + 1) and two
    // shelves down; then the square atlas grows taller, and the tall one wider, which lengthens
    // the first shelf.
    const glm::ivec2 sizes[] = {{64, 64},  {64, 64},  {64, 64},  {64, 64},  {64, 128},
                                {64, 128}, {64, 128}, {64, 128}, {128, 128}};
    std::vector<Placed> placed;
    for (const glm::ivec2& size : sizes) {
        const auto at = packer.Pack(30, 30);
        ASSERT_TRUE(at);
        placed.push_back({*at, {30, 30}});
        EXPECT_EQ(glm::ivec2(packer.Width(), packer.Height()), size) << placed.size();
    }
    EXPECT_EQ(placed.back().at, glm::ivec2(63, 1)) << "on the first shelf, now longer";
    ExpectApartAndInside(placed, packer, 1);
}

TEST(AtlasPackerTest, ALowRectangleStartsItsOwnShelfRatherThanWastingATallOne) {
    AtlasPacker packer({.width = 256, .height = 256, .maxSize = 256, .padding = 2});
    const auto tall = packer.Pack(40, 40);
    const auto near = packer.Pack(20, 30);  // within half again of 40: on the same shelf
    const auto low = packer.Pack(20, 10);   // a shelf of its own, under the first
    ASSERT_TRUE(tall && near && low);
    EXPECT_EQ(near->y, tall->y);
    EXPECT_GT(near->x, tall->x);
    EXPECT_GE(low->y, tall->y + 40 + 2);
}

TEST(AtlasPackerTest, WhatCannotFitIsRefused) {
    struct Case {
        const char* name;
        int w, h;
    };
    const Case refused[] = {{"no width", 0, 10},
                            {"negative height", 10, -1},
                            {"wider than the largest atlas with its padding", 61, 10},
                            {"taller than the largest atlas with its padding", 10, 61}};
    for (const Case& c : refused) {
        AtlasPacker packer({.width = 16, .height = 16, .maxSize = 64, .padding = 2});
        EXPECT_FALSE(packer.Pack(c.w, c.h)) << c.name;
    }
    // A full atlas refuses more, and a refusal leaves room for what still fits.
    AtlasPacker packer({.width = 64, .height = 64, .maxSize = 64, .padding = 2});
    EXPECT_TRUE(packer.Pack(60, 60)) << "exactly the largest with its padding";
    EXPECT_FALSE(packer.Pack(1, 1));

    AtlasPacker two({.width = 64, .height = 64, .maxSize = 64, .padding = 2});
    ASSERT_TRUE(two.Pack(60, 28));
    EXPECT_FALSE(two.Pack(60, 40));
    EXPECT_TRUE(two.Pack(60, 28));
}

}  // namespace
}  // namespace ui_render_test

/*
 * Tries each rectangle at the current size, then enlarges the atlas and retries until it fits or
 * both sides are at the maximum.
 */
#include "engine/ui_render/atlas_packer.h"

#include <algorithm>

namespace engine {

AtlasPacker::AtlasPacker(AtlasPackerSettings settings) : settings_(settings) {
    settings_.maxSize = std::max(settings_.maxSize, 1);
    settings_.padding = std::max(settings_.padding, 0);
    width_ = std::clamp(settings_.width, 1, settings_.maxSize);
    height_ = std::clamp(settings_.height, 1, settings_.maxSize);
}

std::optional<glm::ivec2> AtlasPacker::Pack(int w, int h) {
    const int pad = settings_.padding;
    if (w < 1 || h < 1) return std::nullopt;
    // Checked before the loop, so a hopeless rectangle does not grow the atlas for nothing.
    if (w + 2 * pad > settings_.maxSize || h + 2 * pad > settings_.maxSize) return std::nullopt;
    for (;;) {
        if (auto at = Place(w, h)) return at;
        if (width_ >= settings_.maxSize && height_ >= settings_.maxSize) return std::nullopt;
        // From 256 × 256 the height doubles first, then the width; a side at the maximum leaves
        // growth to the other.
        const bool taller =
            height_ <= width_ ? height_ < settings_.maxSize : width_ >= settings_.maxSize;
        if (taller) {
            height_ = std::min(height_ * 2, settings_.maxSize);
        } else {
            width_ = std::min(width_ * 2, settings_.maxSize);
        }
    }
}

std::optional<glm::ivec2> AtlasPacker::Place(int w, int h) {
    const int pad = settings_.padding;
    for (Shelf& shelf : shelves_) {
        // A rectangle 20 high may use a shelf up to 30 high (60 <= 60), but not one of 32 (64 >
        // 60).
        const bool fitsHeight = h <= shelf.height && 2 * shelf.height <= 3 * h;
        if (fitsHeight && shelf.used + w + pad <= width_) {
            const glm::ivec2 at{shelf.used, shelf.y};
            shelf.used += w + pad;
            return at;
        }
    }
    const int top = shelves_.empty() ? pad : shelves_.back().y + shelves_.back().height + pad;
    if (top + h + pad > height_ || pad + w + pad > width_) return std::nullopt;
    shelves_.push_back({top, h, pad + w + pad});
    return glm::ivec2{pad, top};
}

}  // namespace engine

#pragma once
// The grounds' textures, drawn by code as tileable 128 × 128 pictures and written as PNG: fine
// grain and scattered pebbles on near-white sand, soft drifts and sparkles on snow. They are
// pale, so that the ground's own colour (which multiplies them) stays the map's colour.

#include <string>

namespace tools {

// PNG bytes.
std::string SandTexture();
std::string SnowTexture();

}  // namespace tools

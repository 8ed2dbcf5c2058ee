/*
 * Loads PNG pictures by name on first request and gathers them in one RGBA pixel buffer, handing
 * out a record of where each lies. Results, failures included, are kept by name, so a repeated
 * request is answered without touching the disk. A load checks the name, the file and the
 * picture's size before decoding, then packs, grows the buffer if the packer grew, and copies the
 * pixels in. A JSON file beside the picture may add a border; trouble with it costs the border,
 * not the sprite.
 */
#include "engine/ui_render/sprite_atlas.h"

#include <stb_image.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

#include <fmt/format.h>

#include "engine/core/asset_name.h"
#include "engine/core/log.h"

namespace engine {
namespace {

constexpr int kStartSize = 256;
// 64 MiB is 67,108,864 bytes, far below the largest int, so the cast of the size in Load cannot
// overflow.
constexpr std::size_t kLargestFile = 64u << 20;  // stb_image counts bytes in an int

// `ok` says only that the file opened: an empty file gives true and no bytes, so Load tests for
// emptiness itself.
std::vector<unsigned char> ReadFile(const std::filesystem::path& path, bool& ok) {
    std::ifstream in(path, std::ios::binary);
    ok = static_cast<bool>(in);
    if (!ok) return {};
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Gives every fully transparent texel the average colour of its visible neighbours (alpha stays
// 0), so that filtering across a picture's outline blends towards its own colours, not black.
void BleedColourIntoClearTexels(std::vector<std::uint8_t>& rgba, int w, int h) {
    const std::vector<std::uint8_t> source = rgba;
    const auto at = [&](int x, int y) { return (static_cast<std::size_t>(y) * w + x) * 4; };
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (source[at(x, y) + 3] != 0) continue;
            int sum[3] = {0, 0, 0};
            int count = 0;
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
                    const std::size_t n = at(nx, ny);
                    if (source[n + 3] == 0) continue;
                    for (int c = 0; c < 3; ++c)
                        sum[c] += source[n + c];
                    ++count;
                }
            }
            // With no visible neighbour the texel keeps its colour, and there is no division by
            // zero. Otherwise the average is rounded down: two neighbours with red 200 and 101
            // give 301 / 2 = 150.
            if (count == 0) continue;
            for (int c = 0; c < 3; ++c)
                rgba[at(x, y) + c] = static_cast<std::uint8_t>(sum[c] / count);
        }
    }
}

}  // namespace

SpriteAtlas::SpriteAtlas(std::filesystem::path folder)
    : folder_(std::move(folder)),
      packer_(
          {.width = kStartSize, .height = kStartSize, .maxSize = kMaxSize, .padding = kPadding}),
      pixels_(static_cast<std::size_t>(kStartSize) * kStartSize * 4, 0) {}

SpriteAtlas::~SpriteAtlas() = default;

bool SpriteAtlas::IsValidName(std::string_view name) {
    return IsAssetName(name);
}

// `problem` is written only by the call that tries the load; later calls for the same failed name
// return null and leave it alone. The sprite lives behind a unique_ptr, so the returned pointer
// stays good when other entries are added.
const Sprite* SpriteAtlas::Find(std::string_view name, std::string* problem) {
    if (auto it = entries_.find(name); it != entries_.end()) return it->second.sprite.get();
    std::string why;
    Entry entry{Load(name, why)};
    if (!entry.sprite && problem) *problem = std::move(why);
    return entries_.emplace(std::string(name), std::move(entry)).first->second.sprite.get();
}

std::unique_ptr<Sprite> SpriteAtlas::Load(std::string_view name, std::string& problem) {
    // The name becomes part of a file path below, so it is checked before any path is built.
    if (!IsValidName(name)) {
        problem = fmt::format(
            "'{}' is not a sprite name (a path under sprites/ of letters, digits, spaces, '_', "
            "'-' and '.', without \"..\")",
            name);
        return nullptr;
    }
    if (folder_.empty()) {
        problem = fmt::format("no sprite '{}': no sprites folder is set", name);
        return nullptr;
    }
    const std::filesystem::path file = folder_ / (std::string(name) + ".png");
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        problem = fmt::format("no sprite '{}': {} does not exist", name, file.string());
        return nullptr;
    }
    bool readable = false;
    const std::vector<unsigned char> bytes = ReadFile(file, readable);
    if (!readable || bytes.empty() || bytes.size() > kLargestFile) {
        problem = fmt::format("sprite '{}': {} cannot be read", name, file.string());
        return nullptr;
    }
    // The size first, so that a picture too large for the atlas is never decoded.
    int w = 0, h = 0, channels = 0;
    const int size = static_cast<int>(bytes.size());
    if (!stbi_info_from_memory(bytes.data(), size, &w, &h, &channels)) {
        problem = fmt::format("sprite '{}': {} is not a picture stb_image reads ({})", name,
                              file.string(), stbi_failure_reason());
        return nullptr;
    }
    // The padding counts on both sides, so the largest picture is 2 * kPadding smaller than the
    // atlas each way.
    if (w + 2 * kPadding > kMaxSize || h + 2 * kPadding > kMaxSize) {
        problem =
            fmt::format("sprite '{}': {} is {} × {}, larger than the {} × {} atlas takes", name,
                        file.string(), w, h, kMaxSize - 2 * kPadding, kMaxSize - 2 * kPadding);
        return nullptr;
    }
    // The final 4 asks for RGBA whatever the file holds; `channels` still reports the file's own
    // count, so sizes below use 4.
    stbi_uc* decoded = stbi_load_from_memory(bytes.data(), size, &w, &h, &channels, 4);
    if (!decoded) {
        problem = fmt::format("sprite '{}': {} is not a picture stb_image reads ({})", name,
                              file.string(), stbi_failure_reason());
        return nullptr;
    }
    // Copied so that stb_image's buffer can be freed at once and the return below has nothing to
    // release.
    std::vector<std::uint8_t> rgba(decoded, decoded + static_cast<std::size_t>(w) * h * 4);
    stbi_image_free(decoded);

    // Read before Pack, which may enlarge the packer: Restride needs the old width to find the
    // rows already stored.
    const int oldWidth = packer_.Width(), oldHeight = packer_.Height();
    const auto at = packer_.Pack(w, h);
    if (!at) {
        problem =
            fmt::format("sprite '{}': the {} × {} sprite atlas is full", name, kMaxSize, kMaxSize);
        return nullptr;
    }
    // Must come before Blit, which works out its offsets from the packer's current width.
    Restride(oldWidth, oldHeight);
    BleedColourIntoClearTexels(rgba, w, h);
    Blit(rgba.data(), w, h, at->x, at->y);
    ++version_;
    ++loaded_;

    auto sprite = std::make_unique<Sprite>();
    sprite->name = std::string(name);
    sprite->width = w;
    sprite->height = h;
    // Kept in texels, not fractions of the atlas, so they stay right when it grows. A 32 × 16
    // picture packed at (10, 20) gets (10, 20) and (42, 36), without the ring around it.
    sprite->texMin = Vector2(*at);
    sprite->texMax = Vector2(*at + glm::ivec2(w, h));

    const std::filesystem::path sidecarFile = folder_ / (std::string(name) + ".json");
    // A missing sidecar is ordinary: the sprite keeps its default border and nothing is logged.
    if (std::filesystem::is_regular_file(sidecarFile, ec)) {
        bool ok = false;
        const std::vector<unsigned char> text = ReadFile(sidecarFile, ok);
        SpriteSidecar sidecar;
        std::string error;
        const std::string where = sidecarFile.string();
        if (!ok) {
            Log::Warning(fmt::format("{}: cannot be read; sprite '{}' has no border", where, name));
        } else if (!ParseSpriteSidecar(
                       std::string_view(reinterpret_cast<const char*>(text.data()), text.size()),
                       where, sidecar, error)) {
            Log::Warning(fmt::format("{}; sprite '{}' has no border", error, name));
        } else if (const SpriteBorder& b = sidecar.border;
                   b.left + b.right > w || b.bottom + b.top > h) {
            Log::Warning(fmt::format(
                "{}: border: [{}, {}, {}, {}] does not fit the {} × {} picture; sprite '{}' has "
                "no border",
                where, b.left, b.bottom, b.right, b.top, w, h, name));
        } else {
            // Opposite borders may meet but not overlap: on a picture 32 wide, left 20 with right
            // 12 passes, and 20 with 13 does not.
            sprite->border = b;
        }
    }
    return sprite;
}

// Moves each stored row to its place in the wider buffer; merely resizing the vector would leave
// rows at the old spacing and scramble the pictures. Going from 256 to 512 texels wide, row 1
// moves from byte 1024 to byte 2048. Texel coordinates do not change, and the new area is
// transparent black. Neither side may have shrunk.
void SpriteAtlas::Restride(int oldWidth, int oldHeight) {
    const int width = packer_.Width(), height = packer_.Height();
    if (width == oldWidth && height == oldHeight) return;
    std::vector<std::uint8_t> grown(static_cast<std::size_t>(width) * height * 4, 0);
    for (int y = 0; y < oldHeight; ++y) {
        std::memcpy(grown.data() + static_cast<std::size_t>(y) * width * 4,
                    pixels_.data() + static_cast<std::size_t>(y) * oldWidth * 4,
                    static_cast<std::size_t>(oldWidth) * 4);
    }
    pixels_ = std::move(grown);
}

// (x, y) is the picture's own corner, not the ring's. Writing runs from x - 1 to x + w and from y
// - 1 to y + h, so the packer must leave at least one texel free on every side.
void SpriteAtlas::Blit(const std::uint8_t* rgba, int w, int h, int x, int y) {
    const int width = packer_.Width();
    // Destination rows and columns from -1 to the size: the ring outside repeats the edge.
    for (int row = -1; row <= h; ++row) {
        // For a height of 16, row -1 reads row 0 and row 16 reads row 15. Columns do the same, so
        // each corner of the ring repeats the picture's corner texel.
        const int from = std::clamp(row, 0, h - 1);
        for (int column = -1; column <= w; ++column) {
            const int fromColumn = std::clamp(column, 0, w - 1);
            std::memcpy(
                pixels_.data() + (static_cast<std::size_t>(y + row) * width + x + column) * 4,
                rgba + (static_cast<std::size_t>(from) * w + fromColumn) * 4, 4);
        }
    }
}

}  // namespace engine

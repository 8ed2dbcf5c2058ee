#pragma once
// The interface's pictures: PNG files under a sprites folder (the assets' `sprites/`), found by
// name, read with stb_image and packed into one RGBA atlas that a renderer uploads as a texture.
//
//   SpriteAtlas sprites(assets.Root() / "sprites");
//   std::string problem;
//   if (const Sprite* s = sprites.Find("ui/pause", &problem)) Draw(s->texMin, s->texMax);
//   else if (!problem.empty()) Log::Warning(problem);   // once per name
//
// Names. A sprite's name is its path under the folder without ".png": "ui/pause" is
// sprites/ui/pause.png. Names are asset names (engine/core/asset_name.h: parts separated by '/',
// each of letters, digits, ' ', '_', '-' and '.', none empty and none starting with '.'), so that
// a name read from scene data cannot reach outside the folder (no "..", no absolute paths, no
// backslashes).
//
// Loading. A name is loaded the first time it is asked for, with its sidecar (SpriteSidecar: the
// border of a sliced drawing) when one lies beside the picture. A name that cannot be loaded (a
// bad name, no file, a file that is no picture, one too large for the atlas) is remembered as
// failed: the first Find says why, later ones return null without a word, and the file is not
// tried again. A sidecar that is malformed, or whose border does not fit its picture, is logged
// with the file and the place; the picture still loads, without a border.
//
// The atlas. Pictures are packed by AtlasPacker, 2 texels apart, and never move, so a sprite's
// texels stay valid as the atlas grows (up to 2048 × 2048). Texels are RGBA8, rows top-down, with
// straight (not premultiplied) alpha. Each picture's edge texels are repeated into the gap around
// it and its fully transparent texels take the colour of their visible neighbours, so a bilinear
// sampler shows neither dark fringes nor a neighbour's edge. Version() changes whenever the
// pixels do.
//
// Find costs one hashed lookup and allocates nothing once a name has been tried.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/math.h"
#include "engine/ui_render/atlas_packer.h"
#include "engine/ui_render/sprite_sidecar.h"

namespace engine {

struct Sprite {
    std::string name;
    int width = 0;  // of its picture, in pixels
    int height = 0;
    Vector2 texMin{0.0f};  // atlas texels of the picture's top-left corner
    Vector2 texMax{0.0f};  // and of its bottom-right one
    SpriteBorder border;   // from its sidecar; fits the picture
};

class SpriteAtlas {
public:
    static constexpr int kMaxSize = 2048;
    static constexpr int kPadding = 2;

    // Sprites come from `folder`; an empty path has no files (every name fails).
    explicit SpriteAtlas(std::filesystem::path folder = {});
    ~SpriteAtlas();
    SpriteAtlas(const SpriteAtlas&) = delete;
    SpriteAtlas& operator=(const SpriteAtlas&) = delete;

    const std::filesystem::path& Folder() const { return folder_; }

    // The sprite of this name, loaded on first use; null when it cannot be. When a name fails
    // for the first time `problem` (if given) receives why, naming the sprite and the file;
    // otherwise it is left alone.
    const Sprite* Find(std::string_view name, std::string* problem = nullptr);

    // Whether `name` is well formed (see the top of this file); says nothing of the file.
    static bool IsValidName(std::string_view name);

    int Width() const { return packer_.Width(); }
    int Height() const { return packer_.Height(); }
    // Width() × Height() texels, four bytes each, rows top-down.
    const std::vector<std::uint8_t>& Pixels() const { return pixels_; }
    std::uint32_t Version() const { return version_; }
    // Sprites loaded so far.
    std::size_t Count() const { return loaded_; }

private:
    struct Entry {
        std::unique_ptr<Sprite> sprite;  // null: the name failed
    };
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const {
            return std::hash<std::string_view>{}(s);
        }
    };

    // Reads and packs `name`; null with `problem` set when it cannot.
    std::unique_ptr<Sprite> Load(std::string_view name, std::string& problem);
    // Makes room for the packer's current size, keeping every row where it was.
    void Restride(int oldWidth, int oldHeight);
    // Copies a picture to (x, y) with its edges repeated one texel around it.
    void Blit(const std::uint8_t* rgba, int w, int h, int x, int y);

    std::filesystem::path folder_;
    AtlasPacker packer_;
    std::vector<std::uint8_t> pixels_;
    std::uint32_t version_ = 0;
    std::size_t loaded_ = 0;
    std::unordered_map<std::string, Entry, NameHash, std::equal_to<>> entries_;
};

}  // namespace engine

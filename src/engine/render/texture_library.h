#pragma once
// The surface textures a world's renderers draw with, by name: "ground/sand" is
// assets/textures/ground/sand.png. Each picture is read once, on first use, into RGBA pixels; a
// file that cannot be read (missing, not a PNG, not square with a power-of-two side up to 1024)
// is logged once, naming the file, and the surfaces that name it draw untextured.
//
//   std::optional<int> sand = engine::TextureLibrary::Of(world).Find("ground/sand");
//
// Texture indices never change while the library lives, so a renderer may upload a texture
// once (with its mipmaps) and keep it; Token() tells it when the library it uploaded from has
// gone.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

class World;

struct TexturePixels {
    int size = 0;                    // width and height
    std::vector<std::uint8_t> rgba;  // size × size × 4, rows from the top
};

class TextureLibrary {
public:
    // The library of `world`, made on first use, reading the textures folder of its AssetStore.
    static TextureLibrary& Of(World& world);

    TextureLibrary() = default;
    explicit TextureLibrary(std::filesystem::path folder) : folder_(std::move(folder)) {}

    // The index of texture `name`, read on first use; nullopt when it cannot be read.
    std::optional<int> Find(std::string_view name);
    std::size_t Count() const { return textures_.size(); }
    const TexturePixels& Pixels(int index) const {
        return textures_[static_cast<std::size_t>(index)];
    }

    std::weak_ptr<const int> Token() const { return token_; }

    static constexpr int kLargestSide = 1024;

private:
    std::filesystem::path folder_;
    std::unordered_map<std::string, std::optional<int>> names_;
    std::vector<TexturePixels> textures_;
    std::shared_ptr<const int> token_ = std::make_shared<const int>(0);
};

}  // namespace engine

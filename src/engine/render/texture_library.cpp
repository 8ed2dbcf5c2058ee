/*
 * Turns texture names into indices of decoded RGBA pictures, with one library among each world's
 * services. Find checks the name, then the file's header, then decodes. Failures are remembered
 * like successes, so a bad name costs one warning and is not tried again.
 */
#include "engine/render/texture_library.h"

#include <fmt/format.h>
#include <stb_image.h>

#include "engine/core/log.h"
#include "engine/core/services.h"
#include "engine/core/world.h"
#include "engine/scene/asset_store.h"

namespace engine {

TextureLibrary& TextureLibrary::Of(World& world) {
    Services& services = world.GetServices();
    if (TextureLibrary* library = services.Find<TextureLibrary>()) return *library;
    const AssetStore* assets = services.Find<AssetStore>();
    // Without an AssetStore the folder is empty, and Find then refuses the names it is asked for.
    return services.Emplace<TextureLibrary>(assets ? assets->Root() / "textures"
                                                   : std::filesystem::path());
}

std::optional<int> TextureLibrary::Find(std::string_view name) {
    if (const auto found = names_.find(std::string(name)); found != names_.end())
        return found->second;
    // Enters the name as nullopt before anything is tried, so each early return below leaves a
    // remembered failure.
    std::optional<int>& entry = names_[std::string(name)];
    const std::filesystem::path relative(name);
    bool safe = !name.empty() && relative.is_relative() && !folder_.empty();
    // Checked part by part: "ground/sand" passes, "../sand" and "a/../b" do not.
    for (const auto& part : relative) {
        if (part == "..") safe = false;
    }
    if (!safe) {
        Log::Warning(fmt::format("texture \"{}\" is not a name under the textures folder", name));
        return entry;
    }
    const std::filesystem::path file = folder_ / (std::string(name) + ".png");
    int w = 0, h = 0, channels = 0;
    const std::string path = file.string();
    // Reads only the header, so a picture of the wrong size is turned down before memory is spent
    // on decoding it.
    if (!stbi_info(path.c_str(), &w, &h, &channels)) {
        Log::Warning(
            fmt::format("texture \"{}\": {} is not a picture that can be read", name, path));
        return entry;
    }
    // A power of two shares no bit with the number below it: 512 & 511 is 0, but 768 & 767 is 512.
    if (w != h || w <= 0 || w > kLargestSide || (w & (w - 1)) != 0) {
        Log::Warning(fmt::format(
            "texture \"{}\": {} is {} × {}, not a square with a side of a power of two up to {}",
            name, path, w, h, kLargestSide));
        return entry;
    }
    // The 4 asks for RGBA whatever the file holds; `channels` still receives the file's own count.
    stbi_uc* decoded = stbi_load(path.c_str(), &w, &h, &channels, 4);
    if (!decoded) {
        Log::Warning(
            fmt::format("texture \"{}\": {} is not a picture that can be read", name, path));
        return entry;
    }
    TexturePixels pixels;
    pixels.size = w;
    pixels.rgba.assign(decoded,
                       decoded + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    stbi_image_free(decoded);
    entry = static_cast<int>(textures_.size());
    textures_.push_back(std::move(pixels));
    return entry;
}

}  // namespace engine

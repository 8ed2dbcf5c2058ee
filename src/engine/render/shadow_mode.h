#pragma once
// How the sun casts shadows, a setting the player keeps so that a slow device can take the
// cheap kind:
//
//   map   a shadow map over the area around what the camera looks at: the ground, the props and
//         the figures cast shadows on each other (shadow_view.h places it)
//   blob  a soft dark disc under each BlobShadow (the car, the creatures) and nothing else
//   off   none
//
// The choice is the int pref kShadowsPref (0 map, the default; 1 blob; 2 off). `--shadows
// map|blob|off` overrides it for one run (benches, scripts, screenshots) without storing it:
//
//   prefs.SetInt(engine::kShadowsPref, static_cast<int>(engine::ShadowMode::Blob));
//   const engine::ShadowSetting setting = engine::ShadowSettingOf(world);   // each frame
//
// Only a GL renderer acts on it; headless runs do no shadow work at all.

#include <optional>
#include <string_view>

namespace engine {

class World;

enum class ShadowMode : int { Map = 0, Blob = 1, Off = 2 };

inline constexpr std::string_view kShadowsPref = "shadows";

// "map", "blob", "off"; nullopt for anything else.
std::optional<ShadowMode> ParseShadowMode(std::string_view text);
std::string_view ToString(ShadowMode mode);

// What the world's frame is drawn with: the run's override, else the pref, else map. A stored
// value that names no mode reads as map, with `badPref` holding it so that the caller can say so.
struct ShadowSetting {
    ShadowMode mode = ShadowMode::Map;
    std::optional<int> badPref;
};
ShadowSetting ShadowSettingOf(const World& world);

// Makes every frame of `world` use `mode` whatever the pref says (the --shadows flag).
void OverrideShadowMode(World& world, ShadowMode mode);

}  // namespace engine

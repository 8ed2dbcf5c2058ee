// The command line's say in how shadows are drawn, for one run (benches, scripts, screenshots):
//   --shadows map|blob|off
// It overrides the player's pref without storing anything (shadow_mode.h).

#include <fmt/format.h>

#include "engine/automation/automation_table.h"
#include "engine/render/shadow_mode.h"

namespace engine::automation {
namespace {

bool CheckShadowFlag(std::string_view value, std::string& error) {
    if (ParseShadowMode(value)) return true;
    return error = fmt::format("--shadows takes map, blob or off, got \"{}\"", value), false;
}

void ApplyShadowFlag(World& world, std::string_view value) {
    if (const std::optional<ShadowMode> mode = ParseShadowMode(value)) {
        OverrideShadowMode(world, *mode);
    }
}

HS_REGISTER_AUTOMATION(ShadowsFlag) {
    table.Add(FlagDefinition{"--shadows", "map|blob|off",
                             "draw shadows this way instead of as the prefs say", &CheckShadowFlag,
                             &ApplyShadowFlag});
}

}  // namespace
}  // namespace engine::automation

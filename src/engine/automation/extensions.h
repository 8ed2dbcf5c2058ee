#pragma once
// Script commands and expressions whose machinery lives outside the engine core: the ad
// networks (`ads`, `ad:...`), the autopilot and screenshots. The modules that provide them
// install a handler here when they start; a script that uses one nobody installed is refused
// before it runs, saying that the feature is not available yet.

#include <functional>
#include <optional>
#include <string>

#include "engine/automation/script.h"

namespace engine::automation {

struct Extensions {
    // Each returns false with `error` filled when the request cannot be carried out.
    std::function<bool(const cmd::Ads& command, std::string& error)> ads;
    std::function<bool(bool on, std::string& error)> autopilot;
    // The value of an `ad:NETWORK:FORMAT:WHAT` expression, or nullopt with `error`.
    std::function<std::optional<std::string>(const Expr& expr, std::string& error)> adValue;
    std::function<bool(const std::string& file, std::string& error)> screenshot;
};

// The process's handlers; modules fill them in at start-up.
Extensions& InstalledExtensions();

}  // namespace engine::automation

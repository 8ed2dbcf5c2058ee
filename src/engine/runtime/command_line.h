#pragma once
// The game's command line: the runtime's own options, and the flags that modules, packages and
// the game add to the AutomationTable (--network, --autopilot), which are checked here and
// applied to the world once it exists.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class World;
namespace automation {
struct FlagDefinition;
}

struct CommandLine {
    bool headless = false;
    bool offscreen = false;
    std::string script;
    std::string dataDir;
    std::string assetsDir;
    std::string scene;          // start here instead of build index 0
    std::optional<int> frames;  // headless without a script: run this many frames, then quit
    double frameTime = 1.0 / 60.0;
    int windowWidth = 1280;  // the window's size (--size), in screen units
    int windowHeight = 720;
    bool quiet = false;
    bool help = false;
    bool version = false;
    // The table's flags that were given, with their values (empty for a flag without one), in
    // command-line order.
    std::vector<std::pair<const automation::FlagDefinition*, std::string>> flags;

    // Whether the flag named `name` was given.
    bool Has(std::string_view name) const;
};

// Applies the table's flags that were given to the world, in order.
void ApplyFlags(const CommandLine& options, World& world);

// Parses argv (without the program name). False with `error` for an unknown flag or a bad value.
bool ParseCommandLine(const std::vector<std::string>& args, CommandLine& out, std::string& error);

// The text of --help, the table's flags included.
std::string HelpText();

}  // namespace engine

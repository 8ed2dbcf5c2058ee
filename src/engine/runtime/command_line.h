#pragma once
// The game's command line.

#include <optional>
#include <string>
#include <vector>

#include "engine/app/network_reachability.h"

namespace engine {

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
    std::optional<NetworkReachability> network;
    bool autopilot = false;
    bool quiet = false;
    bool help = false;
    bool version = false;
};

// Parses argv (without the program name). False with `error` for an unknown flag or a bad value.
bool ParseCommandLine(const std::vector<std::string>& args, CommandLine& out, std::string& error);

// The text of --help.
std::string HelpText();

}  // namespace engine

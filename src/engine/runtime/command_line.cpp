/*
 * Turns the argument list into a CommandLine, stopping at the first argument it cannot accept. The
 * runtime's own options are matched by name; anything else is looked up in the AutomationTable,
 * where the --network flag defined here is registered too. A table flag is handled in two stages:
 * its check runs during parsing, when there is no world yet, and ApplyFlags runs its apply later
 * with the stored text. The help text is put together from a fixed part and the same table.
 */
#include "engine/runtime/command_line.h"

#include <charconv>
#include <cmath>
#include <string_view>

#include <fmt/format.h>

#include "engine/app/app.h"
#include "engine/app/network_reachability.h"
#include "engine/automation/automation_table.h"
#include "engine/core/services.h"
#include "engine/core/std_compat.h"
#include "engine/core/world.h"

namespace engine {
namespace {

bool CheckNetwork(std::string_view value, std::string& error) {
    if (ParseReachability(value)) return true;
    // The comma operator sets the message and then yields false as the result.
    return error = fmt::format("--network takes none, carrier or lan, got \"{}\"", value), false;
}

void ApplyNetwork(World& world, std::string_view value) {
    // The flag's value is kept as text, so it is parsed again here, after CheckNetwork has already
    // accepted it. In a world without an App the flag does nothing.
    if (App* app = world.GetServices().Find<App>()) {
        app->SetReachabilityOverride(ParseReachability(value));
    }
}

HS_REGISTER_AUTOMATION(NetworkFlag) {
    // The value name does more than fill the help text: because it is not empty, the parser takes
    // the next argument as the flag's value.
    table.Add(automation::FlagDefinition{"--network", "none|carrier|lan",
                                         "report this network reachability instead of the system's",
                                         &CheckNetwork, &ApplyNetwork});
}

constexpr int kSmallestSide = 64;
constexpr int kLargestSide = 8192;

// "2400x1080" into its two sides.
bool ParseSize(std::string_view text, int& width, int& height) {
    // For "2400x1080" x is 4, so the width is read from characters 0 to 3 and the height from 5 to
    // the end.
    const std::size_t x = text.find('x');
    if (x == std::string_view::npos) return false;
    int w = 0, h = 0;
    const char* end = text.data() + text.size();
    auto [pw, ew] = compat::from_chars(text.data(), text.data() + x, w);
    auto [ph, eh] = compat::from_chars(text.data() + x + 1, end, h);
    // Each number must use up its whole part: "2400x1080x2" fails because the height stops at the
    // second x, and "x1080" because the width is empty.
    if (ew != std::errc() || pw != text.data() + x || eh != std::errc() || ph != end) return false;
    if (w < kSmallestSide || h < kSmallestSide || w > kLargestSide || h > kLargestSide) {
        return false;
    }
    // Written only once both sides have passed, so a refused size leaves the caller's values as
    // they were.
    width = w;
    height = h;
    return true;
}

}  // namespace

std::string HelpText() {
    std::string text = R"(Usage: hordesmash [options]

  --headless             no window and no audio device; a fixed frame time, repeatable runs
  --offscreen            a hidden window (for screenshots in CI)
  --script FILE          run an automation script; nothing is loaded until the script's `load`
                         (exit 0: every expect held, 1: one failed, 2: malformed script or data)
  --data-dir DIR         keep the prefs and the log in DIR (default: the user's data folder)
  --assets DIR           read the build list, scenes and templates from DIR
                         (default: ./assets, else the repository this binary was built from)
  --scene NAME           start with this scene instead of build index 0
  --size WIDTHxHEIGHT    the window's size (default 1280x720); 2400x1080 is a phone held flat
  --frames N             without a script: run N frames, then quit (headless default 600)
  --dt SECONDS           the fixed frame time of headless runs (default 0.016667)
  --quiet                print only warnings and errors
  --help                 this text
  --version              the game's version
)";
    for (const auto& flag : automation::AutomationTable::Instance().Flags()) {
        const std::string head =
            flag->valueName.empty() ? flag->name : flag->name + " " + flag->valueName;
        // Descriptions start at column 25, after two spaces and a 23-wide field, in line with the
        // fixed text above. A head of 22 characters still leaves one space; "--network
        // none|carrier|lan" has 26, so its description goes on the next line.
        if (head.size() < 23) {
            text += fmt::format("  {:<23}{}\n", head, flag->help);
        } else {
            text += fmt::format("  {}\n  {:<23}{}\n", head, "", flag->help);
        }
    }
    return text;
}

// Looks only at the table's flags. The runtime's own options have their own fields, so
// Has("--headless") is false even when it was given.
bool CommandLine::Has(std::string_view name) const {
    for (const auto& [flag, value] : flags) {
        if (flag->name == name) return true;
    }
    return false;
}

void ApplyFlags(const CommandLine& options, World& world) {
    for (const auto& [flag, value] : options.flags) {
        // A flag may come without an apply, its presence then being found through Has. One given
        // twice is applied twice, in the order typed.
        if (flag->apply) flag->apply(world, value);
    }
}

// Fields are written as the arguments are read, so after a failure `out` holds the options before
// the bad one. A repeated option overwrites its earlier value, while table flags pile up in the
// list. --help does not end the parsing: a bad argument after it still fails.
bool ParseCommandLine(const std::vector<std::string>& args, CommandLine& out, std::string& error) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& into) {
            if (i + 1 >= args.size()) {
                error = fmt::format("{} needs a value", a);
                return false;
            }
            // Moves the loop's own index on, so that the value is not read as an option on the
            // next turn. The next argument is taken whatever it looks like, leading dashes
            // included.
            into = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") {
            out.headless = true;
        } else if (a == "--offscreen") {
            out.offscreen = true;
        } else if (a == "--quiet") {
            out.quiet = true;
        } else if (a == "--help" || a == "-h") {
            out.help = true;
        } else if (a == "--version") {
            out.version = true;
        } else if (a == "--script") {
            if (!value(out.script)) return false;
        } else if (a == "--data-dir") {
            if (!value(out.dataDir)) return false;
        } else if (a == "--assets") {
            if (!value(out.assetsDir)) return false;
        } else if (a == "--scene") {
            if (!value(out.scene)) return false;
        } else if (a == "--frames") {
            if (!value(v)) return false;
            int n = 0;
            auto [p, ec] = compat::from_chars(v.data(), v.data() + v.size(), n);
            // The end pointer check refuses trailing text such as "60x"; 0 frames is allowed.
            if (ec != std::errc() || p != v.data() + v.size() || n < 0) {
                error = fmt::format("--frames needs a whole number >= 0, got \"{}\"", v);
                return false;
            }
            out.frames = n;
        } else if (a == "--size") {
            if (!value(v)) return false;
            if (!ParseSize(v, out.windowWidth, out.windowHeight)) {
                error = fmt::format("--size needs WIDTHxHEIGHT, each from {} to {}, got \"{}\"",
                                    kSmallestSide, kLargestSide, v);
                return false;
            }
        } else if (a == "--dt") {
            if (!value(v)) return false;
            double s = 0;
            auto [p, ec] = compat::from_chars(v.data(), v.data() + v.size(), s);
            // Written as !(s > 0.0) so that a NaN is refused too, since comparing it with anything
            // gives false; s <= 0.0 would let it through.
            if (ec != std::errc() || p != v.data() + v.size() || !(s > 0.0) || s > 1.0) {
                error = fmt::format("--dt needs seconds above 0 and at most 1, got \"{}\"", v);
                return false;
            }
            out.frameTime = s;
        } else if (const automation::FlagDefinition* flag =
                       automation::AutomationTable::Instance().FindFlag(a)) {
            // Reached only when no built-in option matched, so a table flag with the name of a
            // built-in one would never get here.
            if (!flag->valueName.empty() && !value(v)) return false;
            if (flag->valueName.empty()) v.clear();
            // The check sets the error text itself; a flag without a check takes any value.
            if (flag->check && !flag->check(v, error)) return false;
            // Keeps a pointer to the table's definition, not a copy, so the definition must stay
            // in place for as long as the CommandLine is used.
            out.flags.emplace_back(flag, v);
        } else {
            error = fmt::format("unknown option \"{}\" (see --help)", a);
            return false;
        }
    }
    return true;
}

}  // namespace engine

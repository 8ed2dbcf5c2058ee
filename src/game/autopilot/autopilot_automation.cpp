// The autopilot as scripts and the command line switch it:
//   autopilot on|off        (a script command)
//   --autopilot             (a flag: on from the start)

#include <memory>

#include "engine/automation/arguments.h"
#include "engine/automation/automation_table.h"
#include "engine/automation/script_context.h"
#include "game/autopilot/autopilot_director.h"

namespace game {
namespace {

namespace automation = engine::automation;

// One parsed autopilot command. The direction is fixed when it is built, so running it twice asks
// for the same state again instead of toggling.
class AutopilotCommand : public automation::ScriptCommand {
public:
    explicit AutopilotCommand(bool on) : on_(on) {}
    // Reports success each time, as Switch returns nothing to judge by, and leaves the string
    // argument untouched.
    bool Run(automation::ScriptContext& context, std::string&) const override {
        AutopilotDirector::Switch(context.GetWorld(), on_);
        return true;
    }
    std::string Describe() const override { return on_ ? "autopilot on" : "autopilot off"; }

private:
    bool on_;
};

std::unique_ptr<automation::ScriptCommand> ParseAutopilot(automation::Arguments& args) {
    bool on = false;
    // The word is taken first, and Finish is asked only if that worked; a failure of either gives
    // null. For "autopilot off" the local ends false, so the command made switches the bot off.
    if (!args.TakeSwitch({"on", "off"}, on) || !args.Finish()) return nullptr;
    return std::make_unique<AutopilotCommand>(on);
}

void SwitchOn(engine::World& world, std::string_view) {
    AutopilotDirector::Switch(world, true);
}

}  // namespace

HS_REGISTER_AUTOMATION(Autopilot) {
    table.Add(automation::CommandDefinition{"autopilot", "autopilot on|off", &ParseAutopilot});
    table.Add(automation::FlagDefinition{"--autopilot", "",
                                         "a bot drives the player's character at the creatures",
                                         nullptr, &SwitchOn});
}

}  // namespace game

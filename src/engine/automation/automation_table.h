#pragma once
// The table of everything a script or the command line can name: script commands, expression
// words and command-line flags. The engine's modules fill in their own and packages and the game
// add theirs the same way, in a registration block that runs before main:
//
//   HS_REGISTER_AUTOMATION(Autopilot) {
//       table.Add(engine::automation::CommandDefinition{"autopilot", "autopilot on|off",
//                                                       &ParseAutopilot});
//       table.Add(engine::automation::FlagDefinition{"--autopilot", "", "a bot drives the car",
//                                                    nullptr, &SwitchAutopilotOn});
//   }
//
// Names are unique: a second definition of a taken name is refused, naming both, and kept in
// Problems() (the program refuses to start while there are any).

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/automation/script_command.h"
#include "engine/automation/script_expression.h"

namespace engine {
class World;
}

namespace engine::automation {

// A command-line flag that a module or package offers (`--autopilot`, `--network lan`).
struct FlagDefinition {
    std::string name;       // "--network"
    std::string valueName;  // what its value looks like ("none|carrier|lan"); empty: no value
    std::string help;       // one line for --help
    // Checks the value before anything runs; null when any value will do.
    bool (*check)(std::string_view value, std::string& error) = nullptr;
    // Applies it to the world once the world exists, before the first scene loads.
    void (*apply)(World& world, std::string_view value) = nullptr;
};

// A part of `dump`'s JSON that a module or package writes: `write` fills the value under `name`
// (the ad networks' state, say), or leaves it null to say nothing.
struct DumpSection {
    std::string name;  // "ads"
    void (*write)(World& world, nlohmann::json& out) = nullptr;
};

class AutomationTable {
public:
    static AutomationTable& Instance();
    // A table of its own (for tests of the table itself).
    AutomationTable() = default;

    bool Add(CommandDefinition command);
    bool Add(ExpressionDefinition expression);
    bool Add(FlagDefinition flag);
    bool Add(DumpSection section);

    const CommandDefinition* FindCommand(std::string_view name) const;
    // The expression written `name` (bare) or `name:...` (with an argument).
    const ExpressionDefinition* FindExpression(std::string_view name, bool withArgument) const;
    const FlagDefinition* FindFlag(std::string_view name) const;

    const std::vector<std::unique_ptr<CommandDefinition>>& Commands() const { return commands_; }
    const std::vector<std::unique_ptr<ExpressionDefinition>>& Expressions() const {
        return expressions_;
    }
    const std::vector<std::unique_ptr<FlagDefinition>>& Flags() const { return flags_; }

    const std::vector<std::unique_ptr<DumpSection>>& DumpSections() const { return sections_; }

    const std::vector<std::string>& Problems() const { return problems_; }

private:
    bool Refuse(std::string problem);

    std::vector<std::unique_ptr<CommandDefinition>> commands_;
    std::vector<std::unique_ptr<ExpressionDefinition>> expressions_;
    std::vector<std::unique_ptr<FlagDefinition>> flags_;
    std::vector<std::unique_ptr<DumpSection>> sections_;
    std::vector<std::string> problems_;
};

}  // namespace engine::automation

// A block that adds definitions to the program's table before main runs. `Name` only has to be
// unique within the file.
#define HS_REGISTER_AUTOMATION(Name)                                                    \
    static void HsAutomation_##Name(::engine::automation::AutomationTable& table);      \
    [[maybe_unused]] static const bool hsAutomation_##Name =                            \
        (HsAutomation_##Name(::engine::automation::AutomationTable::Instance()), true); \
    static void HsAutomation_##Name([[maybe_unused]] ::engine::automation::AutomationTable& table)

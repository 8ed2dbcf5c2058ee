#pragma once
// One command of a script as its parser understood it. The runner validates every command of a
// script (do the names it uses exist?) before any runs, then runs them in order.
//
// A command is defined by its name, a usage line for messages and the documentation, and a
// parser that reads the line's words (Arguments) into a ScriptCommand; modules and packages add
// theirs to the AutomationTable (automation_table.h), as the engine's own commands are.

#include <memory>
#include <string>

namespace engine::automation {

class Arguments;
class ScriptContext;

class ScriptCommand {
public:
    virtual ~ScriptCommand() = default;

    // Checks the names the command uses against what exists (types, scenes, keys); false with
    // `error` before anything of the script runs.
    virtual bool Validate(ScriptContext& /*context*/, std::string& /*error*/) const { return true; }
    // Carries the command out; false with `error` when it could not be. A message of several
    // lines has its headline first.
    virtual bool Run(ScriptContext& context, std::string& error) const = 0;
    // The command as it was understood, in one normal form: names quoted, selectors complete
    // (`call Spawner#0.SpawnWave "3"`).
    virtual std::string Describe() const = 0;
};

// Reads the words after the command's name; null when they are malformed (the problem is then
// recorded in `args`).
using CommandParser = std::unique_ptr<ScriptCommand> (*)(Arguments& args);

struct CommandDefinition {
    std::string name;   // "frames"
    std::string usage;  // "frames N"
    CommandParser parse = nullptr;
};

}  // namespace engine::automation

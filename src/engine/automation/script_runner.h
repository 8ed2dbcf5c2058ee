#pragma once
// Runs an automation script against a running engine, between frames: commands change prefs,
// input and the world, `frames` and `seconds` advance the frame loop, `expect` checks a value.
//
// Validate checks every line against what exists (component types, fields, methods, scenes,
// keys, axes, extensions) before anything runs. Run returns the process's exit status: 0 when
// every expectation held, 1 at the first that failed (or a command that could not be carried
// out), after printing the script line, the expression, the wanted and the actual value.

#include <iosfwd>
#include <optional>
#include <string>

#include "engine/automation/script.h"

namespace engine {
class Engine;
}

namespace engine::automation {

class ScriptRunner {
public:
    ScriptRunner(Engine& engine, std::ostream& out);

    bool Validate(const Script& script, ScriptError& error);
    int Run(const Script& script);

    // The value an expression has now, as text; nullopt with `error` when it cannot be read
    // (a component that does not exist, say).
    std::optional<std::string> Evaluate(const Expr& expr, std::string& error) const;

private:
    bool ValidateCommand(const Command& command, std::string& error);
    bool ValidateExpr(const Expr& expr, std::string& error) const;
    // Carries out one command; false with `error` when it could not be.
    bool Execute(const Command& command, std::string& error);
    bool Check(const Script& script, const Command& command, const cmd::Expect& expect);
    void Dump(const std::string& file) const;

    Engine& engine_;
    std::ostream& out_;
    int expectations_ = 0;
};

}  // namespace engine::automation

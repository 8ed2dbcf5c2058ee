#pragma once
// Runs an automation script against a host (the Engine), between frames: commands change prefs,
// input and the world, `frames` and `seconds` advance the frame loop, `expect` checks a value.
//
// Validate checks every line against what exists (component types, fields, methods, scenes,
// keys, axes, services) before anything runs. Run returns the process's exit status: 0 when
// every expectation held, 1 at the first that failed (or a command that could not be carried
// out), after printing the script line and why: for an expectation, the expression, the wanted
// and the actual value.

#include <iosfwd>

#include "engine/automation/script.h"
#include "engine/automation/script_context.h"

namespace engine::automation {

class ScriptRunner {
public:
    ScriptRunner(ScriptHost& host, std::ostream& out);

    bool Validate(const Script& script, ScriptError& error);
    int Run(const Script& script);

private:
    ScriptContext context_;
};

}  // namespace engine::automation

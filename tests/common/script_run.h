#pragma once
// Runs an automation script's text against an engine, as the game's --script does: parsed, then
// validated, then run. Returns the exit status the game would give (2 for a refused script, whose
// problem is written to `out` with its file, line and column).

#include <ostream>
#include <string>

#include "engine/automation/script_runner.h"
#include "engine/runtime/engine.h"

namespace test {

inline int RunScript(engine::Engine& engine, const std::string& text, std::ostream& out,
                     const std::string& file = "t.script") {
    namespace automation = engine::automation;
    automation::ScriptError error;
    auto script = automation::ParseScript(text, file, error);
    automation::ScriptRunner runner(engine, out);
    if (!script || !runner.Validate(*script, error)) {
        out << error.Format();
        return 2;
    }
    return runner.Run(*script);
}

}  // namespace test

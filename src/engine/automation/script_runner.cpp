/*
 * Checks a script against the running world and then carries it out in order, stopping at the
 * first failure in either phase. Both phases share one context, through which commands reach the
 * world and the output. Run does not call Validate itself, and commands may use services that only
 * their Validate checked, so callers validate first.
 */
#include "engine/automation/script_runner.h"

#include <ostream>

#include <fmt/format.h>

#include "engine/automation/tokenizer.h"
#include "engine/ui_render/interface.h"

namespace engine::automation {

ScriptRunner::ScriptRunner(ScriptHost& host, std::ostream& out) : context_(host, out) {}

bool ScriptRunner::Validate(const Script& script, ScriptError& error) {
    for (const ScriptLine& line : script.commands) {
        std::string problem;
        if (!line.command->Validate(context_, problem)) {
            // Column 0 marks the whole line, since a command's Validate reports no position.
            error = {script.file, line.line, 0, problem, line.lineText};
            return false;
        }
    }
    return true;
}

int ScriptRunner::Run(const Script& script) {
    std::ostream& out = context_.Out();
    for (const ScriptLine& line : script.commands) {
        std::string error;
        const bool done = line.command->Run(context_, error);
        // The command may have changed what the interface shows, between frames.
        if (Interface* ui = context_.Find<Interface>()) ui->Invalidate();
        if (done) continue;
        // The headline goes with the place; any further lines of the report follow the line.
        const std::size_t newline = error.find('\n');
        // For a one-line error, newline is npos and substr returns the whole message.
        out << fmt::format("{}:{}: {}\n    {}\n", script.file, line.line, error.substr(0, newline),
                           LineExcerpt(line.lineText, 0));
        if (newline != std::string::npos) out << error.substr(newline + 1) << "\n";
        return 1;
    }
    const int held = context_.expectations;
    // The result doubles as a summary and agrees in number: "1 expectation held", "0 expectations
    // held".
    out << fmt::format("{}: {} expectation{} held\n", script.file, held, held == 1 ? "" : "s");
    return 0;
}

}  // namespace engine::automation

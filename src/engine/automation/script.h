#pragma once
// An automation script: a line-based program that drives a headless (or windowed) run for
// end-to-end tests and QA. Parsing checks every line before anything runs; a malformed line is an
// error naming the file, the line and the column.
//
//   # comments; one command a line; arguments may be quoted ("a \"b\"" and \\ escape)
//   prefs clear | prefs set int|float|string KEY VALUE | prefs delete KEY
//   network none|carrier|lan
//   load SCENE_NAME | load-index N
//   frames N | seconds S | dt SECONDS
//   key-down KEY | key-up KEY | axis NAME VALUE | button NAME down|up
//   click OBJECT_PATH | toggle OBJECT_PATH on|off | drag OBJECT_PATH begin|end
//   call TYPE[#N].METHOD [ARG]
//   set TYPE[#N].FIELD VALUE
//   expect EXPR OP VALUE          OP: == != < <= > >= contains
//   dump [FILE]
//   screenshot FILE.png
//
// EXPR is one of: pref:int:KEY pref:float:KEY pref:string:KEY haskey:KEY static:TYPE.NAME
// field:TYPE[#N].FIELD[i] text:TYPE[#N].FIELD[i] active:TYPE[#N].FIELD[i] text:@PATH
// active:@PATH count:TYPE position:TYPE[#N] euler:TYPE[#N] position:@PATH euler:@PATH
// volume timescale scene sceneindex frame time log logcount:TEXT (`log` only with `contains`;
// logcount: how many log lines contain TEXT). `#N` counts live components from 0.
//
// These are the engine's own. The words are looked up in the AutomationTable
// (automation_table.h), where modules, packages and the game add commands and expressions of
// their own (the game's `autopilot on|off`).

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/automation/script_command.h"

namespace engine::automation {

// Where a script went wrong, before or while it ran.
struct ScriptError {
    std::string file;
    int line = 0;    // 1-based
    int column = 0;  // 1-based; 0 when the whole line is meant
    std::string message;
    std::string lineText;  // the script line as written

    // "FILE:LINE:COLUMN: MESSAGE" followed by the line on its own line.
    std::string Format() const;
};

// One command of a script, with where it stands.
struct ScriptLine {
    int line = 0;          // 1-based line in the file
    std::string lineText;  // the line as written
    std::unique_ptr<ScriptCommand> command;
};

struct Script {
    std::string file;
    std::vector<ScriptLine> commands;
};

// Parses a whole script. On the first malformed line returns no script and fills `error`.
// Checks syntax only: whether a type, scene or key exists is for the runner to check.
std::optional<Script> ParseScript(std::string_view text, const std::string& fileName,
                                  ScriptError& error);
// Reads the file and parses it; a file that cannot be read is an error at line 0.
std::optional<Script> LoadScript(const std::string& path, ScriptError& error);

}  // namespace engine::automation

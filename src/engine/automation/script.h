#pragma once
// An automation script: a line-based program that drives a headless (or windowed) run for
// end-to-end tests and QA. Parsing checks every line before anything runs; a malformed line is an
// error naming the file, the line and the column.
//
//   # comments; one command a line; arguments may be quoted ("a \"b\"" and \\ escape)
//   prefs clear | prefs set int|float|string KEY VALUE | prefs delete KEY
//   network none|carrier|lan
//   ads NETWORK fill 0..1 | ads NETWORK latency SECONDS | ads NETWORK error CODE|none
//   ads NETWORK close|skip
//   load SCENE_NAME | load-index N
//   frames N | seconds S | dt SECONDS
//   key-down KEY | key-up KEY | axis NAME VALUE | button NAME down|up
//   click OBJECT_PATH | toggle OBJECT_PATH on|off | drag OBJECT_PATH begin|end
//   call TYPE[#N].METHOD [ARG]
//   set TYPE[#N].FIELD VALUE
//   autopilot on|off
//   expect EXPR OP VALUE          OP: == != < <= > >= contains
//   dump [FILE]
//   screenshot FILE.png
//
// EXPR is one of: pref:int:KEY pref:float:KEY pref:string:KEY haskey:KEY static:TYPE.NAME
// field:TYPE[#N].FIELD[i] text:TYPE[#N].FIELD[i] active:TYPE[#N].FIELD[i] text:@PATH
// active:@PATH count:TYPE position:TYPE[#N] euler:TYPE[#N] position:@PATH euler:@PATH
// ad:NETWORK:FORMAT:WHAT volume timescale scene sceneindex frame time log logcount:TEXT
// (`log` only with `contains`; logcount: how many log lines contain TEXT). `#N` counts live
// components from 0.

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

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

// A component addressed by type: `TYPE` or `TYPE#N` (the N-th live one, from 0).
struct ComponentSelector {
    std::string type;
    int index = 0;
};

// A member of a component: `TYPE[#N].NAME` or `TYPE[#N].NAME[i]` (element i of an array field).
struct MemberSelector {
    ComponentSelector component;
    std::string name;
    std::optional<int> element;
};

enum class PrefKind { Int, Float, String };

struct Expr {
    enum class Kind {
        Pref,          // pref:KIND:KEY            -> prefKind, key
        HasKey,        // haskey:KEY               -> key
        Static,        // static:TYPE.NAME         -> member (component.index unused)
        Field,         // field:TYPE[#N].FIELD[i]  -> member
        FieldText,     // text:TYPE[#N].FIELD[i]   -> member
        FieldActive,   // active:TYPE[#N].FIELD[i] -> member
        PathText,      // text:@PATH               -> path
        PathActive,    // active:@PATH             -> path
        Count,         // count:TYPE               -> component.type
        Position,      // position:TYPE[#N]        -> member.component
        Euler,         // euler:TYPE[#N]           -> member.component
        PathPosition,  // position:@PATH           -> path
        PathEuler,     // euler:@PATH              -> path
        Ad,            // ad:NETWORK:FORMAT:WHAT   -> adNetwork, adFormat, adWhat
        Volume,
        TimeScale,
        Scene,
        SceneIndex,
        Frame,  // frames run so far
        Time,   // scaled game time in seconds
        Log,
        LogCount,  // logcount:TEXT             -> key: how many log lines contain TEXT
    };
    Kind kind = Kind::Volume;
    PrefKind prefKind = PrefKind::Int;
    std::string key;
    MemberSelector member;
    std::string path;
    std::string adNetwork, adFormat, adWhat;
    std::string text;  // the expression as written
};

enum class CompareOp { Equal, NotEqual, Less, LessEqual, Greater, GreaterEqual, Contains };

namespace cmd {
struct PrefsClear {};
struct PrefsSet {
    PrefKind kind;
    std::string key, value;  // value already checked to parse as the kind
};
struct PrefsDelete {
    std::string key;
};
struct Network {
    std::string state;  // none | carrier | lan
};
struct Ads {
    std::string network;
    std::string setting;  // fill | latency | error | close | skip
    std::string value;    // empty for close and skip
};
struct Load {
    std::string scene;
};
struct LoadIndex {
    int index;
};
struct Frames {
    int count;
};
struct Seconds {
    double seconds;
};
struct FrameTime {
    double seconds;  // > 0
};
struct KeyDown {
    std::string key;
};
struct KeyUp {
    std::string key;
};
struct Axis {
    std::string name;
    float value;
};
struct Button {
    std::string name;
    bool down;
};
struct Click {
    std::string path;
};
struct Toggle {
    std::string path;
    bool on;
};
struct Drag {
    std::string path;
    bool begin;
};
struct Call {
    ComponentSelector component;
    std::string method;
    std::optional<std::string> argument;
};
struct Set {
    MemberSelector member;
    std::string value;
};
struct Autopilot {
    bool on;
};
struct Expect {
    Expr expr;
    CompareOp op;
    std::string value;
};
struct Dump {
    std::string file;  // empty: standard output
};
struct Screenshot {
    std::string file;
};
}  // namespace cmd

using CommandBody =
    std::variant<cmd::PrefsClear, cmd::PrefsSet, cmd::PrefsDelete, cmd::Network, cmd::Ads,
                 cmd::Load, cmd::LoadIndex, cmd::Frames, cmd::Seconds, cmd::FrameTime, cmd::KeyDown,
                 cmd::KeyUp, cmd::Axis, cmd::Button, cmd::Click, cmd::Toggle, cmd::Drag, cmd::Call,
                 cmd::Set, cmd::Autopilot, cmd::Expect, cmd::Dump, cmd::Screenshot>;

struct Command {
    int line = 0;          // 1-based line in the file
    std::string lineText;  // the line as written
    CommandBody body;
};

struct Script {
    std::string file;
    std::vector<Command> commands;
};

// Parses a whole script. On the first malformed line returns no script and fills `error`.
// Checks syntax only: whether a type, scene or key exists is for the runner to check.
std::optional<Script> ParseScript(std::string_view text, const std::string& fileName,
                                  ScriptError& error);
// Reads the file and parses it; a file that cannot be read is an error at line 0.
std::optional<Script> LoadScript(const std::string& path, ScriptError& error);

const char* ToString(CompareOp op);

}  // namespace engine::automation

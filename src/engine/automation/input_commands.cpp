// The player's input as a script gives it, through the scripted input backend:
//   key-down KEY | key-up KEY | axis NAME VALUE | button NAME down|up

#include <memory>

#include <fmt/format.h>

#include "engine/automation/arguments.h"
#include "engine/automation/automation_table.h"
#include "engine/automation/script_context.h"
#include "engine/input/input.h"
#include "engine/input/key.h"
#include "engine/input/scripted_input.h"

namespace engine::automation {
namespace {

// Turns the lines key-down, key-up, axis and button into commands that feed the scripted input
// backend. The parsers check only the form of a line; Validate then asks for both ScriptedInput
// and Input and looks the name up, and Run sends the event to ScriptedInput. Run finds the backend
// again through the context and uses it without a test, so Validate must have passed first.
// HaveScriptedInput is the shared first step of the three Validate methods.
bool HaveScriptedInput(ScriptContext& context, const char* command, std::string& error) {
    return context.Require<ScriptedInput, Input>(command, "scripted input", error);
}

class KeyCommand : public ScriptCommand {
public:
    KeyCommand(std::string key, bool down) : key_(std::move(key)), down_(down) {}
    bool Validate(ScriptContext& context, std::string& error) const override {
        if (!HaveScriptedInput(context, down_ ? "key-down" : "key-up", error)) return false;
        if (KeyFromName(key_)) return true;
        // Assignment binds tighter than the comma, so error is filled first and the value returned
        // is false; the other Validate methods here use the same form.
        return error = fmt::format("unknown key \"{}\"", key_), false;
    }
    bool Run(ScriptContext& context, std::string&) const override {
        ScriptedInput& input = *context.Find<ScriptedInput>();
        if (down_) {
            // The name is resolved again on each run; dereferencing the result relies on Validate
            // having found the key.
            input.KeyDown(*KeyFromName(key_));
        } else {
            input.KeyUp(*KeyFromName(key_));
        }
        return true;
    }
    std::string Describe() const override {
        return std::string(down_ ? "key-down " : "key-up ") + Quoted(key_);
    }

private:
    std::string key_;
    bool down_;
};

class AxisCommand : public ScriptCommand {
public:
    AxisCommand(std::string name, float value) : name_(std::move(name)), value_(value) {}
    bool Validate(ScriptContext& context, std::string& error) const override {
        if (!HaveScriptedInput(context, "axis", error)) return false;
        // The names are looked up in Input, while Run sends the value to ScriptedInput; hence both
        // are required above.
        if (context.Find<Input>()->HasAxis(name_)) return true;
        return error = fmt::format("unknown axis \"{}\"", name_), false;
    }
    bool Run(ScriptContext& context, std::string&) const override {
        context.Find<ScriptedInput>()->Axis(name_, value_);
        return true;
    }
    std::string Describe() const override {
        return fmt::format("axis {} {}", Quoted(name_), value_);
    }

private:
    std::string name_;
    float value_;
};

class ButtonCommand : public ScriptCommand {
public:
    ButtonCommand(std::string name, bool down) : name_(std::move(name)), down_(down) {}
    bool Validate(ScriptContext& context, std::string& error) const override {
        if (!HaveScriptedInput(context, "button", error)) return false;
        if (context.Find<Input>()->HasButton(name_)) return true;
        return error = fmt::format("unknown button \"{}\"", name_), false;
    }
    bool Run(ScriptContext& context, std::string&) const override {
        context.Find<ScriptedInput>()->Button(name_, down_);
        return true;
    }
    std::string Describe() const override {
        return "button " + Quoted(name_) + (down_ ? " down" : " up");
    }

private:
    std::string name_;
    bool down_;
};

// Whether the key name exists is for validation, which knows the input's names.
template <bool Down>
std::unique_ptr<ScriptCommand> ParseKey(Arguments& args) {
    std::string key;
    // Finish is reached only when the name was taken; on either failure no command is made.
    if (!args.TakeName("a key name", key) || !args.Finish()) return nullptr;
    return std::make_unique<KeyCommand>(std::move(key), Down);
}

std::unique_ptr<ScriptCommand> ParseAxis(Arguments& args) {
    std::string name;
    float value = 0.0f;
    if (!args.TakeName("an axis name", name) ||
        !args.TakeReal(
            "a float value", [](float) { return true; }, value) ||
        !args.Finish()) {
        return nullptr;
    }
    return std::make_unique<AxisCommand>(std::move(name), value);
}

std::unique_ptr<ScriptCommand> ParseButton(Arguments& args) {
    std::string name;
    bool down = false;
    // The first word of the pair stands for true: `button Jump down` gives down = true, `up` gives
    // false.
    if (!args.TakeName("a button name", name) || !args.TakeSwitch({"down", "up"}, down) ||
        !args.Finish()) {
        return nullptr;
    }
    return std::make_unique<ButtonCommand>(std::move(name), down);
}

}  // namespace

HS_REGISTER_AUTOMATION(Input) {
    // One parser serves both key words; the template argument fixes the direction.
    table.Add(CommandDefinition{"key-down", "key-down KEY", &ParseKey<true>});
    table.Add(CommandDefinition{"key-up", "key-up KEY", &ParseKey<false>});
    table.Add(CommandDefinition{"axis", "axis NAME VALUE", &ParseAxis});
    table.Add(CommandDefinition{"button", "button NAME down|up", &ParseButton});
}

}  // namespace engine::automation

// Pressing the interface as the player does, at an element's centre and through the same hit
// test as a finger, so that whatever covers it (a dialog, an ad on the overlay) takes the press
// and the line fails, naming it:
//   click OBJECT_PATH | toggle OBJECT_PATH on|off | drag OBJECT_PATH begin|end
// and where such a press lands, for drivers that press with real fingers (the browser build's
// tests):
//   presspoint:@PATH   "X Y", in the screen's pixels from its top left; "missing" for an object
//                      that is not there or not active, "offscreen" for one under no canvas

#include <memory>
#include <optional>

#include <fmt/format.h>

#include "engine/automation/arguments.h"
#include "engine/automation/automation_table.h"
#include "engine/automation/script_context.h"
#include "engine/automation/script_lookup.h"
#include "engine/render/screen.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/toggle.h"
#include "engine/ui_render/interface.h"

namespace engine::automation {
namespace {

class PressCommand : public ScriptCommand {
public:
    // `onOrBegin` is the toggle's new state or the drag's beginning; unused by a click.
    PressCommand(Interface::PressKind kind, std::string path, bool onOrBegin)
        : kind_(kind), path_(std::move(path)), onOrBegin_(onOrBegin) {}

    bool Validate(ScriptContext& context, std::string& error) const override {
        return context.Require<Interface>(Word(), "interface to press", error);
    }

    bool Run(ScriptContext& context, std::string& error) const override {
        SceneObject* object = FindActiveObject(context.GetWorld(), path_, Word(), error);
        if (!object || !context.Find<Interface>()->Press(*object, kind_, error)) return false;
        if (kind_ == Interface::PressKind::Toggle) {
            auto* toggle = object->GetComponent<engine::Toggle>();
            if (toggle->interactable) toggle->SetIsOn(onOrBegin_);
        } else if (kind_ == Interface::PressKind::Drag) {
            auto* scroll = object->GetComponent<ScrollRect>();
            if (onOrBegin_) {
                scroll->BeginDrag();
            } else {
                scroll->EndDrag();
            }
        }
        return true;
    }

    std::string Describe() const override {
        std::string text = std::string(Word()) + " " + Quoted(path_);
        if (kind_ == Interface::PressKind::Toggle) text += onOrBegin_ ? " on" : " off";
        if (kind_ == Interface::PressKind::Drag) text += onOrBegin_ ? " begin" : " end";
        return text;
    }

private:
    const char* Word() const { return Interface::ToString(kind_); }

    Interface::PressKind kind_;
    std::string path_;
    bool onOrBegin_;
};

std::unique_ptr<ScriptCommand> ParseClick(Arguments& args) {
    std::string path;
    if (!args.TakeName("an object path", path) || !args.Finish()) return nullptr;
    return std::make_unique<PressCommand>(Interface::PressKind::Click, std::move(path), false);
}

std::unique_ptr<ScriptCommand> ParseToggle(Arguments& args) {
    std::string path;
    bool on = false;
    if (!args.TakeName("an object path", path) || !args.TakeSwitch({"on", "off"}, on) ||
        !args.Finish()) {
        return nullptr;
    }
    return std::make_unique<PressCommand>(Interface::PressKind::Toggle, std::move(path), on);
}

std::unique_ptr<ScriptCommand> ParseDrag(Arguments& args) {
    std::string path;
    bool begin = false;
    if (!args.TakeName("an object path", path) || !args.TakeSwitch({"begin", "end"}, begin) ||
        !args.Finish()) {
        return nullptr;
    }
    return std::make_unique<PressCommand>(Interface::PressKind::Drag, std::move(path), begin);
}

class PressPointExpression : public Expression {
public:
    explicit PressPointExpression(std::string path) : path_(std::move(path)) {}

    bool Validate(ScriptContext& context, std::string& error) const override {
        return context.Require<Interface, Screen>("presspoint", "interface to press", error);
    }

    std::optional<std::string> Evaluate(ScriptContext& context, std::string&) const override {
        SceneObject* object = context.GetWorld().FindByPath(path_, /*includeInactive=*/false);
        if (!object) return std::string("missing");
        const auto point = context.Find<Interface>()->PressPoint(*object);
        if (!point) return std::string("offscreen");
        // The interface counts from the bottom up, as the pointer does; a finger, from the top.
        const float height = static_cast<float>(context.Find<Screen>()->Size().y);
        return fmt::format("{:.1f} {:.1f}", point->x, height - point->y);
    }

    std::string Describe() const override { return "presspoint @" + Quoted(path_); }

private:
    std::string path_;
};

std::unique_ptr<Expression> ParsePressPoint(std::string_view rest, std::string& why) {
    if (rest.size() < 2 || rest[0] != '@') {
        why = "expected presspoint:@PATH";
        return nullptr;
    }
    return std::make_unique<PressPointExpression>(std::string(rest.substr(1)));
}

}  // namespace

HS_REGISTER_AUTOMATION(Interface) {
    table.Add(ExpressionDefinition{"presspoint", true, "presspoint:@PATH", &ParsePressPoint});
    table.Add(CommandDefinition{"click", "click OBJECT_PATH", &ParseClick});
    table.Add(CommandDefinition{"toggle", "toggle OBJECT_PATH on|off", &ParseToggle});
    table.Add(CommandDefinition{"drag", "drag OBJECT_PATH begin|end", &ParseDrag});
}

}  // namespace engine::automation

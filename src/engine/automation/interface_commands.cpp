// Pressing the interface as the player does, at an element's centre and through the same hit
// test as a finger, so that whatever covers it (a dialog, an ad on the overlay) takes the press
// and the line fails, naming it:
//   click OBJECT_PATH | toggle OBJECT_PATH on|off | drag OBJECT_PATH begin|end

#include <memory>

#include <fmt/format.h>

#include "engine/automation/arguments.h"
#include "engine/automation/automation_table.h"
#include "engine/automation/script_context.h"
#include "engine/automation/script_lookup.h"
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

}  // namespace

HS_REGISTER_AUTOMATION(Interface) {
    table.Add(CommandDefinition{"click", "click OBJECT_PATH", &ParseClick});
    table.Add(CommandDefinition{"toggle", "toggle OBJECT_PATH on|off", &ParseToggle});
    table.Add(CommandDefinition{"drag", "drag OBJECT_PATH begin|end", &ParseDrag});
}

}  // namespace engine::automation

// Reaching into the components by their registered names:
//   call TYPE[#N].METHOD [ARG]     a public method of the first (or N-th) live component of TYPE
//   set TYPE[#N].FIELD VALUE       an editor field, or a process-wide (or per-world) value

#include <memory>
#include <optional>

#include <fmt/format.h>

#include "engine/automation/arguments.h"
#include "engine/automation/automation_table.h"
#include "engine/automation/script_context.h"
#include "engine/automation/script_lookup.h"
#include "engine/core/registry.h"

namespace engine::automation {
namespace {

// Calls a registered method on a live component. Validate settles what the registry alone can
// answer (type, method, form of the argument) and never looks for the component; Run looks it up
// when the line's turn comes. Run relies on a Validate that passed.
class CallCommand : public ScriptCommand {
public:
    CallCommand(ComponentSelector component, std::string method,
                std::optional<std::string> argument)
        : component_(std::move(component)),
          method_(std::move(method)),
          argument_(std::move(argument)) {}

    bool Validate(ScriptContext&, std::string& error) const override {
        const TypeInfo* type = ComponentType(component_.type, error);
        if (!type) return false;
        const MethodInfo* method = type->FindMethod(method_);
        if (!method) {
            // The comma operator stores the message and then yields false, so the function returns
            // false and not the string.
            return error = fmt::format("{} has no method \"{}\"", type->name, method_), false;
        }
        if (method->arg == ArgKind::None && argument_) {
            return error = fmt::format("{}.{} takes no argument", type->name, method_), false;
        }
        if (method->arg != ArgKind::None && !argument_) {
            return error = fmt::format("{}.{} takes {}", type->name, method_,
                                       engine::ToString(method->arg)),
                   false;
        }
        // A trial parse: the value is thrown away and only success counts, so a malformed argument
        // is reported without calling the method. Run parses the same text again for the real
        // call.
        MethodArg arg;
        if (argument_ && !ParseMethodArg(method->arg, *argument_, arg, error)) {
            error = fmt::format("{}.{}: {}", type->name, method_, error);
            return false;
        }
        return true;
    }

    bool Run(ScriptContext& context, std::string& error) const override {
        Component* target = FindComponent(context.GetWorld(), component_, error);
        if (!target) return error = "call: " + error, false;
        const MethodInfo* method = target->Type()->FindMethod(method_);
        // Stays default-constructed when the line gave no argument; Validate lets that through
        // only for a method whose kind is ArgKind::None.
        MethodArg arg;
        if (argument_ && !ParseMethodArg(method->arg, *argument_, arg, error)) return false;
        method->invoke(*target, arg);
        return true;
    }

    std::string Describe() const override {
        return "call " + ToString(component_) + "." + method_ +
               (argument_ ? " " + Quoted(*argument_) : std::string());
    }

private:
    ComponentSelector component_;
    std::string method_;
    std::optional<std::string> argument_;  // as text: its type is known once the method is
};

// Writes text into a process-wide value or, when the type has none of that name, into a field of a
// live component. Validate and Run both look for the static first, so it hides a field of the same
// name. The two must keep the same order, or one member would be checked and the other written.
class SetCommand : public ScriptCommand {
public:
    SetCommand(MemberSelector member, std::string value)
        : member_(std::move(member)), value_(std::move(value)) {}

    bool Validate(ScriptContext&, std::string& error) const override {
        const TypeInfo* type = Registry::Instance().Find(member_.component.type);
        if (!type) {
            return error = fmt::format("unknown type \"{}\"", member_.component.type), false;
        }
        // Run goes by the member's name alone and would write the whole field, so a selector with
        // an element has to be stopped here.
        if (member_.element) {
            return error = std::string("set takes a whole field, not one element"), false;
        }
        bool formOk = true;
        if (const StaticInfo* s = type->FindStatic(member_.name)) {
            // checkText tests the value without a world or a component, which is why it can be
            // done before either is looked at.
            formOk = s->checkText(value_, error);
        } else if (const FieldInfo* f =
                       type->IsComponent() ? type->FindField(member_.name) : nullptr) {
            formOk = f->checkText(value_, error);
        } else {
            return error = fmt::format("{} has no field or process-wide value \"{}\"", type->name,
                                       member_.name),
                   false;
        }
        // The same words as when the line runs, so a script reads one message either way.
        if (!formOk) error = fmt::format("set {}.{}: {}", type->name, member_.name, error);
        return formOk;
    }

    bool Run(ScriptContext& context, std::string& error) const override {
        const TypeInfo* type = Registry::Instance().Find(member_.component.type);
        // A static is written even when no component of the type is alive, so this comes before
        // FindComponent, which would fail then.
        if (const StaticInfo* s = type->FindStatic(member_.name)) {
            if (s->fromText(context.GetWorld(), value_, error)) return true;
            error = fmt::format("set {}.{}: {}", type->name, member_.name, error);
            return false;
        }
        Component* target = FindComponent(context.GetWorld(), member_.component, error);
        if (!target) return error = "set: " + error, false;
        // Validate has established that a name which is no static is a field of this type, so the
        // result of FindField is used directly.
        if (type->FindField(member_.name)->fromText(target, value_, error)) return true;
        error = fmt::format("set {}.{}: {}", type->name, member_.name, error);
        return false;
    }

    std::string Describe() const override {
        return "set " + ToString(member_) + " " + Quoted(value_);
    }

private:
    MemberSelector member_;
    std::string value_;
};

// Reads only the shape of the line; whether the type, method and argument fit together is left to
// CallCommand::Validate. On a null return the reason is already recorded in `args`.
std::unique_ptr<ScriptCommand> ParseCall(Arguments& args) {
    MemberSelector target;
    if (!args.TakeMember({"TYPE[#N].METHOD", "method name", true, false}, target)) return nullptr;
    // Optional and not just a string, so that an empty word still counts as an argument given.
    std::optional<std::string> argument;
    if (args.HasMore()) {
        const Token* token = nullptr;
        // HasMore has just found a word, so Take cannot fail here and `token` is set.
        args.Take("an argument", token);
        argument = token->text;
    }
    if (!args.Finish()) return nullptr;
    return std::make_unique<CallCommand>(std::move(target.component), std::move(target.name),
                                         std::move(argument));
}

std::unique_ptr<ScriptCommand> ParseSet(Arguments& args) {
    MemberSelector member;
    const Token* value = nullptr;
    // Words are consumed from left to right, and `||` stops at the first failure, so the recorded
    // problem is the earliest one. `value` may be read only after all three calls have succeeded.
    if (!args.TakeMember({"TYPE[#N].FIELD", "field name", true, true}, member) ||
        !args.Take("a value", value) || !args.Finish()) {
        return nullptr;
    }
    return std::make_unique<SetCommand>(std::move(member), value->text);
}

}  // namespace

// The results of Add can be ignored: a refused name stays in the table's Problems().
HS_REGISTER_AUTOMATION(Components) {
    table.Add(CommandDefinition{"call", "call TYPE[#N].METHOD [ARG]", &ParseCall});
    table.Add(CommandDefinition{"set", "set TYPE[#N].FIELD VALUE", &ParseSet});
}

}  // namespace engine::automation

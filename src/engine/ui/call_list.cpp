/*
 * Binds component methods into call lists from scene JSON, from text or from code, and invokes
 * them in order. Each route finds the method in the component's TypeInfo and settles its argument
 * against the method's ArgKind before storing the call, so Run invokes without checking kinds
 * again. Where a list raises a value, a bool method may be bound without an argument and then
 * receives what Invoke(bool) passes. The JSON and text readers build a separate vector and replace
 * the list only after every call has parsed, so a failed read leaves the old calls in place.
 */
#include "engine/ui/call_list.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"

namespace engine {
namespace {

// An argument holding none of the four value types counts as None, which Add takes to mean that no
// argument was given.
ArgKind KindOf(const MethodArg& argument) {
    if (std::holds_alternative<std::int32_t>(argument)) return ArgKind::Int;
    if (std::holds_alternative<bool>(argument)) return ArgKind::Bool;
    if (std::holds_alternative<float>(argument)) return ArgKind::Float;
    if (std::holds_alternative<std::string>(argument)) return ArgKind::String;
    return ArgKind::None;
}

// Fills the parentheses that ToText writes. Strings go in bare, without quotes or escapes, and an
// argument of no listed type leaves the parentheses empty.
std::string ArgumentText(const CallList::Call& call) {
    const MethodArg& a = call.argument;
    if (const auto* i = std::get_if<std::int32_t>(&a)) return std::to_string(*i);
    if (const auto* b = std::get_if<bool>(&a)) return *b ? "true" : "false";
    if (const auto* f = std::get_if<float>(&a)) return detail::FloatText(*f);
    if (const auto* s = std::get_if<std::string>(&a)) return *s;
    return {};
}

std::string MethodNames(const TypeInfo& type) {
    if (type.methods.empty()) return "it has no methods";
    std::string names = "its methods: ";
    for (std::size_t i = 0; i < type.methods.size(); ++i) {
        if (i) names += ", ";
        names += type.methods[i].name;
    }
    return names;
}

// Strips spaces only; tabs and line breaks stay. The result is a view into the caller's text, so
// it must not outlive it.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && s.front() == ' ')
        s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ')
        s.remove_suffix(1);
    return s;
}

bool ReadName(const Json& j, const char* key, const char* what, std::string& out,
              std::string& error) {
    // The order of the tests matters: indexing a const Json with an absent key is undefined, and
    // get<std::string>() throws on a value that is not a string.
    if (!j.contains(key) || !j[key].is_string() || j[key].get<std::string>().empty()) {
        error = fmt::format("\"{}\" must be {}", key, what);
        return false;
    }
    out = j[key].get<std::string>();
    return true;
}

// The argument a call is bound with, from scene data. `given` is null when the call has none.
bool ReadArgument(const TypeInfo& type, const MethodInfo& method, const Json* given,
                  bool raisesValue, CallList::Call& call, std::string& error) {
    if (method.arg == ArgKind::None) {
        if (!given) return true;
        error =
            fmt::format("{}.{} takes no argument, but the call gives one", type.name, method.name);
        return false;
    }
    // A given argument wins over a raised one: a bool method bound with true receives true even
    // when the list is invoked with false.
    if (given) {
        if (MethodArgFromJson(method.arg, *given, call.argument, error)) return true;
        error = fmt::format("{}.{}: {}", type.name, method.name, error);
        return false;
    }
    if (method.arg == ArgKind::Bool && raisesValue) {
        call.takesRaisedValue = true;
        return true;
    }
    error = fmt::format("{}.{} takes {}; the call needs an \"argument\"", type.name, method.name,
                        ToString(method.arg));
    return false;
}

bool ReadCall(const Json& j, bool raisesValue, LoadContext& ctx, CallList::Call& call,
              std::string& error) {
    if (!j.is_object()) {
        error = fmt::format(
            R"(expected {{"target": "object id", "type": "Type", "method": "Method"}} with an )"
            R"(optional "argument", got {})",
            detail::JsonKind(j));
        return false;
    }
    // Unknown keys are errors, so a misspelt "argument" is reported instead of silently dropped.
    // "comment" is accepted and otherwise ignored.
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        if (key != "target" && key != "type" && key != "method" && key != "argument" &&
            key != "comment") {
            error = fmt::format("unknown key \"{}\"", key);
            return false;
        }
    }
    std::string targetId, typeName, methodName;
    if (!ReadName(j, "target", "an object id", targetId, error) ||
        !ReadName(j, "type", "a component type name", typeName, error) ||
        !ReadName(j, "method", "a method name", methodName, error)) {
        return false;
    }
    const TypeInfo* type = Registry::Instance().Find(typeName);
    if (!type || !type->IsComponent()) {
        error = fmt::format("unknown component type \"{}\"", typeName);
        return false;
    }
    Component* target = nullptr;
    if (!ctx.ResolveComponent(targetId, typeName, target, error)) return false;
    const MethodInfo* method = type->FindMethod(methodName);
    if (!method) {
        error =
            fmt::format("{} has no method \"{}\" ({})", typeName, methodName, MethodNames(*type));
        return false;
    }
    // A JSON null counts as no argument: for an Int method it leads to the error that the call
    // needs one, and for a bool method on a list that raises a value it binds the raised one. The
    // pointer refers into j, so no copy is made.
    const Json* given =
        j.contains("argument") && !j["argument"].is_null() ? &j["argument"] : nullptr;
    if (!ReadArgument(*type, *method, given, raisesValue, call, error)) return false;
    call.target = target;
    call.type = type;
    call.method = method;
    return true;
}

// One call in text form: "Path/To/Object.Type.Method(argument)". Object names may themselves hold
// dots and parentheses ("Button (1)"), so each '(' is tried in turn until the two names before it
// are a registered type and one of its methods.
bool CallFromText(std::string_view text, bool raisesValue, CallList::Call& call,
                  std::string& error) {
    // The closing parenthesis is relied on below: any '(' found then lies at least one place
    // before the end, so the length computed for the argument text cannot wrap round.
    if (text.empty() || text.back() != ')') {
        error = "expected Path/To/Object.Type.Method(argument)";
        return false;
    }
    // In "Menu/Button (1).Button.Click()" the first '(' leaves "Menu/Button " before it, which has
    // no dot, so the search goes on. The second leaves "Menu/Button (1).Button.Click", which
    // splits from the right into method Click, type Button and path "Menu/Button (1)".
    for (std::size_t open = text.find('('); open != std::string_view::npos;
         open = text.find('(', open + 1)) {
        const std::string_view head = text.substr(0, open);
        const std::size_t methodDot = head.rfind('.');
        // A dot at position 0 is refused here because methodDot - 1 would wrap to npos and make
        // the next rfind search the whole head again.
        if (methodDot == std::string_view::npos || methodDot == 0) continue;
        const std::size_t typeDot = head.rfind('.', methodDot - 1);
        if (typeDot == std::string_view::npos || typeDot == 0) continue;
        const std::string_view typeName = head.substr(typeDot + 1, methodDot - typeDot - 1);
        const std::string_view methodName = head.substr(methodDot + 1);
        const TypeInfo* type = Registry::Instance().Find(typeName);
        if (!type || !type->IsComponent()) continue;
        const MethodInfo* method = type->FindMethod(methodName);
        if (!method) continue;

        // From here on the choice of '(' is final: a missing object or component is an error, and
        // later parentheses belong to the argument.
        const std::string_view path = head.substr(0, typeDot);
        SceneObject* object = detail::FindObjectForText(path);
        if (!object) {
            error = fmt::format("no object at \"{}\"", path);
            return false;
        }
        Component* target = object->GetComponent(*type);
        if (!target) {
            error = fmt::format("\"{}\" has no {} component", path, typeName);
            return false;
        }
        // Takes what lies between this '(' and the final ')'. For "A.B.C(5)" the size is 8 and
        // open is 5, so it is one character from position 6: "5".
        const std::string_view argText = text.substr(open + 1, text.size() - open - 2);
        // Empty parentheses depend on the method: a bool on a list that raises a value waits for
        // that value, while other bools, ints and floats are refused. A string method or one
        // without an argument passes the empty text on to ParseMethodArg.
        if (argText.empty() && method->arg == ArgKind::Bool && raisesValue) {
            call.takesRaisedValue = true;
        } else if (argText.empty() && method->arg != ArgKind::None &&
                   method->arg != ArgKind::String) {
            error = fmt::format("{}.{} takes {}; write it in the parentheses", typeName, methodName,
                                ToString(method->arg));
            return false;
        } else if (!argText.empty() && method->arg == ArgKind::None) {
            error = fmt::format("{}.{} takes no argument", typeName, methodName);
            return false;
        } else if (!ParseMethodArg(method->arg, argText, call.argument, error)) {
            error = fmt::format("{}.{}: {}", typeName, methodName, error);
            return false;
        }
        call.target = target;
        call.type = type;
        call.method = method;
        return true;
    }
    error = fmt::format("\"{}\" does not end in a registered Type.Method(argument)", text);
    return false;
}

}  // namespace

// Returns false and leaves the list unchanged when the target's type lacks the method or the
// argument does not fit.
bool CallList::Add(Component& target, std::string_view methodName, MethodArg argument) {
    const TypeInfo* type = target.Type();
    const MethodInfo* method = type ? type->FindMethod(methodName) : nullptr;
    if (!method) return false;
    Call call;
    const ArgKind given = KindOf(argument);
    if (given == ArgKind::None && method->arg == ArgKind::Bool && raisesValue_) {
        call.takesRaisedValue = true;
    } else if (given != method->arg) {
        // Kinds must match exactly, without conversion: an int given to a method that takes a
        // float is refused.
        return false;
    }
    call.target = &target;
    call.type = type;
    call.method = method;
    call.argument = std::move(argument);
    calls_.push_back(std::move(call));
    return true;
}

void CallList::Invoke() {
    Run(nullptr);
}

// The pointer to the parameter is good for the whole run, since Run makes its calls before
// returning. Calls bound with their own argument ignore the value.
void CallList::Invoke(bool value) {
    Run(&value);
}

void CallList::Run(const bool* value) {
    // A call may add to or clear this list; only the calls present now run, and each is read
    // afresh by index because the storage may have moved.
    const std::size_t count = calls_.size();
    // The second test ends the loop when a callee has shrunk the list: if the first of three calls
    // clears it, i = 1 is below count but not below the size of 0.
    for (std::size_t i = 0; i < count && i < calls_.size(); ++i) {
        Call& call = calls_[i];
        Component* target = call.target.Get();
        // Skipping here also guarantees that value is not null where it is dereferenced below. A
        // skipped call does not stop the ones after it.
        if (!target || (call.takesRaisedValue && !value)) {
            // The flag is kept per call and is not reset here, so a call skipped on repeated
            // invocations warns once, whichever reason came first.
            if (!call.problemReported) {
                call.problemReported = true;
                const char* why = target ? "it waits for a value and none was raised"
                                         : "its target was destroyed";
                Log::Warning(fmt::format("call to {}.{} skipped: {}", call.type->name,
                                         call.method->name, why));
            }
            continue;
        }
        const MethodInfo* method = call.method;
        // A copy, so that the callee may change this list while it holds the argument.
        const MethodArg argument = call.takesRaisedValue ? MethodArg(*value) : call.argument;
        // The callee may reallocate or clear calls_, leaving the reference `call` dangling, so
        // nothing may read it after this line.
        method->invoke(*target, argument);
    }
}

bool FieldCodec<CallList>::FromJson(CallList& out, const Json& j, LoadContext& ctx,
                                    std::string& error) {
    if (!j.is_array()) {
        error = "expected an array of calls, got " + detail::JsonKind(j);
        return false;
    }
    std::vector<CallList::Call> calls;
    calls.reserve(j.size());
    for (std::size_t i = 0; i < j.size(); ++i) {
        CallList::Call call;
        if (!ReadCall(j[i], out.RaisesValue(), ctx, call, error)) {
            // Puts the position, counted from 0, before the inner message: a fault in the second
            // entry reads "call 1: ...".
            error = fmt::format("call {}: {}", i, error);
            return false;
        }
        calls.push_back(std::move(call));
    }
    out.calls_ = std::move(calls);
    return true;
}

std::string FieldCodec<CallList>::ToText(const CallList& list) {
    std::string text = "[";
    for (std::size_t i = 0; i < list.calls_.size(); ++i) {
        const CallList::Call& call = list.calls_[i];
        // The target may have been destroyed since binding; ObjectText then gets null, while the
        // type and method names still print because they come from the stored TypeInfo and
        // MethodInfo.
        const Component* target = call.target.Get();
        if (i) text += ", ";
        text += detail::ObjectText(target ? &target->GetObject() : nullptr);
        text += fmt::format(".{}.{}({})", call.type->name, call.method->name, ArgumentText(call));
    }
    return text + "]";
}

bool FieldCodec<CallList>::FromText(CallList& out, std::string_view text, std::string& error) {
    text = Trim(text);
    // The brackets are optional. Both "[]" and blank text skip the loop below and leave an empty
    // list, which counts as success and clears out.
    if (text.size() >= 2 && text.front() == '[' && text.back() == ']') {
        text = Trim(text.substr(1, text.size() - 2));
    }
    std::vector<CallList::Call> calls;
    std::size_t index = 0;
    while (!text.empty()) {
        // The next comma outside parentheses ends the call.
        std::size_t end = 0;
        // Depth keeps commas in an argument from splitting a call: "A.T.M(x,y), B.T.N()" gives two
        // pieces, not three. Testing for <= 0 lets a comma still split after a surplus ')'.
        int depth = 0;
        for (; end < text.size(); ++end) {
            if (text[end] == '(') ++depth;
            if (text[end] == ')') --depth;
            if (text[end] == ',' && depth <= 0) break;
        }
        CallList::Call call;
        if (!CallFromText(Trim(text.substr(0, end)), out.RaisesValue(), call, error)) {
            error = fmt::format("call {}: {}", index, error);
            return false;
        }
        calls.push_back(std::move(call));
        ++index;
        // Drops the comma along with the call. A single trailing comma leaves nothing and is
        // accepted, but a doubled one leaves an empty piece, which CallFromText rejects.
        text = end < text.size() ? Trim(text.substr(end + 1)) : std::string_view{};
    }
    out.calls_ = std::move(calls);
    return true;
}

}  // namespace engine

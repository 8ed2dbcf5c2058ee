#pragma once
// The calls a button, toggle or scroll view makes when it is used: an ordered list of registered
// methods on components of the scene, each bound with the argument it is called with.
//
// Scene data (an editor field of type CallList):
//
//   "onClick": [{"target": "hud", "type": "Hud", "method": "ShowPause"},
//               {"target": "sfx", "type": "SoundBank", "method": "Play", "argument": 3}]
//
// "target" is an object id of the same file, "type" a component type on that object, "method"
// a method registered for that type. "argument" must fit the method: an int, a bool, a number or
// a string; a method that takes nothing takes no argument. Every mistake is reported when the
// scene is read, before anything is built.
//
// A BoolCallList (a toggle's onValueChanged) is raised with a value: a bool method listed there
// without an argument receives that value; with one, it receives its own argument.
//
// Text form (for the automation): "[Canvas/Hud.Hud.ShowPause(), Sfx.SoundBank.Play(3)]", each
// call as object path, type, method and the argument in parentheses (empty when the call has
// none or takes the raised value). Names and string arguments may not contain commas there.
//
// From code:
//
//   button->onClick.Add(*hud, "ShowPause");
//   button->onClick.Add(*bank, "Play", std::int32_t{3});
//
// Calls are made in list order. A call whose target was destroyed is skipped, with a warning the
// first time. Calls added while the list is being invoked run from the next invocation on.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/registry.h"  // brings FieldCodec, after the Component it needs

namespace engine {

class CallList {
public:
    // One bound call.
    struct Call {
        Ref<Component> target;
        const TypeInfo* type = nullptr;      // the target's registered type
        const MethodInfo* method = nullptr;  // one of type->methods
        MethodArg argument;                  // fits method->arg; empty for a raised value
        bool takesRaisedValue = false;       // a bool method listed without an argument
        bool problemReported = false;        // the skip warning was written
    };

    CallList() = default;

    // Appends a call of `target`'s registered method `method`. `argument` must be of the kind the
    // method takes (std::monostate for a method that takes nothing); in a BoolCallList a bool
    // method may be given none, to receive the raised value. Returns false, adding nothing, for
    // an unregistered component type, an unknown method or an argument that does not fit.
    bool Add(Component& target, std::string_view method, MethodArg argument = {});
    void Clear() { calls_.clear(); }

    std::size_t Size() const { return calls_.size(); }
    bool Empty() const { return calls_.empty(); }
    const std::vector<Call>& Calls() const { return calls_; }
    // Whether this list is raised with a value (a BoolCallList).
    bool RaisesValue() const { return raisesValue_; }

    // Makes every call in order. Calls that wait for a raised value are skipped (logged once).
    void Invoke();
    // Makes every call in order, giving `value` to the bool methods listed without an argument.
    void Invoke(bool value);

protected:
    explicit CallList(bool raisesValue) : raisesValue_(raisesValue) {}

private:
    friend struct FieldCodec<CallList>;
    void Run(const bool* value);

    std::vector<Call> calls_;
    bool raisesValue_ = false;
};

// A call list raised with a bool (a toggle's new state).
class BoolCallList : public CallList {
public:
    BoolCallList() : CallList(/*raisesValue=*/true) {}

    void Invoke(bool value) { CallList::Invoke(value); }
    // Raising without the value would leave the value-taking calls nothing to pass.
    void Invoke() = delete;
};

template <>
struct FieldCodec<CallList> {
    static constexpr const char* kName = "calls";
    // Reads the list; in the apply pass the targets resolve to the built components and replace
    // whatever `out` held. Whether bool methods may omit their argument follows out.RaisesValue().
    static bool FromJson(CallList& out, const Json& j, LoadContext& ctx, std::string& error);
    static std::string ToText(const CallList& list);
    static bool FromText(CallList& out, std::string_view text, std::string& error);
};

template <>
struct FieldCodec<BoolCallList> : FieldCodec<CallList> {};

}  // namespace engine

// Call lists on their own: binding from code, raised values, lists changed by their own calls,
// and the text form the automation reads and writes.

#include "engine/ui/call_list.h"

#include <gtest/gtest.h>

#include "ui_scene.h"

namespace ui_test {
namespace {

// Changes the list it is called from: grows it (so that its storage moves) or empties it.
class UiListChanger : public engine::Component {
public:
    // Borrowed, not owned: the test points it at a list of its own before the first call. Grow and
    // Empty use it without a null check.
    engine::CallList* list = nullptr;
    void Grow() {
        // The added calls are bound to Grow themselves, so running them in the same invocation
        // would add 64 more apiece.
        for (int i = 0; i < 64; ++i)
            list->Add(*this, "Grow");
    }
    void Empty() { list->Clear(); }
};

// Calls are bound by these names, in code and in scene data alike; a method not listed here cannot
// be the target of a call.
HS_REGISTER_TYPE(UiListChanger) {
    type.Method("Grow", &UiListChanger::Grow);
    type.Method("Empty", &UiListChanger::Empty);
}

const char* kScene = R"({"objects": [
    {"id": "a", "name": "A", "components": [{"type": "UiCallRecorder"}]},
    {"id": "changer", "name": "Changer", "components": [{"type": "UiListChanger"}]}]})";

using CallListTest = UiScene;

TEST_F(CallListTest, CallsBoundFromCodeMustNameAMethodAndFitItsArgument) {
    Load(kScene);
    CallRecorder& a = Get<CallRecorder>("A");
    struct Case {
        const char* method;
        // Left empty it means that no argument was given, which is right for Ping and a fault for
        // Count and Flag.
        engine::MethodArg argument;
        bool accepted;
    };
    const Case cases[] = {
        {"Ping", {}, true},
        {"Count", std::int32_t{4}, true},
        {"Flag", true, true},
        {"Say", std::string("hi"), true},
        {"Jump", {}, false},               // no such method
        {"Count", 4.0f, false},            // a float for an int
        {"Count", {}, false},              // the argument is missing
        {"Flag", {}, false},               // a plain list raises no value to pass
        {"Ping", std::int32_t{1}, false},  // an argument for a method that takes none
    };
    // Shared by all the cases, so the accepted calls pile up and can be run together at the end.
    engine::CallList list;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        const std::size_t before = list.Size();
        EXPECT_EQ(list.Add(a, c.method, c.argument), c.accepted);
        // Add answers false for a call that does not fit and must then leave the list at its old
        // size.
        EXPECT_EQ(list.Size(), before + (c.accepted ? 1 : 0));
    }
    list.Invoke();
    // Four of the nine cases were accepted, and they run in the order they were added.
    EXPECT_EQ(Received(), (Calls{"A:Ping", "A:Count 4", "A:Flag true", "A:Say hi"}));
}

TEST_F(CallListTest, ABoolListPassesItsValueToBoolMethodsWithoutAnArgument) {
    Load(kScene);
    CallRecorder& a = Get<CallRecorder>("A");
    engine::BoolCallList list;
    EXPECT_TRUE(list.Add(a, "Flag"));
    EXPECT_TRUE(list.Add(a, "Flag", true));  // its own argument wins over the raised value
    EXPECT_FALSE(list.Add(a, "Count"));      // only bool methods take the raised value
    list.Invoke(false);
    list.Invoke(true);
    // Invoke(false) gives "false" from the first call and "true" from the second, which keeps its
    // own argument; Invoke(true) gives "true" twice.
    EXPECT_EQ(Received(), (Calls{"A:Flag false", "A:Flag true", "A:Flag true", "A:Flag true"}));
}

TEST_F(CallListTest, CallsThatChangeTheirOwnListAffectOnlyLaterInvocations) {
    Load(kScene);
    CallRecorder& a = Get<CallRecorder>("A");
    UiListChanger& changer = Get<UiListChanger>("Changer");
    engine::CallList list;
    // Set before Invoke, as Grow reaches the list through this pointer.
    changer.list = &list;

    // Must stand first, so that the list grows while a later call is still to be made. Count has
    // to survive the move of the storage, and the 64 new calls wait for the next invocation.
    ASSERT_TRUE(list.Add(changer, "Grow"));
    ASSERT_TRUE(list.Add(a, "Count", std::int32_t{1}));
    list.Invoke();
    EXPECT_EQ(Received(), (Calls{"A:Count 1"}));
    EXPECT_EQ(list.Size(), 2u + 64u);

    list.Clear();
    // The opposite case: Empty runs first, and Count 2 behind it must not be made from a list that
    // no longer holds it.
    ASSERT_TRUE(list.Add(changer, "Empty"));
    ASSERT_TRUE(list.Add(a, "Count", std::int32_t{2}));
    list.Invoke();
    // The record was not cleared after the first half, so "Count 1" is left over from there; a
    // "Count 2" beside it would be the fault.
    EXPECT_EQ(Received(), (Calls{"A:Count 1"}));  // the emptied list made no more calls
    EXPECT_EQ(list.Size(), 0u);
}

TEST_F(CallListTest, TextFormShowsEachCallAndReadsBack) {
    // The object's name holds a space, dots and parentheses, and the last argument holds
    // parentheses too, so splitting at the first dot or bracket would read it wrongly. The raw
    // string needs its own delimiter because "x (y)" contains a closing parenthesis followed by a
    // quote, which would end a plain one.
    Load(R"json({"objects": [
        {"id": "a", "name": "Hero (1).v2", "components": [{"type": "UiCallRecorder"}]},
        {"id": "ui", "name": "UI", "components": [{"type": "Button", "fields": {"onClick": [
            {"target": "a", "type": "UiCallRecorder", "method": "Ping"},
            {"target": "a", "type": "UiCallRecorder", "method": "Count", "argument": -2},
            {"target": "a", "type": "UiCallRecorder", "method": "Scale", "argument": 0.25},
            {"target": "a", "type": "UiCallRecorder", "method": "Say", "argument": "x (y)"}]}}]}]})json");
    // Goes through the registry, where a field is found by its type and name and turned into text
    // without the caller knowing its C++ type.
    const engine::FieldInfo* field =
        engine::Registry::Instance().Find("Button")->FindField("onClick");
    ASSERT_TRUE(field);
    const engine::Component& button = *Object("UI").Components().front();
    const std::string text = field->toText(&button);
    EXPECT_EQ(text,
              "[Hero (1).v2.UiCallRecorder.Ping(), Hero (1).v2.UiCallRecorder.Count(-2), "
              "Hero (1).v2.UiCallRecorder.Scale(0.25), Hero (1).v2.UiCallRecorder.Say(x (y))]");

    using Codec = engine::FieldCodec<engine::CallList>;
    engine::CallList read;
    std::string error;
    ASSERT_TRUE(Codec::FromText(read, text, error)) << error;
    // Written, read and written again, the text must be the same, arguments such as -2 and 0.25
    // included.
    EXPECT_EQ(Codec::ToText(read), text);
    // Equal text alone would not show that the calls found their target; making them does.
    read.Invoke();
    EXPECT_EQ(Received(), (Calls{"Hero (1).v2:Ping", "Hero (1).v2:Count -2",
                                 "Hero (1).v2:Scale 0.25", "Hero (1).v2:Say x (y)"}));
}

TEST_F(CallListTest, TextFormReadsRaisedValueCallsOnlyIntoBoolLists) {
    Load(kScene);
    std::string error;
    // Flag() with empty brackets takes the value the list raises. That works only here: the plain
    // list below has no value to give and refuses the same text.
    engine::BoolCallList toggleList;
    ASSERT_TRUE(engine::FieldCodec<engine::BoolCallList>::FromText(
        toggleList, "[A.UiCallRecorder.Flag()]", error))
        << error;
    toggleList.Invoke(true);
    EXPECT_EQ(Received(), (Calls{"A:Flag true"}));

    engine::CallList plain;
    EXPECT_FALSE(
        engine::FieldCodec<engine::CallList>::FromText(plain, "[A.UiCallRecorder.Flag()]", error));
    EXPECT_PRED_FORMAT2(::testing::IsSubstring, "UiCallRecorder.Flag takes a bool", error);
}

TEST_F(CallListTest, TextFormRejectsCallsItCannotBind) {
    Load(kScene);
    struct Case {
        const char* text;
        const char* fault;
    };
    // "Grow" is a registered method, so that case fails only because "A" lacks the component,
    // while "Jump" is unknown altogether. In the "Jump" case the first call would bind on its own,
    // yet the list must not take in half of a refused text.
    const Case cases[] = {
        {"[Ghost.UiCallRecorder.Ping()]", "call 0: no object at \"Ghost\""},
        {"[A.UiListChanger.Grow()]", "call 0: \"A\" has no UiListChanger component"},
        {"[A.UiCallRecorder.Ping(), A.UiCallRecorder.Jump()]",
         "call 1: \"A.UiCallRecorder.Jump()\" does not end in a registered Type.Method"},
        {"[A.UiCallRecorder.Count()]", "call 0: UiCallRecorder.Count takes an int"},
        {"[A.UiCallRecorder.Count(x)]", "call 0: UiCallRecorder.Count: expected an int"},
        {"[A.UiCallRecorder.Ping(1)]", "call 0: UiCallRecorder.Ping takes no argument"},
        {"[A.UiCallRecorder.Ping]", "call 0: expected Path/To/Object.Type.Method(argument)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        engine::CallList list;
        // Starts with one call, so that a list emptied by the failed read, at size 0, can be told
        // from one left alone.
        ASSERT_TRUE(list.Add(Get<CallRecorder>("A"), "Ping"));
        std::string error;
        EXPECT_FALSE(engine::FieldCodec<engine::CallList>::FromText(list, c.text, error));
        EXPECT_PRED_FORMAT2(::testing::IsSubstring, c.fault, error);
        EXPECT_EQ(list.Size(), 1u);  // a failed read leaves the list as it was
    }
}

}  // namespace
}  // namespace ui_test

// The registry's conversions: fields read and written as text, methods called by name with
// their arguments, process-wide values.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "common/engine_fixture.h"
#include "common/probe.h"
#include "engine/core/registry.h"
#include "engine/scene/scene_manager.h"

namespace test {
namespace {

class RegistryTest : public EngineTest {
protected:
    // The base SetUp comes first because the next line already uses its engine. A failed ASSERT
    // here is fatal, and GoogleTest then skips the test body, so no test runs with a null type.
    void SetUp() override {
        EngineTest::SetUp();
        ASSERT_TRUE(engine->Scenes().LoadNow("Basic"));
        type = engine::Registry::Instance().Find("Probe");
        ASSERT_NE(type, nullptr);
    }
    // Reads a field through the registered toText, so that tests compare text with text. The name
    // must be one that Probe registers, because the found field is used without a null check.
    std::string Text(const engine::Component* c, const char* field) {
        return type->FindField(field)->toText(c);
    }
    const engine::TypeInfo* type = nullptr;
};

TEST_F(RegistryTest, FieldsRoundTripThroughText) {
    Probe* p = ComponentOn<Probe>("A");
    struct Case {
        const char* field;
        const char* text;
        const char* shown;  // what reads back
    };
    // The text and what reads back differ where the written form is normalised: "+42" loses its
    // sign, "-0" becomes "0", a flag given "0" shows "false" and an empty list text shows "[]".
    // The first row is the lowest value a 32-bit int holds.
    const Case cases[] = {
        {"number", "-2147483648", "-2147483648"},
        {"number", "+42", "42"},
        {"ratio", "0.1", "0.1"},
        {"ratio", "-0", "0"},
        {"flag", "true", "true"},
        {"flag", "0", "false"},
        {"label", "two words", "two words"},
        {"offset", "1 -2.5 3", "1 -2.5 3"},
        {"numbers", "[4, 5, 6]", "[4, 5, 6]"},
        {"numbers", "", "[]"},
        {"other", "A/C", "A/C"},
        {"other", "null", "null"},
        {"peer", "B", "B"},
    };
    // The rows run in order on one Probe, so a later row for the same field also shows that the
    // new value replaces the old one: "null" must clear the reference to A/C set just before.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " = " + c.text);
        std::string error;
        ASSERT_TRUE(type->FindField(c.field)->fromText(p, c.text, error)) << error;
        EXPECT_EQ(Text(p, c.field), c.shown);
    }
}

TEST_F(RegistryTest, BadTextLeavesTheFieldAsItWas) {
    Probe* p = ComponentOn<Probe>("A");
    struct Case {
        const char* field;
        const char* text;
    };
    // 2147483648 is one more than the largest 32-bit int, and 1e99 is beyond a float's range. An
    // offset takes exactly three numbers, so two and four are both refused. "[1, x]" goes wrong
    // only at its second element, so a half-read list must not reach the field.
    const Case cases[] = {{"number", "2147483648"},   {"number", "1.5"},     {"number", ""},
                          {"ratio", "nan"},           {"ratio", "1e99"},     {"flag", "yes"},
                          {"offset", "1 2"},          {"offset", "1 2 3 4"}, {"numbers", "[1, x]"},
                          {"other", "No/Such/Object"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " = " + c.text);
        // Taken anew for each row, so a failure points at the row that changed the field.
        const std::string before = Text(p, c.field);
        std::string error;
        EXPECT_FALSE(type->FindField(c.field)->fromText(p, c.text, error));
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(Text(p, c.field), before);
    }
}

TEST_F(RegistryTest, SceneDataSetsFieldsAndReferencesResolveToTheNewObjects) {
    Probe* a = ComponentOn<Probe>("A");
    Probe* c = ComponentOn<Probe>("A/C");
    EXPECT_EQ(a->number, 7);
    EXPECT_EQ(a->other.Get(), Object("A/C"));
    EXPECT_EQ(a->peer.Get(), ComponentOn<Probe>("B"));
    // A null element keeps its place in the list, so B is still found at index 2.
    EXPECT_EQ(Text(c, "others"), "[A, null, B]");
    const engine::FieldInfo* others = type->FindField("others");
    // The answer is nullptr both for an empty element and for an index past the end, so the result
    // alone does not tell the two apart.
    EXPECT_EQ(others->referenced(c, 2), Object("B"));
    EXPECT_EQ(others->referenced(c, 1), nullptr);
    EXPECT_EQ(others->referenced(c, 9), nullptr) << "past the end";
    EXPECT_EQ(others->elementText(c, 0), "A");
}

TEST_F(RegistryTest, MethodsAreCalledByNameWithTheirArgument) {
    Probe* p = ComponentOn<Probe>("A");
    struct Case {
        const char* method;
        const char* argument;
        const char* noted;
    };
    const Case cases[] = {{"Ping", "", "A:Ping"},
                          {"Count", "-3", "A:Count -3"},
                          {"Flag", "true", "A:Flag true"},
                          {"Scale", "2.5", "A:Scale 2.500000"},
                          {"Say", "hello there", "A:Say hello there"}};
    for (const Case& c : cases) {
        const engine::MethodInfo* m = type->FindMethod(c.method);
        ASSERT_NE(m, nullptr) << c.method;
        engine::MethodArg arg;
        std::string error;
        // The method's own argument kind decides how the text is read. Parsing comes before the
        // call, so text of the wrong kind never reaches the method.
        ASSERT_TRUE(engine::ParseMethodArg(m->arg, c.argument, arg, error)) << error;
        // Emptied before each call, so that the check below also proves that the call noted one
        // entry and no more.
        Journal().clear();
        m->invoke(*p, arg);
        EXPECT_THAT(Journal(), ::testing::ElementsAre(c.noted));
    }
    engine::MethodArg arg;
    std::string error;
    EXPECT_FALSE(engine::ParseMethodArg(engine::ArgKind::Int, "three", arg, error));
    EXPECT_FALSE(engine::ParseMethodArg(engine::ArgKind::Bool, "yes", arg, error));
}

TEST_F(RegistryTest, ProcessWideValuesAreReadWrittenAndResetByName) {
    const engine::StaticInfo* s = type->FindStatic("sharedCount");
    ASSERT_NE(s, nullptr);
    std::string error;
    // Written by name and then read from the C++ variable itself, which shows that both reach the
    // same value.
    ASSERT_TRUE(s->fromText(World(), "12", error));
    EXPECT_EQ(Probe::sharedCount, 12);
    EXPECT_EQ(s->toText(World()), "12");
    engine::Registry::Instance().ResetStatics();
    EXPECT_EQ(Probe::sharedCount, 0);
}

namespace first {
// The two Things share their short name but not their field, so looking up "size" or "count" tells
// which registration was kept.
struct Thing : engine::Component {
    float size = 1.0f;
};
}  // namespace first
namespace second {
struct Thing : engine::Component {
    int count = 0;
};
}  // namespace second

TEST(RegistryNamesTest, ASecondTypeUnderATakenNameIsRefusedNamingBoth) {
    // A registry of its own keeps the provoked problem out of the shared one, whose list of
    // problems the next test expects to be empty.
    engine::Registry registry;
    EXPECT_TRUE(registry.Register<first::Thing>("Thing", [](engine::TypeBuilder<first::Thing>& t) {
        t.Field("size", &first::Thing::size);
    }));
    EXPECT_FALSE(registry.Register<second::Thing>(
        "Thing",
        [](engine::TypeBuilder<second::Thing>& t) { t.Field("count", &second::Thing::count); }));
    ASSERT_EQ(registry.Types().size(), 1u);
    const engine::TypeInfo* kept = registry.Find("Thing");
    ASSERT_NE(kept, nullptr);
    EXPECT_NE(kept->FindField("size"), nullptr) << "the first keeps the name";
    EXPECT_EQ(kept->FindField("count"), nullptr);
    ASSERT_EQ(registry.Problems().size(), 1u);
    // The message has to give the qualified names, since the short name is Thing for both.
    EXPECT_THAT(registry.Problems()[0],
                ::testing::HasSubstr("test::(anonymous namespace)::first::Thing"));
    EXPECT_THAT(registry.Problems()[0],
                ::testing::HasSubstr("test::(anonymous namespace)::second::Thing"));
}

TEST(RegistryNamesTest, TheProgramsTypesHaveNamesOfTheirOwn) {
    EXPECT_THAT(engine::Registry::Instance().Problems(), ::testing::IsEmpty());
}

}  // namespace
}  // namespace test

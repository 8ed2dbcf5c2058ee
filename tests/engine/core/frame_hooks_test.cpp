// The world's per-frame passes call each component for the hooks its type overrides, found out
// when the type is registered: an override inherited from a base, or one the registry cannot
// name (a private one), still counts; a type the registry does not know gets every pass.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/engine_fixture.h"
#include "common/probe.h"
#include "engine/core/registry.h"

namespace test {
namespace {

void Note(const engine::Component& c, const char* hook) {
    Journal().push_back(c.GetObject().Name() + ":" + hook);
}

class HookLateOnly : public engine::Component {
public:
    void LateUpdate() override { Note(*this, "LateUpdate"); }
};

class HookUpdateBase : public engine::Component {
public:
    void Update() override { Note(*this, "Update"); }
};
// Overrides nothing itself: its Update is its base's.
class HookInheritsUpdate : public HookUpdateBase {};

class HookPrivateFixed : public engine::Component {
private:
    void FixedUpdate() override { Note(*this, "FixedUpdate"); }
};

class HookNone : public engine::Component {
public:
    void Start() override { Note(*this, "Start"); }
};

// Never registered.
class HookUnknown : public engine::Component {
public:
    void FixedUpdate() override { Note(*this, "FixedUpdate"); }
    void Update() override { Note(*this, "Update"); }
    void LateUpdate() override { Note(*this, "LateUpdate"); }
};

HS_REGISTER_TYPE(HookLateOnly) {}
HS_REGISTER_TYPE(HookInheritsUpdate) {}
HS_REGISTER_TYPE(HookPrivateFixed) {}
HS_REGISTER_TYPE(HookNone) {}

TEST(FrameHooksTest, TheRegistryFindsTheHooksEachTypeOverrides) {
    struct Case {
        const engine::TypeInfo* type;
        std::uint8_t hooks;
    };
    const Case cases[] = {
        {engine::FindTypeInfo<HookLateOnly>(), engine::kLateUpdateHook},
        {engine::FindTypeInfo<HookInheritsUpdate>(), engine::kUpdateHook},
        {engine::FindTypeInfo<HookPrivateFixed>(), engine::kFixedUpdateHook},
        {engine::FindTypeInfo<HookNone>(), 0},
        {engine::FindTypeInfo<Probe>(), engine::kUpdateHook | engine::kLateUpdateHook},
    };
    for (const Case& c : cases) {
        ASSERT_NE(c.type, nullptr);
        SCOPED_TRACE(c.type->name);
        EXPECT_EQ(c.type->frameHooks, c.hooks);
    }
}

class FrameHooksWorldTest : public EngineTest {
protected:
    template <class T>
    T& Add(const char* name) {
        return World().CreateObject(name, World().ActiveSceneId()).AddComponent<T>();
    }
    // The objects whose components got `hook`, in the order of the calls.
    static std::string CallsOf(const std::string& hook) {
        std::string names;
        for (const std::string& entry : Journal()) {
            const std::size_t colon = entry.find(':');
            if (entry.substr(colon + 1) == hook) names += entry.substr(0, colon);
        }
        return names;
    }
};

TEST_F(FrameHooksWorldTest, EachPassCallsItsHooksInCreationOrderAndForgetsTheDestroyed) {
    Add<HookUnknown>("a");
    Add<HookPrivateFixed>("b");
    Add<HookInheritsUpdate>("c");
    Add<HookNone>("d");
    Add<HookLateOnly>("e");
    HookInheritsUpdate& doomed = Add<HookInheritsUpdate>("f");
    Add<HookUnknown>("g");
    Frames(1);
    EXPECT_EQ(JournalOf("d:"), std::vector<std::string>{"d:Start"});
    Journal().clear();
    Frames(2);  // two frames of 1/60 s: at least one fixed step of 1/50 s
    EXPECT_EQ(CallsOf("Update"), "acfgacfg");
    EXPECT_EQ(CallsOf("LateUpdate"), "aegaeg");
    const std::string fixed = CallsOf("FixedUpdate");
    ASSERT_FALSE(fixed.empty());
    std::string steps;
    while (steps.size() < fixed.size())
        steps += "abg";
    EXPECT_EQ(fixed, steps) << "each fixed step calls a, b and g";

    // Gone from every pass once destroyed; the rest keep their order.
    World().Destroy(doomed.GetObject());
    Frames(1);
    Journal().clear();
    Frames(2);
    EXPECT_EQ(CallsOf("Update"), "acgacg");
    EXPECT_EQ(CallsOf("LateUpdate"), "aegaeg");
}

}  // namespace
}  // namespace test

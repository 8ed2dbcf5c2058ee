// Animation controller parameters: the name hash, floats and triggers.

#include "engine/animation/animator.h"

#include <gtest/gtest.h>

#include "common/engine_fixture.h"
#include "engine/core/registry.h"

namespace test {
namespace {

using engine::Animator;

TEST(AnimatorHashTest, IsThirtyTwoBitFnv1aOfTheName) {
    // Published FNV-1a test vectors: the hash must not change between runs or builds.
    struct Case {
        const char* name;
        std::uint32_t hash;
    };
    // The empty name mixes in no byte and so gives the algorithm's starting value. All three
    // hashes have their top bit set, so the check compares them as unsigned; as int they would be
    // negative.
    for (const Case c :
         {Case{"", 0x811c9dc5u}, Case{"a", 0xe40c292cu}, Case{"foobar", 0xbf9cf968u}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(static_cast<std::uint32_t>(Animator::StringToHash(c.name)), c.hash);
    }
    EXPECT_NE(Animator::StringToHash("Jump"), Animator::StringToHash("jump"));
}

class AnimatorTest : public EngineTest {
protected:
    void SetUp() override {
        // World() goes through the engine, so the base SetUp has to run first. The figure lives in
        // that engine's world, and the pointer must not be used after TearDown.
        EngineTest::SetUp();
        animator = &World().CreateObject("Figure", 0).AddComponent<Animator>();
    }
    Animator* animator = nullptr;
};

// A name and its hash reach the same value: Direction is written by hash and read by name, Speed
// the other way round. The second write to Speed replaces the first, so 0.25 comes back.
TEST_F(AnimatorTest, FloatsReadBackByNameOrHashAndStartAtZero) {
    EXPECT_EQ(animator->GetFloat("Speed"), 0.0f);
    animator->SetFloat("Speed", 0.5f);
    animator->SetFloat(Animator::StringToHash("Direction"), -1.0f);
    animator->SetFloat("Speed", 0.25f);
    EXPECT_EQ(animator->GetFloat(Animator::StringToHash("Speed")), 0.25f);
    EXPECT_EQ(animator->GetFloat("Direction"), -1.0f);
}

// ConsumeTrigger returns whether the trigger was set and clears it, so two SetTrigger calls give
// one true and then false. Consuming a trigger that is not set just returns false.
TEST_F(AnimatorTest, ATriggerStaysSetUntilConsumedOrReset) {
    const int jump = Animator::StringToHash("Jump");
    EXPECT_FALSE(animator->IsTriggerSet(jump));
    EXPECT_FALSE(animator->ConsumeTrigger(jump));
    animator->SetTrigger(jump);
    animator->SetTrigger(jump);  // setting twice is still one jump
    EXPECT_TRUE(animator->IsTriggerSet("Jump"));
    EXPECT_TRUE(animator->ConsumeTrigger(jump));
    EXPECT_FALSE(animator->ConsumeTrigger(jump));

    animator->SetTrigger("Jump");
    animator->ResetTrigger(jump);
    EXPECT_FALSE(animator->IsTriggerSet(jump));
    // Other triggers are their own.
    animator->SetTrigger("Land");
    // One flag shared by all triggers would read true here.
    EXPECT_FALSE(animator->IsTriggerSet(jump));
}

TEST_F(AnimatorTest, TriggersCanBeSetByNameThroughTheRegistry) {
    const engine::TypeInfo* type = engine::Registry::Instance().Find("Animator");
    ASSERT_NE(type, nullptr);
    const engine::MethodInfo* set = type->FindMethod("SetTriggerByName");
    ASSERT_NE(set, nullptr);
    set->invoke(*animator, std::string("Jump"));
    EXPECT_TRUE(animator->IsTriggerSet("Jump"));
}

}  // namespace
}  // namespace test

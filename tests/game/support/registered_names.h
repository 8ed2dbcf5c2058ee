#pragma once
// The checks of the names tests: that the names scenes and buttons use are registered, so that a
// rename in the code fails a test instead of breaking scene data silently.
//
//   ExpectButtonTargets({{"InGamelevleGreen", "Pause_button", engine::ArgKind::None}, ...});

#include <initializer_list>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/registry.h"

namespace game_test {

// A method a button or switch calls by name, with the argument it passes.
struct ButtonTarget {
    const char* type;
    const char* method;
    engine::ArgKind arg;
};

// Each target's type is registered and has the method, taking that argument.
inline void ExpectButtonTargets(std::initializer_list<ButtonTarget> targets) {
    for (const ButtonTarget& t : targets) {
        SCOPED_TRACE(std::string(t.type) + "." + t.method);
        const engine::TypeInfo* type = engine::Registry::Instance().Find(t.type);
        ASSERT_NE(type, nullptr);
        const engine::MethodInfo* method = type->FindMethod(t.method);
        ASSERT_NE(method, nullptr);
        EXPECT_EQ(method->arg, t.arg);
    }
}

}  // namespace game_test

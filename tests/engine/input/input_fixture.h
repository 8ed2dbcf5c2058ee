#pragma once
// An Input fed by a scripted backend, with the console quiet.

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/input/scripted_input.h"

namespace engine {

class InputFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetConsoleEnabled(false);
        input.SetBackend(&scripted);
    }

    Input input;
    ScriptedInput scripted;
};

}  // namespace engine

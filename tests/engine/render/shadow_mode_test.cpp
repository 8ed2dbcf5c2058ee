// The shadow setting: the pref the game keeps, what a bad stored value reads as, and the
// --shadows flag that overrides it for one run without storing it.

#include <gtest/gtest.h>

#include "common/engine_fixture.h"
#include "engine/prefs/pref_store.h"
#include "engine/render/shadow_mode.h"
#include "engine/runtime/command_line.h"

namespace test {
namespace {

using engine::ShadowMode;

TEST(ShadowModeTest, NamesReadBackAsTheirModesAndNothingElseDoes) {
    for (ShadowMode mode : {ShadowMode::Map, ShadowMode::Blob, ShadowMode::Off}) {
        EXPECT_EQ(engine::ParseShadowMode(engine::ToString(mode)), mode);
    }
    for (const char* bad : {"", "Map", "blobs", "on", "1"}) {
        EXPECT_FALSE(engine::ParseShadowMode(bad).has_value()) << '"' << bad << '"';
    }
}

class ShadowSettingTest : public EngineTest {};

TEST_F(ShadowSettingTest, ThePrefChoosesTheModeAndAValueThatNamesNoneReadsAsTheMap) {
    EXPECT_EQ(engine::ShadowSettingOf(World()).mode, ShadowMode::Map) << "never stored";
    struct Case {
        int stored;
        ShadowMode mode;
        bool bad;
    };
    const Case cases[] = {
        {0, ShadowMode::Map, false}, {1, ShadowMode::Blob, false}, {2, ShadowMode::Off, false},
        {3, ShadowMode::Map, true},  {-1, ShadowMode::Map, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        engine->Prefs().SetInt(engine::kShadowsPref, c.stored);
        const engine::ShadowSetting setting = engine::ShadowSettingOf(World());
        EXPECT_EQ(setting.mode, c.mode);
        EXPECT_EQ(setting.badPref, c.bad ? std::optional<int>(c.stored) : std::nullopt);
    }
    // Stored as another kind it is not a number at all: the default.
    engine->Prefs().SetString(engine::kShadowsPref, "blob");
    EXPECT_EQ(engine::ShadowSettingOf(World()).mode, ShadowMode::Map);
}

TEST_F(ShadowSettingTest, TheFlagOverridesThePrefForTheRunWithoutStoringIt) {
    engine->Prefs().SetInt(engine::kShadowsPref, static_cast<int>(ShadowMode::Off));
    engine::CommandLine options;
    std::string error;
    ASSERT_TRUE(engine::ParseCommandLine({"--shadows", "blob"}, options, error)) << error;
    engine::ApplyFlags(options, World());
    EXPECT_EQ(engine::ShadowSettingOf(World()).mode, ShadowMode::Blob);
    EXPECT_EQ(engine->Prefs().GetInt(engine::kShadowsPref), static_cast<int>(ShadowMode::Off));
    // A bad pref under an override is not read, so not reported either.
    engine->Prefs().SetInt(engine::kShadowsPref, 7);
    EXPECT_FALSE(engine::ShadowSettingOf(World()).badPref.has_value());
    EXPECT_NE(engine::HelpText().find("--shadows map|blob|off"), std::string::npos);
}

TEST(ShadowFlagTest, AValueThatNamesNoModeIsRefusedWithTheReason) {
    engine::CommandLine options;
    std::string error;
    EXPECT_FALSE(engine::ParseCommandLine({"--shadows", "soft"}, options, error));
    EXPECT_NE(error.find("--shadows takes map, blob or off, got \"soft\""), std::string::npos)
        << error;
}

}  // namespace
}  // namespace test

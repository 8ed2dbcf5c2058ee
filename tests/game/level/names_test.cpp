// The names that scenes, buttons and scripts use for the level's components, button targets and
// process-wide values (`static:Level1.SpawnCount`): a rename here breaks scene data silently.

#include <gtest/gtest.h>

#include "engine/core/registry.h"
#include "game/support/registered_names.h"

namespace game_test {
namespace {

using engine::ArgKind;

// Checks only that each name resolves through the registry, not what the value holds or its type,
// so a changed default passes here while a rename fails.
TEST(LevelNamesTest, ProcessWideValuesAreReachableByTheirNames) {
    struct Case {
        const char* type;
        const char* value;
    };
    // Each row is a `static:` reference split at its dot: `static:Level1.SpawnCount` becomes type
    // "Level1" and value "SpawnCount". The odd spellings are the lookup keys themselves, so
    // correcting one here means changing the registration and the scene data with it.
    const Case cases[] = {
        {"ExampleShopController", "currentSelectedCharacterIndex"},
        {"KillTally", "death_counter"},
        {"InGamelevleGreen", "totalEnemies"},
        {"InGamelevleGreen", "isGameStopped"},
        {"Level1", "SpawnCount"},
        {"Level1", "totalEnimiesLenght"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + "." + c.value);
        const engine::TypeInfo* type = engine::Registry::Instance().Find(c.type);
        // Guards the dereference below. A missing type ends the whole test, so the rows after it
        // go unchecked, whereas a missing value lets the loop go on.
        ASSERT_NE(type, nullptr);
        EXPECT_NE(type->FindStatic(c.value), nullptr);
    }
}

TEST(LevelNamesTest, ButtonTargetsAreCallableByTheirNames) {
    // The argument kind belongs to the contract along with the name: laod_scen takes a build
    // index, LoadButton a scene name.
    ExpectButtonTargets({
        {"InGamelevleGreen", "Pause_button", ArgKind::None},
        {"InGamelevleGreen", "Resume_Pause", ArgKind::None},
        {"InGamelevleGreen", "Restrat_levelMode", ArgKind::None},
        {"InGamelevleGreen", "Next_LevelMode", ArgKind::None},
        {"InGamelevleGreen", "Menu", ArgKind::None},
        {"InGamelevleGreen", "DelayGameCleare", ArgKind::None},
        {"InGamelevleGreen", "PlayClick", ArgKind::None},
        {"InGamelevleGreen", "delayMap", ArgKind::None},
        {"InGamelevleGreen", "CallInsatiator", ArgKind::None},
        {"LevelLoader", "laod_scen", ArgKind::Int},
        {"LevelLoader1", "laod_scen", ArgKind::Int},
        {"LevelLoader1", "laod_scenMenu", ArgKind::Int},
        {"AsyncOperationProgressExample", "LoadButton", ArgKind::String},
        {"AsyncOperationProgressExample", "PlayNow", ArgKind::None},
    });
    // No button target or static is listed for these four, so only their registration as
    // components is checked.
    for (const char* component : {"BullAttackHit", "kittenMovement",
                                  "CheckInternetConnectionScript", "TestModesAllNetworks"}) {
        const engine::TypeInfo* type = engine::Registry::Instance().Find(component);
        ASSERT_NE(type, nullptr) << component;
        EXPECT_TRUE(type->IsComponent()) << component;
    }
}

}  // namespace
}  // namespace game_test

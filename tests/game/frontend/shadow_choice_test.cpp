// The shadows chooser: what the player stores is what the frames are drawn with, and the tick
// follows what the store holds, a value that names no mode included.

#include "game/frontend/shadow_choice.h"

#include <array>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/scene_object.h"
#include "engine/prefs/pref_store.h"
#include "engine/render/shadow_mode.h"
#include "game/support/level_fixture.h"

namespace game_test {
namespace {

using engine::ShadowMode;

// The ticks in mode order: map, blob, off.
class ShadowChoiceTest : public GameTest {
protected:
    // All ticks start hidden, so one seen later was switched on by the chooser, and the fields are
    // set before Place because the stored choice is ticked during it. Each call makes new ticks
    // and overwrites `ticks`, so the checks follow the newest chooser only.
    game::ShadowChoice& Create() {
        const int scene = World().ActiveSceneId();
        engine::SceneObject& o = World().CreateObject("Shadows", scene, nullptr, false);
        auto& chooser = o.AddComponent<game::ShadowChoice>();
        for (int mode = 0; mode < 3; ++mode) {
            ticks[mode] = &World().CreateObject("Tick " + std::to_string(mode), scene);
            ticks[mode]->SetActive(false);
        }
        chooser.mapTick = ticks[0];
        chooser.blobTick = ticks[1];
        chooser.offTick = ticks[2];
        World().Place({&o});
        return chooser;
    }
    // The mode whose tick alone is shown, or -1 when not exactly one is.
    int TickShown() const {
        // -1 doubles as "none found yet". With ticks 0 and 2 active, shown becomes 0, then mode 2
        // finds it already set and returns -1.
        int shown = -1;
        for (int mode = 0; mode < 3; ++mode) {
            if (!ticks[mode]->ActiveSelf()) continue;
            if (shown >= 0) return -1;
            shown = mode;
        }
        return shown;
    }
    ShadowMode Drawn() { return engine::ShadowSettingOf(World()).mode; }

    // An index here is also the mode's integer value, which the tests compare with the stored
    // number.
    std::array<engine::SceneObject*, 3> ticks{};
};

TEST_F(ShadowChoiceTest, EachChoiceIsStoredTickedAloneAndDrawn) {
    struct Case {
        void (game::ShadowChoice::*press)();
        ShadowMode mode;
    };
    game::ShadowChoice& chooser = Create();
    // Map comes last because an empty store already means map; starting with Blob makes every
    // press a real change.
    for (const Case& c : {Case{&game::ShadowChoice::Blob, ShadowMode::Blob},
                          Case{&game::ShadowChoice::Off, ShadowMode::Off},
                          Case{&game::ShadowChoice::Map, ShadowMode::Map}}) {
        SCOPED_TRACE(std::string(engine::ToString(c.mode)));
        (chooser.*c.press)();
        // The fallback is -1, which is no mode, so a key that was never written can't pass for
        // Map, which is 0.
        EXPECT_EQ(engine->Prefs().GetInt(engine::kShadowsPref, -1), static_cast<int>(c.mode));
        EXPECT_EQ(TickShown(), static_cast<int>(c.mode));
        EXPECT_EQ(Drawn(), c.mode);
    }
}

TEST_F(ShadowChoiceTest, TheStoredChoiceIsTickedAtCreationAndNothingIsStoredByShowingIt) {
    struct Case {
        bool store;
        int stored;
        int ticked;
    };
    // Nothing stored, 7 and -1 all fall back to mode 0, while 1 and 2 are kept. `stored` counts
    // only where `store` is true.
    for (const Case& c : {Case{false, 0, 0}, Case{true, 1, 1}, Case{true, 2, 2}, Case{true, 7, 0},
                          Case{true, -1, 0}}) {
        SCOPED_TRACE(c.stored);
        engine->Prefs().DeleteKey(engine::kShadowsPref);
        if (c.store) engine->Prefs().SetInt(engine::kShadowsPref, c.stored);
        Create();
        EXPECT_EQ(TickShown(), c.ticked);
        // The fallback is for display only: with no key before Create there is still none after
        // it.
        EXPECT_EQ(engine->Prefs().HasKey(engine::kShadowsPref), c.store);
        EXPECT_EQ(static_cast<int>(Drawn()), c.ticked);
    }
}

}  // namespace
}  // namespace game_test

// The settings panel of the shipped menu leaves room for the banner: the strip the ad host shows
// by itself, and a strip at any slot along the top or the bottom in either size the networks
// use, covers nothing of the panel, at the sizes of screen we ship for. (A banner in the middle
// of the screen would cover whatever stands there; no network of ours is set to show one.)

#include <string>

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/prefs/pref_store.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui_render/ui_layout.h"
#include "game/frontend/control_background.h"
#include "game/frontend/shipped_menu.h"
#include "packages/ads/ad_backend.h"
#include "packages/ads/ad_screen.h"

namespace game_test {
namespace {

constexpr const char* kPanel = "MenuCanvas/SettingsPanel/Panel";

// The two sizes the pictures are taken at (a 16:9 monitor, a 20:9 phone held flat), a wide
// phone at its own pixels, an old 4:3 tablet and a phone held upright.
constexpr glm::ivec2 kScreens[] = {
    {1280, 720}, {1600, 720}, {2400, 1080}, {1024, 768}, {720, 1600}};

class SettingsPanelTest : public ShippedMenuTest {
protected:
    // The settings open over the menu, with the banner the ad host shows by itself.
    void OpenSettingsAfterTheSplash() {
        engine->Prefs().SetString("Privacy", "true");
        ASSERT_TRUE(engine->Scenes().LoadNow(0));  // the splash starts the ad host for the run
        Frames(5 * 60);                            // it shows its banner 4 s after it starts
        OpenMenu();
        Menu().OpenSettings();
        Settle();
        ASSERT_TRUE(Shown(kPanel));
    }
    // Every banner strip shown covers nothing of the panel, at every screen; returns how many
    // strips were looked at on each.
    int StripsClearOfThePanel() {
        const engine::SceneObject* strips = Object("AdScreen/Banners");
        if (!strips) return 0;
        int seen = 0;
        for (const glm::ivec2 size : kScreens) {
            SCOPED_TRACE(testing::Message() << size.x << "x" << size.y);
            engine::UiLayout layout;
            layout.Compute(World(), size.x, size.y);
            const engine::UiLayout::Element* panel = layout.Find(*Object(kPanel));
            if (!panel) {
                ADD_FAILURE() << "the panel is not laid out";
                return 0;
            }
            seen = 0;
            for (const engine::Transform* child : strips->transform.Children()) {
                const engine::UiLayout::Element* strip = layout.Find(child->Object());
                if (!strip) continue;
                ++seen;
                const engine::UiRect overlap = strip->screen.Intersect(panel->screen);
                EXPECT_TRUE(overlap.Empty())
                    << child->Object().Name() << " covers " << overlap.Width() << " x "
                    << overlap.Height() << " pixels of the panel";
            }
        }
        return seen;
    }
};

TEST_F(SettingsPanelTest, NoBannerAlongTheTopOrBottomCoversThePanel) {
    OpenSettingsAfterTheSplash();
    EXPECT_EQ(StripsClearOfThePanel(), 1) << "the host's own banner";

    struct Strip {
        const char* name;
        ads::BannerSlot slot;
        ads::BannerSize size;
    };
    const ads::BannerSize standard{};
    const ads::BannerSize screenWide{0.0f, 100.0f};
    const Strip strips[] = {
        {"bottom centre", ads::BannerSlot::BottomCenter, standard},
        {"bottom, the screen's width", ads::BannerSlot::BottomCenter, screenWide},
        {"bottom left", ads::BannerSlot::BottomLeft, standard},
        {"bottom right", ads::BannerSlot::BottomRight, standard},
        {"top centre", ads::BannerSlot::TopCenter, standard},
        {"top, the screen's width", ads::BannerSlot::TopCenter, screenWide},
        {"top left", ads::BannerSlot::TopLeft, standard},
        {"top right", ads::BannerSlot::TopRight, standard},
    };
    ads::AdScreen& screen = ads::AdBackend::Of(World()).Screen();
    constexpr std::uint64_t kId = 0xba22e2;  // a strip of this test's own
    for (const Strip& strip : strips) {
        SCOPED_TRACE(strip.name);
        screen.SetBanner(kId, ads::Network::AdMob, strip.slot, strip.size, true);
        EXPECT_EQ(StripsClearOfThePanel(), 2);
    }
}

}  // namespace
}  // namespace game_test

// Escape in the window closes what lies on top, as its close button or a tap on the bench would.
#include "panel/ButtonSet.h"
#include "panel/ChooserTray.h"
#include "panel/movSetting.h"
#include "tests/fixtures/AppFixture.h"

#include <functional>

namespace {

class CloseTopmostTest : public AppFixture {
  protected:
    void SetUp() override {
        store.set(AppRoot::kWelcomeStore, "pass", 1);
        start();
        // Runs past the intro, so that the tests start with the panel ready for taps.
        frames(AppRoot::kIntroFrames + 10);
    }
};

} // namespace

TEST_F(CloseTopmostTest, ClosesTheOpenMenuCardOrChooserTray) {
    struct Case {
        const char* what;
        std::function<void(iPan&)> open;
    };
    const Case cases[] = {
        {"settings", [](iPan& p) { p.d_stset(); }},
        {"label card", [this](iPan& p) { tap(*p.pLabel); }},
        {"tools card", [this](iPan& p) { tap(*p.btnSet->btnSave); }},
        {"apparatus tray", [](iPan& p) { p.add_Device(); }},
        {"substance tray", [](iPan& p) { p.add_Sub(); }},
    };
    // The cases share one panel, so each has to leave everything closed for the next.
    for (const auto& c : cases) {
        c.open(panel());
        frames(30);
        // Menu cards and trays are reported separately, and either one counts as open. This is
        // asserted first because closeTopmost() returns false when there is nothing to close.
        const bool opened = panel().menuPage() != "" || panel().trayPage() != ChooserTray::Closed;
        ASSERT_TRUE(opened) << c.what;
        EXPECT_TRUE(panel().closeTopmost()) << c.what;
        frames(30);
        EXPECT_EQ(panel().menuPage(), "") << c.what;
        EXPECT_EQ(panel().trayPage(), ChooserTray::Closed) << c.what;
        EXPECT_TRUE(panel().btnSet->atRest()) << c.what;
        EXPECT_FALSE(panel().closeTopmost()) << c.what << ": nothing is left open";
    }
}

// Two calls are needed from a subpage: the first empties pageName() while the card "StSet1" stays
// open, and the second closes the card itself.
TEST_F(CloseTopmostTest, ASettingsPageGoesBackToTheMainPageBeforeTheCardCloses) {
    tap(*panel().pMenu);
    tap(*panel().movSet->child("main")->find("btnTemp"));
    frames(movSetting::kInFrames);
    ASSERT_EQ(panel().movSet->pageName(), "temp");

    EXPECT_TRUE(panel().closeTopmost());
    // The page change is animated, so its frames must pass before the page name is read.
    frames(movSetting::kPageFrames);
    EXPECT_EQ(panel().movSet->pageName(), "");
    EXPECT_EQ(panel().menuPage(), "StSet1");

    EXPECT_TRUE(panel().closeTopmost());
    frames(30);
    EXPECT_EQ(panel().menuPage(), "");
}

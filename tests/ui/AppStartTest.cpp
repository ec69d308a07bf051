/*
 * Drives the whole application through its start, the welcome screen and the panel by taps, direct
 * calls and counted frames. AppFixture supplies the stage and the store; the store outlives a
 * second start(), which is how tests check what is remembered. PanelTest starts with the welcome
 * already passed and the panel faded in. Slides and fades advance only with frames(), so a check
 * made too early sees the state before or during a movement.
 */
#include "tests/ui/AppFixture.h"

#include "app/iWelcome.h"
#include "panel/ButtonSet.h"
#include "panel/ChooserTray.h"
#include "panel/MenuClip.h"
#include "bench/iFml.h"
#include "bench/iReport.h"
#include "sim/cDomain.h"

TEST_F(AppFixture, BuildsAtTheEndOfTheIntro) {
    start(); // the intro shows its first frame before the first tick
    // The intro stands on frame 1 before any tick, so kIntroFrames - 2 ticks reach the last frame
    // but one; the next tick reaches the last and builds the application.
    frames(AppRoot::kIntroFrames - 2);
    EXPECT_FALSE(root->Life);
    EXPECT_EQ(root->pro, 0);
    frames(1);
    ASSERT_TRUE(root->Life);
    EXPECT_TRUE(root->myDomain && root->myLab && root->myDb && root->pPan);
    EXPECT_EQ(root->myDomain->cDbs, root->myDb.get());
}

TEST_F(AppFixture, FirstStartShowsTheWelcomeUntilItsButtonIsTapped) {
    start();
    frames(AppRoot::kIntroFrames + 20);
    ASSERT_TRUE(root->iWc);
    // "pass" is stored while the welcome is still showing, before its button is tapped.
    EXPECT_EQ(store.value(AppRoot::kWelcomeStore, "pass"), 1);
    EXPECT_EQ(panel().alpha, 0) << "the panel waits behind the welcome screen";

    tap(*root->iWc->child("btnDone"));
    frames(iWelcome::kFrames + 6);
    EXPECT_EQ(root->iWc->parent(), nullptr) << "the welcome screen removed itself";
    EXPECT_EQ(panel().alpha, 1);
}

TEST_F(AppFixture, LaterStartsFadeThePanelInWithoutTheWelcome) {
    start();
    frames(AppRoot::kIntroFrames);
    // Replaces the stage and the root but keeps the store, as a restart would.
    start(); // the same store: "pass" is there
    frames(AppRoot::kIntroFrames);
    EXPECT_FALSE(root->iWc);
    frames(5);
    EXPECT_EQ(panel().alpha, 1);
    EXPECT_TRUE(panel().btnSet->atRest());
}

class PanelTest : public AppFixture {
  protected:
    void SetUp() override {
        // Stored before start(), so that no welcome screen holds the panel back; the 10 extra
        // frames cover its fade-in.
        store.set(AppRoot::kWelcomeStore, "pass", 1);
        start();
        frames(AppRoot::kIntroFrames + 10);
    }
    MenuClip& menu() { return *panel().iMenu; }
};

TEST_F(PanelTest, EachButtonOpensItsPageAndCloseFadesItOut) {
    struct Case {
        const char* button;
        const char* page;
    };
    for (const Case c : {Case{"pMenu", "StSet1"}, Case{"pLabel", "Label"}, Case{"btnSave", "Tool"}}) {
        tap(*panel().find(c.button));
        EXPECT_EQ(panel().menuPage(), c.page) << c.button;
        // Down and up with no frame between, unlike tap(), so the fade is counted from zero: still
        // open after 5 frames, gone after 11.
        stage->touchBegin(0, menu().page()->child("pClose")->bounds().center());
        stage->touchEnd(0, menu().page()->child("pClose")->bounds().center());
        frames(5);
        EXPECT_EQ(panel().menuPage(), c.page) << "still fading";
        frames(6);
        EXPECT_EQ(panel().menuPage(), "") << c.button;
        // Full alpha has to be back once the page is gone, or the next page would open
        // transparent.
        EXPECT_EQ(menu().alpha, 1);
    }
}

TEST_F(PanelTest, ChoosingALabelIsStoredAndShown) {
    tap(*panel().pLabel);
    stage->touchBegin(0, menu().page("Label")->child("btnMolar")->bounds().center());
    stage->touchEnd(0, menu().page("Label")->child("btnMolar")->bounds().center());
    EXPECT_TRUE(panel().iShowLabel);
    EXPECT_EQ(panel().LabelType, 3);
    EXPECT_EQ(panel().iconLabel->currentFrame(), 4);
    // Read straight after the touch, with no frame or shutdown between, so the choice must already
    // have reached the store.
    EXPECT_EQ(store.afterCrash().value(iPan::ConfigSo, "iShowLabel"), true);
    EXPECT_EQ(store.afterCrash().value(iPan::ConfigSo, "LabelType"), 3);

    start(); // a stored choice is read back at the next start
    frames(AppRoot::kIntroFrames + 1);
    EXPECT_EQ(panel().LabelType, 3);
    EXPECT_EQ(panel().iconLabel->currentFrame(), 4);
}

TEST_F(PanelTest, ApparatusTraySlidesInAndADeskClickClosesIt) {
    tap(*panel().btnSet->btnEquip);
    EXPECT_EQ(panel().trayPage(), ChooserTray::Apparatus);
    // The refresh button is hidden as long as the tray is open and returns when it has closed.
    EXPECT_EQ(panel().pRefresh->alpha, 0);
    frames(30);
    EXPECT_EQ(panel().iCreator->y, ChooserTray::kShown);

    tap(QPointF(512, 600)); // the desk
    frames(30);
    EXPECT_EQ(panel().iCreator->y, ChooserTray::kHidden);
    EXPECT_EQ(panel().trayPage(), ChooserTray::Closed);
    EXPECT_TRUE(panel().btnSet->atRest());
    EXPECT_EQ(panel().pRefresh->alpha, 1);
}

TEST_F(PanelTest, ChoosersDoNotOpenWhileTheButtonsMove) {
    // Puts the buttons in motion. The choosers are then called directly instead of tapped, so the
    // refusal has to come from add_Sub() and add_Device() themselves.
    panel().btnSet->gotoAndPlay(ButtonSet::kHideFrom);
    panel().add_Sub();
    EXPECT_EQ(panel().trayPage(), ChooserTray::Closed);
    panel().btnSet->alpha = 0.5;
    panel().add_Device();
    EXPECT_EQ(panel().trayPage(), ChooserTray::Closed);
    panel().closeCreate(); // with no chooser open: nothing
    EXPECT_EQ(panel().iCreator->y, ChooserTray::kHidden);
}

TEST_F(PanelTest, BadgeKeepsItsCountUntilTheSubstanceChooserOpens) {
    panel().iShowNewNum(2);
    EXPECT_TRUE(panel().btnSet->NewNum->visible);
    tap(*panel().btnSet->btnEquip);
    frames(30);
    panel().doblack1();
    // Time for the tray to leave and the buttons to come to rest; add_Sub() opens nothing while
    // they move.
    frames(40);
    EXPECT_EQ(panel().iNewNum, 2);
    EXPECT_TRUE(panel().btnSet->NewNum->visible);
    panel().add_Sub();
    EXPECT_EQ(panel().iNewNum, 0);
    EXPECT_FALSE(panel().btnSet->NewNum->visible);
}

TEST_F(PanelTest, ANewReactionClosesTheSubstanceChooser) {
    panel().add_Sub();
    frames(30);
    root->myDomain->cNoteFml("HCl_NaOH", "");
    // One frame for the noted reaction to reach the panel, then 30 for the tray to slide out.
    frames(1);
    frames(30);
    EXPECT_EQ(panel().trayPage(), ChooserTray::Closed);
    EXPECT_EQ(root->myLab->iFmls->iGetFmlN(), 1);
}

TEST_F(PanelTest, CountersNumberEachTypeAndClearKeepsTheirKeys) {
    panel().iRollingAdd("Beaker1");
    panel().iRollingAdd("Beaker1");
    panel().iRollingAdd("TT");
    EXPECT_EQ(panel().iRolling["Beaker1"], 2);
    panel().d_ac();
    // Beaker1 stood at 2 and TT at 1: clearing sets counts back to 0 but keeps both keys.
    EXPECT_EQ(panel().iRolling.size(), 2u);
    EXPECT_EQ(panel().iRolling["Beaker1"], 0);
    EXPECT_EQ(root->myLab->myReport->dlist.size(), 1u) << "a new report starts";
}

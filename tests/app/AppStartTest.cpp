/*
 * Runs the whole application frame by frame and checks what a user would meet: the intro, the
 * welcome screen, then the panel with its menu cards, chooser tray, badge and counters. Input goes
 * in as taps, touches and one key press on the stage, stepped frames let fades and slides run, and
 * the checks read the panel's state and the store. The start-up tests call start themselves, while
 * the panel tests share a set-up that marks the welcome as passed beforehand. A fade or slide
 * needs its frames before its end state can be checked.
 */
#include "tests/fixtures/AppFixture.h"

#include "app/iWelcome.h"
#include "bench/iFml.h"
#include "bench/iReport.h"
#include "panel/ButtonSet.h"
#include "panel/ChooserTray.h"
#include "panel/MenuClip.h"
#include "panel/SharePane.h"
#include "panel/eAlpha.h"
#include "panel/iReporter.h"
#include "platform/gui/TextField.h"
#include "sim/cDomain.h"

TEST_F(AppFixture, BuildsAtTheEndOfTheIntro) {
    start(); // the intro shows its first frame before the first tick
    // The start already shows the first intro frame, so this many ticks stop one frame short of
    // the end and the single tick further down reaches it. Building a frame early or late fails
    // one side.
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
    // The mark is stored while the welcome is still on show, not when its button is tapped, so a
    // program closed at this point would not show it again.
    EXPECT_EQ(store.value(AppRoot::kWelcomeStore, "pass"), 1);
    EXPECT_EQ(panel().alpha, 0) << "the panel waits behind the welcome screen";

    tap(*root->iWc->child("btnDone"));
    frames(iWelcome::kFrames + 6);
    // The root still holds the object after it has left the stage, so the missing parent, not a
    // null pointer, is the sign that it closed.
    EXPECT_EQ(root->iWc->parent(), nullptr) << "the welcome screen removed itself";
    EXPECT_EQ(panel().alpha, 1);
}

// Escape closes the welcome card as its button does; it did nothing to it.
TEST_F(AppFixture, EscapeClosesTheWelcome) {
    start();
    frames(AppRoot::kIntroFrames + 20);
    ASSERT_TRUE(root->iWc);
    stage->key("Escape");
    frames(iWelcome::kFrames + 6);
    EXPECT_EQ(root->iWc->parent(), nullptr);
    EXPECT_EQ(panel().alpha, 1);
    EXPECT_FALSE(root->closeTopmost()) << "nothing is left open";
}

TEST_F(AppFixture, LaterStartsFadeThePanelInWithoutTheWelcome) {
    start();
    // The first run only has to reach the end of the intro for the mark to be stored; the welcome
    // is not dismissed here.
    frames(AppRoot::kIntroFrames);
    start(); // the same store: "pass" is there
    frames(AppRoot::kIntroFrames);
    EXPECT_FALSE(root->iWc);
    frames(5);
    EXPECT_EQ(panel().alpha, 1);
    EXPECT_TRUE(panel().btnSet->atRest());
}

// For tests of the panel itself. Ten frames after the intro its fade-in is over, since five are
// enough to reach alpha 1.
class PanelTest : public AppFixture {
  protected:
    void SetUp() override {
        // The mark has to be in the store before the intro ends, or the welcome would come up and
        // hold the panel at alpha 0.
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
    for (const Case c :
         {Case{"pMenu", "StSet1"}, Case{"pLabel", "Label"}, Case{"btnSave", "Tool"}}) {
        tap(*panel().find(c.button));
        EXPECT_EQ(panel().menuPage(), c.page) << c.button;
        stage->touchBegin(0, menu().page()->child("pClose")->bounds().center());
        stage->touchEnd(0, menu().page()->child("pClose")->bounds().center());
        // Five frames after the touch the page still counts as open, and after eleven it is gone.
        frames(5);
        EXPECT_EQ(panel().menuPage(), c.page) << "still fading";
        frames(6);
        EXPECT_EQ(panel().menuPage(), "") << c.button;
        // The alpha has to be back at 1 once the fade is over, or the next card opened would not
        // be seen.
        EXPECT_EQ(menu().alpha, 1);
    }
}

TEST_F(PanelTest, ChoosingALabelIsStoredAndShown) {
    tap(*panel().pLabel);
    stage->touchBegin(0, menu().page("Label")->child("btnMolar")->bounds().center());
    stage->touchEnd(0, menu().page("Label")->child("btnMolar")->bounds().center());
    EXPECT_TRUE(panel().iShowLabel);
    EXPECT_EQ(panel().LabelType, 3);
    // The icon stands one frame beyond the label type, so type 3 shows frame 4.
    EXPECT_EQ(panel().iconLabel->currentFrame(), 4);
    // Read through afterCrash, so the choice has to reach the store at the tap itself and not at
    // an orderly exit.
    EXPECT_EQ(store.afterCrash().value(iPan::ConfigSo, "iShowLabel"), true);
    EXPECT_EQ(store.afterCrash().value(iPan::ConfigSo, "LabelType"), 3);

    start(); // a stored choice is read back at the next start
    frames(AppRoot::kIntroFrames + 1);
    EXPECT_EQ(panel().LabelType, 3);
    EXPECT_EQ(panel().iconLabel->currentFrame(), 4);
}

TEST_F(PanelTest, ApparatusTraySlidesInAndADeskClickClosesIt) {
    tap(*panel().btnSet->btnEquip);
    // The page changes with the tap, while the tray is given thirty frames to slide to its place.
    EXPECT_EQ(panel().trayPage(), ChooserTray::Apparatus);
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

TEST_F(PanelTest, ChoosersDoNotOpenWhileTheButtonsAreHiddenFadingOrMoving) {
    struct Case {
        const char* state;
        std::function<void(ButtonSet&)> put;
    };
    // In the first three cases alpha is 1 and the set is visible, so a test of opacity alone would
    // let a chooser open; the frame the clip stands on has to count too.
    const Case cases[] = {
        {"hiding, fully opaque", [](ButtonSet& b) { b.gotoAndPlay(ButtonSet::kHideFrom); }},
        {"hidden, fully opaque", [](ButtonSet& b) { b.gotoAndStop(ButtonSet::kHidden); }},
        {"coming back, fully opaque", [](ButtonSet& b) { b.gotoAndPlay(ButtonSet::kShowFrom); }},
        {"half faded", [](ButtonSet& b) { b.alpha = 0.5; }},
        {"put away", [](ButtonSet& b) { b.visible = false; }},
    };
    for (const Case& c : cases) {
        for (const bool substances : {false, true}) {
            ButtonSet& buttons = *panel().btnSet;
            c.put(buttons);
            if (substances) panel().add_Sub();
            else
                panel().add_Device();
            EXPECT_EQ(panel().trayPage(), ChooserTray::Closed)
                << c.state << (substances ? " sub" : " equip");
            // A refused call must leave nothing half done: an opening chooser would have set this
            // alpha to 0.
            EXPECT_EQ(panel().pRefresh->alpha, 1) << c.state;
            // Puts the buttons back at rest, so that no case inherits the state of the one before.
            buttons.gotoAndStop(1);
            buttons.alpha = 1;
            buttons.visible = true;
        }
    }
    eAlpha::iAlpha(*stage, panel().btnSet, 2); // fading in, though fully opaque already
    panel().add_Device();
    EXPECT_EQ(panel().trayPage(), ChooserTray::Closed) << "fading";
    panel().closeCreate(); // with no chooser open: nothing
    EXPECT_EQ(panel().iCreator->y, ChooserTray::kHidden);
}

TEST_F(PanelTest, APressOnTheApparatusButtonWhileTheSubstanceChooserOpensIsIgnored) {
    // Taken while the buttons are at rest, because the loop goes on tapping this spot after they
    // have left it.
    const QPointF equip = panel().btnSet->btnEquip->bounds().center();
    tap(*panel().btnSet->btnSub);
    // Each tap also steps the app, which is what moves the tray on to kShown and ends the loop.
    for (int frame = 0; panel().iCreator->y < ChooserTray::kShown; ++frame) {
        tap(equip); // where the apparatus button was, while the buttons go away
        ASSERT_EQ(panel().trayPage(), ChooserTray::Substances) << "frame " << frame;
    }
}

TEST_F(PanelTest, AMenuCardKeepsEveryTapFromWhatLiesBeneathIt) {
    struct Spot {
        const char* name;
        QPointF at;
    };
    const ButtonSet& buttons = *panel().btnSet;
    const Spot spots[] = {
        {"apparatus button", buttons.btnEquip->bounds().center()},
        {"substance button", buttons.btnSub->bounds().center()},
        {"tools button", buttons.btnSave->bounds().center()},
        {"settings button", panel().pMenu->bounds().center()},
        {"label button", panel().pLabel->bounds().center()},
        {"bench", QPointF(512, 700)},
    };
    // Shown first because it is the last of the four openers.
    panel().setRefreshVisible(true);
    const char* openers[] = {"pMenu", "pLabel", "btnSave", "pRefresh"};
    for (const char* opener : openers) {
        for (const Spot& spot : spots) {
            tap(*panel().find(opener));
            const std::string card = panel().menuPage();
            ASSERT_NE(card, "") << opener;
            tap(spot.at);
            // Twelve frames outlast the closing fade, so an empty page below means closed, not
            // closing, and the next round starts without a card.
            frames(12);
            EXPECT_EQ(panel().trayPage(), ChooserTray::Closed) << card << ", " << spot.name;
            EXPECT_EQ(panel().menuPage(), "")
                << card << ": a tap beside the card closes it, " << spot.name;
            EXPECT_FALSE(root->myReporter->visible);
        }
        tap(*panel().find(opener));
        const std::string card = panel().menuPage();
        tap(menu().page()->bounds().center() + QPointF(0, 190)); // on the card, on no control
        frames(12);
        EXPECT_EQ(panel().menuPage(), card) << "a tap on the card leaves it open";
        // The card is still open after the last tap, so the menu goes straight back to its first
        // frame, without a fade, for the next opener.
        menu().gotoAndStop(1);
    }
}

TEST_F(PanelTest, TheReportAndItsSharePaneKeepEveryTapFromWhatLiesBeneath) {
    const ButtonSet& buttons = *panel().btnSet;
    const QPointF beneath[] = {
        buttons.btnEquip->bounds().center(), buttons.btnSub->bounds().center(),
        buttons.btnSave->bounds().center(), panel().pLabel->bounds().center(), QPointF(512, 700)};
    iReporter& window = *root->myReporter;
    for (const bool share : {false, true}) {
        root->Report();
        if (share) window.pane->open();
        for (const QPointF at : beneath) {
            tap(at);
            frames(12);
            EXPECT_EQ(panel().trayPage(), ChooserTray::Closed) << share;
            EXPECT_EQ(panel().menuPage(), "") << share;
            EXPECT_TRUE(window.visible) << share;
            // Holds in both rounds: a tap may neither open the share pane when it is shut nor
            // close it when it is open.
            EXPECT_EQ(window.pane->visible, share);
        }
        window.visible = false;
    }
}

TEST_F(PanelTest, BadgeKeepsItsCountUntilTheSubstanceChooserOpens) {
    panel().iShowNewNum(2);
    EXPECT_TRUE(panel().btnSet->NewNum->visible);
    tap(*panel().btnSet->btnEquip);
    frames(30);
    panel().doblack1();
    // Gives the buttons time to come back to rest, since add_Sub opens nothing while they are
    // moving.
    frames(40);
    EXPECT_EQ(panel().iNewNum, 2);
    EXPECT_TRUE(panel().btnSet->NewNum->visible);
    panel().add_Sub();
    EXPECT_EQ(panel().iNewNum, 0);
    EXPECT_FALSE(panel().btnSet->NewNum->visible);
}

// Long counts are set smaller: 1000 showed as "100", its last digit wrapped out of the badge.
TEST_F(PanelTest, TheBadgeShowsItsWholeCountOnOneLine) {
    TextField& text = *panel().btnSet->txtNum;
    panel().iShowNewNum(2);
    // One digit gives the height of a single line. A count that wrapped would be taller, while
    // smaller type can only make it lower.
    const double oneLine = text.contentHeight();
    // The counts cross from two digits to three and from three to four, where the text gets wider,
    // and go on to five.
    for (int count : {99, 100, 999, 1000, 4990, 12345}) {
        panel().iShowNewNum(count);
        EXPECT_EQ(text.text(), QString::number(count));
        EXPECT_LE(text.contentHeight(), oneLine) << count;
    }
}

TEST_F(PanelTest, ANewReactionClosesTheSubstanceChooser) {
    panel().add_Sub();
    frames(30);
    root->myDomain->cNoteFml("HCl_NaOH", "");
    // The first frame lets the noted reaction be picked up; the thirty after it let the tray slide
    // away.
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
    // Both keys stay, with their counts back at zero. The size is checked before the next lookup,
    // which on a map would add a missing key and hide its loss.
    EXPECT_EQ(panel().iRolling.size(), 2u);
    EXPECT_EQ(panel().iRolling["Beaker1"], 0);
    EXPECT_EQ(root->myLab->myReport->dlist.size(), 1u) << "a new report starts";
}

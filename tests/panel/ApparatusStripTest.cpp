/*
 * Plays finger gestures on the apparatus strip and checks what each one leaves behind: a new
 * apparatus, nothing, or a strip that has moved. The gesture tests open the tray, press and move
 * through the stage, lift the finger, and then look at the live views, the logged actions or the
 * strip's position. Frames have to run in between, since flings and closing trays play out over
 * time. The last test needs no gesture and asks the panel for names directly.
 */
#include "tests/fixtures/ChooserFixture.h"

#include "bench/ActionType.h"
#include "sim/cDomain.h"

namespace {

class ApparatusStripTest : public ChooserFixture {
  protected:
    ApparatusChooser& strip() { return *panel().equip; }
};

TEST_F(ApparatusStripTest, PullingABeakerDownMakesExactlyOneAndHidesItsPictureUntilItIsPut) {
    openApparatus();
    const QPointF at = buttonAt("btnBeaker");
    // The finger goes straight down in small steps before the jump to the bench at y 500, so the
    // gesture counts as a pull and not as a drag of the strip.
    press(at, {at + QPointF(0, 12), at + QPointF(0, 30), at + QPointF(0, 45), at + QPointF(0, 55),
               QPointF(at.x(), 500)});
    EXPECT_EQ(liveViews(), 1);
    iBase* beaker = root->myLab->view("id1");
    ASSERT_NE(beaker, nullptr);
    EXPECT_EQ(beaker->iType, "Beaker1");
    EXPECT_FALSE(strip().strip->find("qBeaker")->visible);
    EXPECT_EQ(panel().num, 2) << "the dropper took the first number";
    stage->touchEnd(0, QPointF(at.x(), 500));
    frames(1);
    EXPECT_TRUE(beaker->iLife);
    EXPECT_DOUBLE_EQ(beaker->y, 500);
    EXPECT_TRUE(strip().strip->find("qBeaker")->visible);
    EXPECT_EQ(actions(ActionType::ADDEQUIP), 1);
    EXPECT_EQ(root->myLab->myReport->dlist.back().a, beaker->iUID);
}

// Let go at y 250 the beaker is dropped again, whereas the other tests let go at 500 and keep
// theirs.
TEST_F(ApparatusStripTest, ABeakerLetGoOverTheTrayIsGone) {
    openApparatus();
    pullDown("btnBeaker2", 250);
    EXPECT_EQ(liveViews(), 0);
    EXPECT_TRUE(strip().strip->find("qBeaker2")->visible);
}

TEST_F(ApparatusStripTest, AGestureThatBecameAStripDragCreatesNothing) {
    openApparatus();
    const QPointF at = buttonAt("btnCF");
    // The first move is 30 sideways, which settles the gesture as a drag; the long way down
    // afterwards no longer pulls anything out.
    press(at,
          {at + QPointF(30, 0), at + QPointF(40, 40), at + QPointF(40, 60), at + QPointF(40, 300)});
    stage->touchEnd(0, at + QPointF(40, 300));
    EXPECT_EQ(liveViews(), 0);
    EXPECT_EQ(actions(ActionType::ADDEQUIP), 0);
}

TEST_F(ApparatusStripTest, PullingTheLampDownMakesALampNamedWithItsNumber) {
    openApparatus();
    strip().strip->x = ApparatusChooser::kStart - ApparatusChooser::kTravel; // the heaters in view
    pullDown("btnAl", 500);
    EXPECT_EQ(liveViews(), 1);
    iBase* lamp = root->myLab->view("id1");
    ASSERT_NE(lamp, nullptr);
    EXPECT_EQ(lamp->iKind, "iHeater1");
    EXPECT_EQ(lamp->iUID, "Alcohol lamp1");
    EXPECT_EQ(actions(ActionType::ADDEQUIP), 1);
}

TEST_F(ApparatusStripTest, AFlingIsClampedAndTheStripStaysInItsBounds) {
    openApparatus();
    struct Case {
        double step;     // stage units a move
        double expected; // fling speed on release
    };
    // Steps of 40 a frame hit the limit of 15 in either direction, while steps of 4 leave no fling
    // at all. The strip is not reset, so each case starts where the last one came to rest.
    for (const Case c : {Case{-40, -15}, Case{40, 15}, Case{-4, 0}}) {
        const QPointF at(500, 120);
        stage->touchBegin(0, at);
        for (int i = 1; i <= 4; ++i) {
            stage->touchMove(0, at + QPointF(c.step * i, 0));
            frames(1);
        }
        stage->touchEnd(0, at + QPointF(c.step * 4, 0));
        EXPECT_DOUBLE_EQ(strip().gosetmovesp, c.expected) << c.step;
        for (int i = 0; i < 200; ++i) {
            frames(1);
            ASSERT_GE(strip().strip->x, ApparatusChooser::kStart - ApparatusChooser::kTravel);
            ASSERT_LE(strip().strip->x, ApparatusChooser::kStart);
        }
    }
}

TEST_F(ApparatusStripTest, ReopeningShowsTheStripWhereTheLastApparatusWasTaken) {
    openApparatus();
    press(QPointF(600, 120), {QPointF(560, 120), QPointF(500, 120), QPointF(450, 120)});
    stage->touchEnd(0, QPointF(450, 120));
    frames(60);
    const double moved = strip().strip->x;
    // Had the strip not moved, the comparison at the end would prove nothing.
    ASSERT_LT(moved, ApparatusChooser::kStart);
    pullDown("btnBeaker2", 500);
    panel().doblack1();
    frames(40);
    openApparatus();
    EXPECT_DOUBLE_EQ(strip().strip->x, moved);
}

TEST_F(ApparatusStripTest, DisplayNamesAreNumberedPerTypeAndBothHeatersShareOneCounter) {
    struct Case {
        const char* type;
        const char* viewKind;
        const char* uid;
    };
    // The order matters, as each call counts up: the second "Heater" gets 2 although its name
    // differs, and so does the second "Beaker1".
    for (const Case c :
         {Case{"Awl", "iDevice", "Erlenmeyer flask(250mL)1"},
          Case{"Awl2", "iDevice", "Erlenmeyer flask(100mL)1"},
          Case{"Boiler", "iDevice", "Flask(250mL)1"}, Case{"Boiler2", "iDevice", "Flask(100mL)1"},
          Case{"Heater", "iHeater1", "Alcohol lamp1"}, Case{"Heater", "iHeater2", "Bunsen burner2"},
          Case{"Beaker1", "iDevice", "Beaker(250mL)1"},
          Case{"Beaker1", "iDevice", "Beaker(250mL)2"}})
        EXPECT_EQ(panel().GetUID(c.type, c.viewKind), c.uid);
}

} // namespace

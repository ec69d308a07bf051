/*
 * Exercises the bench, iLab, by placing TestView objects at chosen points and calling its methods
 * directly, so that positions, link slots and flags alone decide each result. The tests cover
 * stepping and storing, what a dragged view or a tool finds beneath it, linking and drawing order,
 * clearing, reaction display and tilt. Effects are read back from the lab's report and from the
 * fixture's panel, sound and world, which start fresh for each test. The depth look at the end is
 * a static calculation and needs no fixture.
 */
#include "tests/fixtures/BenchFixture.h"

#include "bench/ActionType.h"
#include "bench/iControl.h"
#include "bench/iFml.h"
#include "bench/iReport.h"

namespace {

// A place clear of the other views, for a vessel that should matter through its link entry and not
// by being hit.
const QPointF kFarAway(900, 700);

} // namespace

TEST_F(BenchFixture, StepsEveryViewAndStoresEvery31Frames) {
    int stores = 0;
    lab->iStore = [&stores] { ++stores; };
    TestView& a = add("id0", "Container", "Beaker1", {300, 500});
    // Thirty steps stay below the threshold; the 31st stores and sets the counter back to 0. The
    // views are stepped on that frame as well, hence 31 steps.
    for (int i = 0; i < 30; ++i) lab->iProg();
    EXPECT_EQ(stores, 0);
    lab->iProg();
    EXPECT_EQ(stores, 1);
    EXPECT_EQ(lab->iStoreTime, 0);
    EXPECT_EQ(a.steps, 31);
}

TEST_F(BenchFixture, UnknownKindCreatesNothing) {
    EXPECT_EQ(lab->iCreate("id9", "iNoSuchView", nullptr), nullptr);
    EXPECT_TRUE(lab->views().empty());
}

TEST_F(BenchFixture, DraggedContainerFindsAPouringTarget) {
    TestView& target = add("id0", "Container", "Beaker1", {300, 500});
    TestView& dragged = add("id1", "Container", "Beaker2", {300, 450}); // over target's area
    EXPECT_EQ(lab->iHitDev(dragged), &target);

    target.iIsLid = true;
    EXPECT_EQ(lab->iHitDev(dragged), nullptr) << "a lidded container takes no pour";
    // The lid comes off again before the tube is set, so that the next refusal can come from the
    // tube alone.
    target.iIsLid = false;
    dragged.iIsTube = true;
    EXPECT_EQ(lab->iHitDev(dragged), nullptr) << "a container with a tube cannot pour";
}

TEST_F(BenchFixture, FirstOverlappingHolderDecidesEvenWhenItRefuses) {
    TestView& stand = add("id0", "Structure", "SteelStand", {300, 500});
    TestView& other = add("id1", "Container", "Beaker1", {300, 500});
    stand.iLinkBox[0].view = &other; // the base already holds a vessel
    // A free beaker also lies under the dragged one. The null result therefore shows that the
    // search ends at the occupied stand and does not go on to the next candidate.
    add("id2", "Container", "Beaker1", {310, 520});
    TestView& dragged = add("id3", "Container", "Beaker2", {310, 460});
    EXPECT_EQ(lab->iHitDev(dragged), nullptr);

    stand.iLinkBox[0].view = nullptr;
    EXPECT_EQ(lab->iHitDev(dragged), &stand) << "a free base takes the vessel";
}

TEST_F(BenchFixture, RingsTakeVesselsButATripodRefusesFunnelsAndTubes) {
    TestView& tripod = add("id0", "Structure", "Tripod", {300, 500});
    TestView& dragged = add("id1", "Container", "Funnel", {300, 330}); // over the ring only
    EXPECT_EQ(lab->iHitDev(dragged), nullptr);
    dragged.iType = "Beaker1";
    // A hit on the ring returns the ring's area, not the tripod itself, whereas a hit on a stand's
    // base returns the stand. Callers have to tell the two apart.
    EXPECT_EQ(lab->iHitDev(dragged), tripod.area("iSr"));
    TestView& held = add("id2", "Container", "Beaker2", kFarAway);
    tripod.iLinkBox[1].view = &held;
    EXPECT_EQ(lab->iHitDev(dragged), nullptr) << "the ring is taken";
}

TEST_F(BenchFixture, HeaterFindsAFreeStandBaseOrTripod) {
    TestView& stand = add("id0", "Structure", "SteelStand", {300, 500});
    TestView& heater = add("id1", "Heater", "Heater", {300, 480});
    EXPECT_EQ(lab->iHitForHeater(heater), &stand);
    TestView& vessel = add("id2", "Container", "Beaker1", kFarAway);
    // Slot 0 is the base. The vessel in it stands far away, so the entry in the slot is what turns
    // the heater down.
    stand.iLinkBox[0].view = &vessel;
    EXPECT_EQ(lab->iHitForHeater(heater), nullptr);
}

TEST_F(BenchFixture, TripodFindsAHeaterNotUnderAnotherTripod) {
    TestView& tripod = add("id0", "Structure", "Tripod", {300, 500});
    TestView& heater = add("id1", "Heater", "Heater", {300, 520});
    auto hit = lab->iHitTripod(tripod);
    // A result of 2 comes with the heater found in byObj, and 0 means no hit. Marking the heater
    // as linked to a tripod is enough to exclude it.
    EXPECT_EQ(hit.isHit, 2);
    EXPECT_EQ(hit.byObj, &heater);
    heater.iLinked = "Tripod";
    EXPECT_EQ(lab->iHitTripod(tripod).isHit, 0);
}

TEST_F(BenchFixture, ToolHitTests) {
    TestView& beaker = add("id0", "Container", "Beaker1", {300, 500});
    TestView& lamp = add("id1", "Heater", "Heater", {600, 500});
    // With the beaker's origin at y 500, onTarget lies 50 above it in the target area and onBody
    // 30 below it on the drawing, which tells the two kinds of hit test apart.
    const QPointF onTarget(300, 450), onBody(300, 530), onLamp(600, 500);
    EXPECT_EQ(lab->iHitTool(onTarget), &beaker);
    EXPECT_EQ(lab->iHitToolPointDr(onBody), &beaker);
    EXPECT_EQ(lab->iHitToolPoint(onBody), nullptr) << "the rod aims at the target area";
    EXPECT_EQ(lab->iHitToolPointHeat(onLamp), &lamp);
    beaker.iPouring = true;
    EXPECT_EQ(lab->iHitToolPoint(onTarget), nullptr) << "a pouring container is passed over";
    EXPECT_EQ(lab->iHitTool(onTarget), &beaker);
}

TEST_F(BenchFixture, RemovedViewIsNoLongerFoundOrShown) {
    TestView& beaker = add("id0", "Container", "Beaker1", {300, 500});
    lab->iSelected(&beaker);
    // Removal takes the view off the display tree and clears both the selection and the control's
    // device, so neither keeps pointing at a dead view. The object itself can still be read
    // afterwards.
    lab->iRemove(beaker);
    EXPECT_FALSE(beaker.iLife);
    EXPECT_EQ(beaker.parent(), nullptr);
    EXPECT_EQ(lab->iSelected(), nullptr);
    EXPECT_EQ(lab->iCtrl->iDv, nullptr);
    EXPECT_EQ(lab->iHitTool({300, 450}), nullptr);
    EXPECT_EQ(lab->view("id0"), &beaker) << "the registry entry stays";
}

TEST_F(BenchFixture, LinkingRecordsAPutAndSortsHeldViewsAbove) {
    TestView& stand = add("id0", "Structure", "SteelStand", {300, 600});
    TestView& vessel = add("id1", "Container", "Beaker1", {300, 300});
    TestView& front = add("id2", "Container", "Beaker2", {700, 700});
    // The slot number counts from 1 while iLinkBox counts from 0, so slot 2 fills iLinkBox[1].
    lab->iLink(stand, vessel, 2);
    EXPECT_EQ(vessel.iLink, &stand);
    EXPECT_TRUE(vessel.iIsLink);
    EXPECT_TRUE(stand.iIsLink);
    EXPECT_EQ(stand.iLinkBox[1].view, &vessel);
    const iReportQuery& put = lab->myReport->dlist.back();
    EXPECT_EQ(put.iAction, ActionType::PUT);
    EXPECT_EQ(put.a, stand.iUID);
    EXPECT_EQ(put.b, vessel.iUID);
    // Free views back to front by y, then the held vessel above them all.
    const auto& order = lab->iDeviceBox->children();
    ASSERT_EQ(order.size(), 3u);
    // By y alone the vessel, created at 300, would come first, before the stand at 600 and the
    // beaker at 700. Being held puts it last.
    EXPECT_EQ(order[0].get(), &stand);
    EXPECT_EQ(order[1].get(), &front);
    EXPECT_EQ(order[2].get(), &vessel);
}

TEST_F(BenchFixture, HeaterUnderATripodIsDrawnWithFreeViews) {
    TestView& tripod = add("id0", "Structure", "Tripod", {300, 600});
    TestView& lamp = add("id1", "Heater", "Heater", {300, 610});
    TestView& back = add("id2", "Container", "Beaker1", {500, 400});
    lab->iLink(tripod, lamp, 1);
    lamp.iLinked = "Tripod";
    EXPECT_FALSE(lamp.iIsLink) << "a heater under a tripod moves on its own";
    // iLinked was set after the link was made, so the depth order is worked out again before it is
    // checked.
    lab->iSortDepth();
    const auto& order = lab->iDeviceBox->children();
    EXPECT_EQ(order[0].get(), &back);
    EXPECT_EQ(order[1].get(), &tripod);
    EXPECT_EQ(order[2].get(), &lamp);
}

TEST_F(BenchFixture, IgniterAndFreezerExcludeEachOther) {
    lab->iIgn(true);
    lab->iFrz(true);
    EXPECT_TRUE(lab->iFrz());
    EXPECT_FALSE(lab->iIgn());
    lab->iIgn(true);
    EXPECT_TRUE(lab->iIgn());
    EXPECT_FALSE(lab->iFrz());
}

TEST_F(BenchFixture, ClearAllOnAnEmptyBenchIsSilentButStartsAfresh) {
    // An entry to be discarded: the single SETLAB left after the clearing shows that the report
    // was restarted and not appended to.
    lab->myReport->NewAction(ActionType::STIR, "Beaker1");
    lab->iClear(2);
    EXPECT_TRUE(sound.played().empty());
    EXPECT_EQ(panel.rollingCleared, 1);
    ASSERT_EQ(lab->myReport->dlist.size(), 1u);
    EXPECT_EQ(lab->myReport->dlist[0].iAction, ActionType::SETLAB);
}

TEST_F(BenchFixture, CleanUpDeletesOnlyExplosionRemains) {
    TestView& remains = add("id0", "Container", "Beaker1", {300, 500});
    TestView& whole = add("id1", "Container", "Beaker1", {600, 500});
    // Remains are a view that is both dead and exploded. The clean-up slide moves such a view,
    // here from 300 to 340, and leaves the living one at 600.
    remains.iLife = false;
    remains.iIsExp = true;
    lab->iCleanMove(40);
    EXPECT_EQ(remains.x, 340);
    EXPECT_EQ(whole.x, 600);
    lab->iClear(1);
    EXPECT_TRUE(whole.iLife);
    EXPECT_EQ(sound.played(), std::vector<std::string>{"mClear"});
    EXPECT_EQ(lab->myReport->dlist.back().iAction, ActionType::CLEAN);
}

TEST_F(BenchFixture, CountOfApparatusShowsTheResetButton) {
    // The argument is a change and not a total: 1 and then -1 bring the count back to zero, which
    // hides the button.
    lab->iDvNumSet(1);
    EXPECT_TRUE(panel.refreshShown);
    lab->iDvNumSet(-1);
    EXPECT_FALSE(panel.refreshShown);
}

TEST_F(BenchFixture, NewReactionIsShownOnceAndClosesTheSubstanceChooser) {
    panel.page = 3;
    // The world holds a noted reaction in cFmlBoxId until iFmlShow takes it. Showing a new one
    // empties that mailbox, closes the chooser and records the reaction with its vessel.
    world.cNoteFml("HCl_Zn", "Beaker(250mL)1");
    lab->iFmlShow();
    EXPECT_EQ(lab->iFmls->iGetFml(), std::vector<std::string>{"HCl_Zn"});
    EXPECT_EQ(world.cFmlBoxId, "");
    EXPECT_EQ(panel.closed, 1);
    EXPECT_EQ(lab->myReport->dlist.back().iAction, ActionType::REACTION);
    EXPECT_EQ(lab->myReport->dlist.back().b, "Beaker(250mL)1");

    world.cNoteFml("HCl_Zn", "Beaker(250mL)1");
    lab->iFmlShow();
    EXPECT_EQ(lab->iFmls->iGetFmlN(), 1) << "the same reaction again is not shown";
    EXPECT_EQ(world.cFmlBoxId, "HCl_Zn") << "it waits in the mailbox";

    // With reaction display switched off even a new reaction is not added, so the count stays at 1
    // and the list is transparent.
    world.sFml = false;
    world.cNoteFml("H2_O2", "");
    lab->iFmlShow();
    EXPECT_EQ(lab->iFmls->alpha, 0);
    EXPECT_EQ(lab->iFmls->iGetFmlN(), 1);
}

TEST_F(BenchFixture, TiltIsSmoothedAndGrowsTowardTheFront) {
    // Each reading moves the tilt a quarter of the way to the new value: 0 to 0.25, then 0.25 +
    // 0.25 * (1 - 0.25) = 0.4375.
    lab->accelRollingAvg(1, 0.4);
    EXPECT_DOUBLE_EQ(lab->rollingX, 0.25);
    EXPECT_DOUBLE_EQ(lab->rollingY, 0.1);
    lab->accelRollingAvg(1, 0.4);
    DisplayObject* picture = lab->iDsk->child("Bmp");
    EXPECT_DOUBLE_EQ(picture->x, -0.25 * 30) << "the picture moves by the values before the update";
    EXPECT_DOUBLE_EQ(picture->y, 0.1 * 20);
    EXPECT_DOUBLE_EQ(lab->rollingX, 0.4375);
    const QPointF back = lab->iProgZax(0), front = lab->iProgZax(680);
    EXPECT_DOUBLE_EQ(back.x(), -0.4375);
    // The shift runs against the tilt in x and grows with depth: at 680 it is 1.2 to the power 20,
    // about 38 times, the shift at 0, so roughly -16.8.
    EXPECT_NEAR(front.x(), -0.4375 * std::pow(1.2, 20), 1e-9);
}

TEST(DepthLookTest, ScaleDarknessBlurAndSound) {
    struct Case {
        double y, scale, darken, blur, opacity;
    };
    // Scale is linear between the back at 274 and the front at 768: at 600 it is 0.7 + 326 / 494 *
    // 0.4 = 0.963968. Blur is 0.8 at the back, 0 at 600 and 0.5 at the front.
    for (const Case c :
         {Case{274, 0.7, 0.8, 0.8, 0.7}, Case{600, 0.963968, 1, 0, 1}, Case{768, 1.1, 1, 0.5, 1}}) {
        const DepthLook look = iLab::changeScale(768, c.y);
        EXPECT_NEAR(look.scale, c.scale, 1e-6) << c.y;
        EXPECT_NEAR(look.darken, c.darken, 1e-9) << c.y;
        EXPECT_NEAR(look.blurOpacity, c.blur, 1e-9) << c.y;
        EXPECT_NEAR(look.opacity, c.opacity, 1e-9) << c.y;
        // The pan is the same in every case because x stays at 768, while the volume follows the
        // scale, so nearer views sound louder.
        EXPECT_NEAR(look.pan, 0.5, 1e-9);
        EXPECT_NEAR(look.volume, c.scale, 1e-6);
    }
    EXPECT_EQ(iLab::changeScale(512, 768, false).blurOpacity, 0)
        << "no front blur where a view has none";
}

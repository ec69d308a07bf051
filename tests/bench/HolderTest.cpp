/*
 * Tests the stand with its ring and the tripod as holders that join a heater to a vessel. Linking
 * puts a view into place 1, the foot or the space underneath, or into place 2, the ring or the
 * top; the holder then positions both and points the heater's leakToObj at the vessel above.
 * Moving the ring, unlinking, dragging away or deleting must keep positions, links and heat in
 * step. A recording vessel stands in for real glassware, so that the holder's requests to turn,
 * clamp and drain can be read back.
 */
#include "tests/fixtures/HeaterFixture.h"

#include "bench/ActionType.h"
#include "bench/HitArea.h"
#include "bench/iControl.h"
#include "bench/iHeaterFlame.h"
#include "bench/iSteelRing.h"
#include "bench/iStructure.h"
#include "bench/iTripod.h"
#include "platform/gui/Clip.h"
#include "platform/gui/TextField.h"

namespace {

// Comes to 274 + 370.5 = 644.5. At this depth heights on a holder and distances on the bench
// agree, so expected heat can be given without a scale.
constexpr double kScaleOne = 274 + 0.3 / 0.4 * 494; // the depth at which views are drawn at scale 1

// A vessel that keeps what its holder asked of it.
class HeldVessel : public TestView {
  public:
    using TestView::TestView;
    // Each field keeps the latest request, so a test can see that a holder also takes it back when
    // the vessel leaves.
    bool turned = false, clamped = false;
    iBase* drainsTo = nullptr;
    void iRot(bool on) override { turned = on; }
    void iShowClamp(bool on) override { clamped = on; }
    void iDrainTo(iBase* target) override { drainsTo = target; }
};

class HolderTest : public HeaterFixture {
  protected:
    HolderTest() {
        // Has to be registered before heldVessel() asks the lab for this kind. The model argument
        // is ignored, because the model is attached afterwards.
        iLab::registerKind("held",
                           [](const std::string& name, iLab& l, const std::shared_ptr<Box>&) {
                               return std::make_shared<HeldVessel>(name, l, "Container", "");
                           });
    }

    // Holder must be the class that belongs to kind, as the cast is unchecked. The running number
    // keeps view and model names apart, for example "h1" and "dh1".
    template <typename Holder> Holder& holder(const char* kind, const char* model, QPointF at) {
        const std::string n = "h" + std::to_string(++holders_);
        auto* h = static_cast<Holder*>(
            lab->iCreate(n, kind,
                         world.cCreate("d" + n, model, nullptr,
                                       std::string(kind) == "iTripod" ? "Tripod" : "SteelStand")));
        // The position is set before iSetDown(), so that the holder is set down where the test
        // wants it.
        h->x = at.x();
        h->y = at.y();
        h->iSetDown();
        return *h;
    }
    iStructure& stand(QPointF at) { return holder<iStructure>("iStructure", "cStructure", at); }
    iTripod& tripod(QPointF at) { return holder<iTripod>("iTripod", "cTripod", at); }

    HeldVessel& heldVessel(const std::string& type, double water = 100) {
        // An ordinary vessel is made first for the sake of its filled model. Its view is then
        // marked dead and taken off the stage, which leaves the recording view as the one that
        // shows this model.
        TestView& plain = vessel(type, {900, 700}, water);
        auto model = plain.cDv;
        plain.iLife = false;
        plain.removeFromParent();
        auto* v = static_cast<HeldVessel*>(
            lab->iCreate("v" + std::to_string(++holders_), "held", nullptr));
        // Holders choose their behaviour by the type, such as clamping a "TT" or draining a
        // "Funnel", so it must be set before the vessel is linked.
        v->iType = type;
        v->iUID = type;
        v->cDv = model;
        return *v;
    }

    struct LitTripod {
        iTripod& tripod;
        iHeater& burner;
        HeldVessel& flask;
    };
    // A lit burner under a tripod that carries a flask.
    LitTripod litTripod() {
        iTripod& t = tripod({300, 600});
        iHeater& burner = heater(2, {300, 575});
        HeldVessel& flask = heldVessel("Boiler");
        lab->iLink(t, burner, 1);
        lab->iLink(t, flask, 2);
        burner.iDoIgn(true);
        return {t, burner, flask};
    }

    struct LampStand {
        iStructure& stand;
        iHeater& lamp;
        HeldVessel& beaker;
    };
    // A stand at `at` with an unlit lamp on its foot and a beaker of water on its ring.
    LampStand lampStand(QPointF at) {
        iStructure& s = stand(at);
        iHeater& lamp = heater(1, at);
        HeldVessel& beaker = heldVessel("Beaker1");
        lab->iLink(s, lamp, 1);
        lab->iLink(s, beaker, 2);
        return {s, lamp, beaker};
    }

    double heatAt(const iHeater& h) const {
        // Works from the heights on the bench, as the heater does, and needs a linked vessel,
        // since leakToObj is followed unchecked.
        return iHeater::flameAt(h.MaxCap(), h.y - h.leakToObj->y);
    }

  private:
    int holders_ = 0;
};

TEST_F(HolderTest, ALampOnTheFootBoilsTheWaterOnTheRingAboveIt) {
    auto [s, lamp, beaker] = lampStand({400, kScaleOne});
    // A lamp on the foot stands 10 below the stand's origin and the beaker stands at the ring's
    // height, so the gap is 10 - height. This choice makes it exactly kBestHeight, where the lamp
    // gives its full 500.
    s.iSr->height = 10 - iHeater::kBestHeight;
    frames(1);
    ASSERT_EQ(lamp.leakToObj, &beaker);
    EXPECT_DOUBLE_EQ(heatAt(lamp), 500);
    lamp.iDoIgn(true);
    int frame = 0;
    // The limit of 6000 frames ends the test with a failure if the water never gets hot, instead
    // of looping forever.
    while (temperatureOf(beaker) < 99.5 && frame < 6000) {
        frames(10);
        frame += 10;
    }
    EXPECT_GE(temperatureOf(beaker), 99.5);
    frames(600);
    EXPECT_LT(waterOf(beaker, 2), 100) << "the water boils away";
}

TEST_F(HolderTest, MovingTheRingChangesTheReadoutAndTheHeat) {
    auto [s, lamp, beaker] = lampStand({400, kScaleOne});
    frames(1);
    // A fraction of 0.93 means the ring starts about 47 units away from the best height. It starts
    // above it, so raising the ring further must weaken the heat, as the last check demands.
    EXPECT_NEAR(heatAt(lamp), 500 * 0.93, 3) << "at the ring's first height";
    lab->iSelected(s.iSr.get());
    lab->iCtrl->iProg();
    const QString before = lab->iCtrl->txtNum->text();

    const QPointF grab = s.iSr->iHitObj->localToStage(QPointF(10, 0));
    stage->touchBegin(0, grab);
    stage->touchMove(0, grab + QPointF(0, -150));
    EXPECT_DOUBLE_EQ(s.iSr->height, iSteelRing::kTop) << "the ring stops at the top of its track";
    // Offsets count from the first touch and not from the last move, so this brings the ring back
    // down from the top of its track to 60 above its start.
    stage->touchMove(0, grab + QPointF(0, -60));
    // The readout is refreshed by hand here, as no frame has passed since the ring moved.
    lab->iCtrl->iProg();
    EXPECT_NE(lab->iCtrl->txtNum->text(), before);
    EXPECT_EQ(lab->iCtrl->txtNum->text().toStdString(), iControl::ringReadout(500, s.iSr->height));
    stage->touchEnd(0, grab + QPointF(0, -60));
    frames(1);
    EXPECT_DOUBLE_EQ(beaker.y, s.y + s.iSr->height) << "the beaker rides on the ring";
    EXPECT_NEAR(heatAt(lamp), iHeater::flameAt(500, 10 - s.iSr->height), 1);
    EXPECT_LT(heatAt(lamp), 500 * 0.93);
}

TEST_F(HolderTest, ABurnerUnderATripodHeatsTheFlaskOnTop) {
    struct Case {
        const char* vessel;
        double fraction; // of the flame's strength at scale 1
    };
    for (const Case c : {Case{"Boiler", 0.82}, Case{"Beaker2", 0.85}}) {
        iTripod& t = tripod({300, kScaleOne});
        iHeater& burner = heater(2, {300, kScaleOne});
        HeldVessel& flask = heldVessel(c.vessel);
        lab->iLink(t, burner, 1);
        lab->iLink(t, flask, 2);
        // The tripod draws the burner to its own place beneath the legs, although both were put at
        // the same depth.
        EXPECT_DOUBLE_EQ(burner.y, t.y - iTripod::kOverHeater);
        // The body's frame tells what stands underneath: 1 for nothing, 2 for a lamp, 3 for a
        // burner.
        EXPECT_EQ(t.body->currentFrame(), 3);
        EXPECT_EQ(t.isGn, iTripod::isSmallVessel(c.vessel));
        ASSERT_EQ(burner.leakToObj, &flask);
        EXPECT_NEAR(heatAt(burner), 1000 * c.fraction, 10) << c.vessel;
        // Clears the spot, so that the next case starts with a tripod and burner of its own.
        t.iDelete(true);
    }
}

TEST_F(HolderTest, DraggingTheTripodOffTheBurnerStopsTheHeatAndLeavesTheFlame) {
    auto [t, burner, flask] = litTripod();
    const QPointF grab = t.iHitObj->localToStage(QPointF(40, -20));
    stage->touchBegin(0, grab);
    stage->touchMove(0, grab + QPointF(200, 0));
    stage->touchEnd(0, grab + QPointF(200, 0));
    // The link has to be undone on the burner's side as well. A leftover leakToObj would go on
    // heating a flask that has been carried away.
    EXPECT_EQ(burner.leakToObj, nullptr);
    EXPECT_EQ(burner.iLink, nullptr);
    EXPECT_TRUE(burner.iLinked.empty());
    EXPECT_TRUE(burner.burning());
    EXPECT_DOUBLE_EQ(burner.x, 300) << "the burner stays where it was";
    EXPECT_EQ(t.body->currentFrame(), 1);
    // The flask stands 5 units to the right of the tripod's origin, scaled with the body.
    EXPECT_DOUBLE_EQ(flask.x, t.x + (2 + 3) * t.bodyScale()) << "the flask goes with the tripod";
}

TEST_F(HolderTest, TheFlameSpreadsUnderTheVesselItHeatsAndRisesFreeOnceItIsTakenAway) {
    auto [t, burner, flask] = litTripod();
    frames(3);
    ASSERT_TRUE(burner.iFire->ceiling.has_value());
    // The ceiling is kept in the flame's coordinates, so it is converted to the stage before it is
    // compared with the flask's origin.
    EXPECT_NEAR(burner.iFire->localToStage(QPointF(0, *burner.iFire->ceiling)).y(),
                flask.localToStage(QPointF()).y(), 1e-6)
        << "nothing of the flame rises into the flask";
    t.iDisLink(flask);
    frames(1);
    EXPECT_FALSE(burner.iFire->ceiling.has_value());
}

// The readout takes the ring's height on its pole, at the back of the desk and at the front,
// where the ring's place on the bench is scaled by the stand's depth.
TEST_F(HolderTest, TheRingsReadoutFollowsItsHeightAtEveryDepth) {
    // One depth lies behind 644.5 and one in front of it, so the scale is below 1 in one case and
    // above 1 in the other.
    for (const double depth : {500.0, 720.0}) {
        SCOPED_TRACE(depth);
        auto [s, lamp, beaker] = lampStand({400, depth});
        frames(1);
        lab->iSelected(s.iSr.get());
        const QPointF grab = s.iSr->iHitObj->localToStage(QPointF(10, 0));
        stage->touchBegin(0, grab);
        stage->touchMove(0, grab + QPointF(0, -100));
        lab->iCtrl->iProg();
        EXPECT_EQ(lab->iCtrl->txtNum->text().toStdString(),
                  iControl::ringReadout(500, s.iSr->height));
        stage->touchEnd(0, grab + QPointF(0, -100));
        s.iDelete(true);
        frames(1);
    }
}

TEST_F(HolderTest, ATripodSetDownOverAFreeHeaterJumpsOntoIt) {
    iHeater& lamp = heater(1, {500, 560});
    iTripod& t = tripod({480, 590});
    t.iTestHit();
    EXPECT_EQ(t.iLinkBox[0].view, &lamp);
    // The tripod moves and the heater stays: x goes from 480 to the lamp's 500, and y is set from
    // the lamp's 560.
    EXPECT_DOUBLE_EQ(t.x, 500);
    EXPECT_DOUBLE_EQ(t.y, 560 + iTripod::kOverHeater);
    EXPECT_EQ(t.body->currentFrame(), 2);

    // A lamp on a stand's foot is not free: the tripod took it too, and it heated the tripod's
    // vessel wherever the stand was carried.
    auto [stand, standLamp, beaker] = lampStand({200, 600});
    iTripod& over = tripod({200, 625});
    // The tripod is near enough to take a free lamp, so the existing link to the stand is what
    // must hold it back.
    over.iTestHit();
    EXPECT_EQ(over.iLinkBox[0].view, nullptr);
    EXPECT_EQ(standLamp.iLink, &stand);
}

TEST_F(HolderTest, ATestTubeOnTheRingTurnsInItsClampAndStandsUpWhenTakenOff) {
    iStructure& s = stand({400, 600});
    HeldVessel& tube = heldVessel("TT");
    lab->iLink(s, tube, 2);
    EXPECT_TRUE(tube.turned);
    EXPECT_TRUE(tube.clamped);
    EXPECT_EQ(s.iSr->iBody->currentFrame(), 2);
    s.iDisLink(tube);
    EXPECT_FALSE(tube.turned);
    EXPECT_FALSE(tube.clamped);
    EXPECT_EQ(s.iSr->iBody->currentFrame(), 1);
    // The boxes count from 0 while iLink counts from 1, so place 2 is iLinkBox[1].
    EXPECT_EQ(s.iLinkBox[1].view, nullptr);
}

TEST_F(HolderTest, AFunnelOnTheRingDrainsIntoTheFootsVesselButNotOntoALamp) {
    iStructure& s = stand({400, 600});
    HeldVessel& funnel = heldVessel("Funnel");
    HeldVessel& beaker = heldVessel("Beaker1");
    lab->iLink(s, funnel, 2);
    // The beaker arrives after the funnel, so linking to the foot must also update what already
    // hangs on the ring.
    lab->iLink(s, beaker, 1);
    EXPECT_EQ(funnel.drainsTo, &beaker);
    EXPECT_TRUE(funnel.clamped);
    s.iDisLink(beaker);
    EXPECT_EQ(funnel.drainsTo, nullptr);

    iHeater& lamp = heater(1, {400, 600});
    lab->iLink(s, lamp, 1);
    EXPECT_EQ(funnel.drainsTo, nullptr);
    EXPECT_EQ(lamp.leakToObj, &funnel) << "the lamp heats the funnel instead";
}

TEST_F(HolderTest, DeletingAStandDeletesWhatItHolds) {
    auto [s, lamp, beaker] = lampStand({400, 600});
    const int before = lab->iDvNum;
    s.iDelete(false);
    EXPECT_FALSE(s.iLife);
    EXPECT_FALSE(lamp.iLife);
    EXPECT_FALSE(beaker.iLife);
    // The beaker dies with the stand but adds no entry and does not change iDvNum, because the
    // recording vessel does neither.
    EXPECT_EQ(actions(ActionType::DELETE), 2) << "the stand's and the lamp's own";
    EXPECT_EQ(lab->iDvNum, before - 2);
    // The stand's model must leave the world together with its view.
    EXPECT_EQ(world.cBox.find(s.cDv->cName), nullptr);
}

TEST_F(HolderTest, ANewHolderLetGoOverTheChooserIsDeleted) {
    iStructure& s = stand({400, 200});
    s.iFirst = true;
    const QPointF grab = s.iHit->localToStage(QPointF(iSteelRing::kX, -100));
    // Pressed and released without a move. For a holder that is still new, letting go over the
    // chooser is enough to delete it.
    stage->touchBegin(0, grab);
    stage->touchEnd(0, grab);
    EXPECT_FALSE(s.iLife);
    EXPECT_EQ(actions(ActionType::DELETE), 1);
}

} // namespace

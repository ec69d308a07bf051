#include "tests/fixtures/ContainerFixture.h"
#include "tests/fixtures/ModelFixture.h"

#include "bench/ActionType.h"
#include "bench/ContentsLayer.h"
#include "bench/PourFlow.h"
#include "bench/PourStream.h"
#include "bench/iSub.h"
#include "labfile/LabText.h"

#include <algorithm>
#include <functional>

namespace {

int countActions(const iReport& report, const std::string& action) {
    return static_cast<int>(
        std::count_if(report.dlist.begin(), report.dlist.end(),
                      [&](const iReportQuery& q) { return q.iAction == action; }));
}

} // namespace

class ContainerPourTest : public ContainerFixture {
  protected:
    // Picks up a container by its drawing and carries it so that its origin comes to `to`.
    void carry(iDevice& v, QPointF to, int holdFrames) {
        const QPointF grip = v.iTouchArea->bounds().center();
        stage->touchBegin(0, grip);
        frames(1);
        const QPointF offset = QPointF(v.x, v.y) - grip;
        for (int i = 1; i <= 10; ++i) {
            stage->touchMove(0, grip + (to - offset - grip) * (i / 10.0));
            frames(1);
        }
        frames(holdFrames);
        stage->touchEnd(0, to - offset);
    }
    // Brings `pourer` into pouring position over `target`.
    void pourOver(iDevice& pourer, iDevice& target) {
        carry(pourer, QPointF(target.x, target.y - 100), 26);
        frames(30);
    }
    // A beaker of water brought into pouring position over `target`.
    iDevice& pouringWater(iDevice& target, double grams) {
        iDevice& pourer = standing("Beaker1", {800, 600});
        add(pourer, "H2O", grams);
        frames(5);
        pourOver(pourer, target);
        return pourer;
    }
    void tipFully(iDevice& pourer) {
        const QPointF knob = pourer.btnPour->bounds().center();
        stage->touchBegin(0, knob);
        stage->touchMove(0, knob - QPointF(0, 300));
    }
    double waterIn(iDevice& v) {
        cMatter* w = record(v, "H2O", 2);
        return w ? w->cMass : 0;
    }
};

TEST_F(ContainerPourTest, ANewContainerLetGoOverTheChooserVanishesAndRecordsNothing) {
    const size_t before = lab->myReport->dlist.size();
    iDevice& high = place("Beaker1", {400, 250});
    EXPECT_FALSE(high.iLife);
    EXPECT_EQ(high.parent(), nullptr);
    EXPECT_EQ(lab->myReport->dlist.size(), before);
    EXPECT_EQ(lab->iDvNum, 0);

    iDevice& low = place("Beaker1", {400, 500});
    EXPECT_TRUE(low.iLife);
    EXPECT_FALSE(low.iFirst);
    EXPECT_EQ(low.iUID, "Beaker(250mL)2") << "each beaker takes the next number of its type";
    EXPECT_EQ(lab->myReport->dlist.size(), before);
}

TEST_F(ContainerPourTest, DisplayNamesFollowTheCapacities) {
    const std::vector<std::pair<std::string, std::string>> names{
        {"Awl", "Erlenmeyer flask(250mL)1"}, {"Awl2", "Erlenmeyer flask(100mL)1"},
        {"Boiler", "Flask(250mL)1"},         {"Boiler2", "Flask(100mL)1"},
        {"GasBottle", "Gas bottle1"},        {"Watch", "Watch glass1"}};
    double at = 100;
    for (const auto& [type, name] : names) EXPECT_EQ(standing(type, {at += 120, 600}).iUID, name);
}

TEST_F(ContainerPourTest, HoveringLongEnoughMovesIntoPouringPosition) {
    iDevice& target = standing("Beaker1", {300, 560});
    iDevice& brief = standing("Beaker2", {700, 560});
    carry(brief, QPointF(target.x, target.y - 100), 10);
    frames(30);
    EXPECT_FALSE(brief.iPouring) << "fewer than 25 frames: it just stands there";

    iDevice& pourer = standing("Beaker1", {800, 600});
    pourOver(pourer, target);
    EXPECT_TRUE(pourer.iPouring);
    EXPECT_DOUBLE_EQ(pourer.x, target.x + 80);
    EXPECT_DOUBLE_EQ(pourer.y, target.y + 5);
    EXPECT_DOUBLE_EQ(pourer.iD->y, iDevice::kPourLift);
    EXPECT_TRUE(pourer.iPour->visible);
    EXPECT_EQ(pourer.leakToObj, &target);
}

// Picked up again, a pouring vessel comes down from the height it is drawn at and follows the
// finger from there: it dropped by the lift below the finger, and a short pull toward the front
// of the desk threw it off the bench with its contents.
TEST_F(ContainerPourTest, APouringVesselPickedUpFollowsTheFingerFromWhereItIsSeen) {
    iDevice& target = standing("Beaker1", {300, 560});
    iDevice& pourer = pouringWater(target, 50);
    ASSERT_TRUE(pourer.iPouring);
    const QPointF seen(pourer.x, pourer.y + pourer.iD->y);
    const QPointF grip = pourer.iTouchArea->bounds().center();
    stage->touchBegin(0, grip);
    frames(1);
    for (int i = 1; i <= 10; ++i) {
        stage->touchMove(0, grip + QPointF(-10 * i, 5 * i));
        frames(1);
    }
    EXPECT_FALSE(pourer.iPouring);
    EXPECT_NEAR(pourer.x, seen.x() - 100, 1e-9);
    EXPECT_NEAR(pourer.y, seen.y() + 50, 1e-9);
    stage->touchEnd(0, grip + QPointF(-100, 50));
    frames(2);
    EXPECT_TRUE(pourer.iLife);
}

// Saved while it pours, a vessel is written where it is drawn, lifted over the other: written at
// its own place it reopened standing in the vessel it poured into.
TEST_F(ContainerPourTest, APouringVesselIsSavedWhereItIsSeen) {
    iDevice& target = standing("Beaker1", {300, 560});
    iDevice& pourer = pouringWater(target, 50);
    ASSERT_TRUE(pourer.iPouring);
    const LabText saved = LabTextFormat::read(lab->iCode());
    const auto written = std::find_if(saved.records.begin(), saved.records.end(),
                                      [&](const LabRecord& r) { return r.name == pourer.iName; });
    ASSERT_NE(written, saved.records.end());
    EXPECT_DOUBLE_EQ(written->x, pourer.x);
    EXPECT_DOUBLE_EQ(written->y, pourer.y + pourer.iD->y);
}

TEST_F(ContainerPourTest, TheHandleTipsTheVesselAndSetsTheFlow) {
    iDevice& target = standing("Beaker1", {300, 560});
    iDevice& pourer = standing("Beaker1", {800, 600});
    add(pourer, "H2O", 100);
    add(pourer, "CuCl2", 12);
    frames(5);
    pourOver(pourer, target);
    ASSERT_TRUE(pourer.iPouring);
    tipFully(pourer);
    EXPECT_DOUBLE_EQ(pourer.btnPour->y, iDevice::kHandleTop);
    EXPECT_NEAR(pourer.rotation(), -119.9, 1e-9);
    frames(3);
    const double before = waterIn(pourer);
    frames(10);
    EXPECT_NEAR(before - waterIn(pourer), 10 * 0.798, 0.02) << "0.798 mL of water a frame";
    EXPECT_GT(waterIn(target), 0);
    EXPECT_EQ(countActions(*lab->myReport, ActionType::POUR), 1);
    labels.shown = true;
    frames(1);
    keep(shot(), "pouring");

    pourer.iLidUp();
    frames(2);
    const double closed = waterIn(pourer);
    frames(10);
    EXPECT_DOUBLE_EQ(waterIn(pourer), closed) << "a lid stops the flow";
}

// A pour stops, and the pourer comes down, when what it pours into is closed, bursts or is
// taken away from under it: each poured on, into the lid, the shards or the bench beside.
TEST_F(ContainerPourTest, APourStopsWhenItsTargetIsClosedBurstOrTakenAway) {
    const struct {
        const char* what;
        std::function<void(iDevice&)> happen;
    } cases[] = {
        {"closed", [](iDevice& target) { target.iLidUp(); }},
        {"burst", [](iDevice& target) { target.device->cMt->cIsExp = true; }},
        {"taken away", [](iDevice& target) { target.x -= 200; }},
        {"picked up", [](iDevice& target) { target.iDrag(1); }},
        {"deleted", [](iDevice& target) { target.iDelete(true); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        iDevice& target = standing("Beaker1", {300, 560});
        const auto kept = target.shared_from_this(); // a deleted target stays readable here
        iDevice& pourer = pouringWater(target, 100);
        tipFully(pourer);
        frames(5);
        ASSERT_TRUE(pourer.iIsLeak);
        c.happen(target);
        frames(30);
        const double left = waterIn(pourer);
        frames(10);
        EXPECT_DOUBLE_EQ(waterIn(pourer), left);
        EXPECT_FALSE(pourer.iIsLeak);
        EXPECT_FALSE(pourer.iPouring) << "it came down";
        EXPECT_EQ(pourer.rotation(), 0) << "upright, though the finger is still on the handle";
        stage->touchEnd(0, QPointF(0, 0));
        frames(30);
        pourer.iDelete(true);
        if (target.iLife) target.iDelete(true);
        frames(2);
    }
}

// Tipped, the contents reach from wall to wall of the turned vessel: a tipped test tube held
// its water as a short bar in its middle, away from its closed end.
TEST_F(ContainerPourTest, TippedContentsReachWallToWall) {
    iDevice& target = standing("Beaker1", {300, 560});
    iDevice& tube = standing("TT", {800, 600});
    add(tube, "H2O", 10);
    frames(5);
    pourOver(tube, target);
    ASSERT_TRUE(tube.iPouring);
    tipFully(tube);
    frames(3);
    ASSERT_TRUE(tube.iCtn->isTipped());
    cMatter* water = record(tube, "H2O", 2);
    ASSERT_TRUE(water);
    const double across = tube.iCtn->clipPath().boundingRect().width();
    for (const char* part : {"bac1", "SubSurface"}) {
        const DisplayObject* drawn = tube.iBox.at(water->cSignReturn())->find(part);
        ASSERT_TRUE(drawn) << part;
        EXPECT_GE(drawn->bounds(tube.iCtn.get()).width(), across - 1e-9) << part;
    }
    stage->touchEnd(0, QPointF(0, 0));
}

// Once in its pouring place a pourer is drawn in front of what it pours into, free or held on
// a tripod, the target's labels too: let go from behind, it stayed behind them.
TEST_F(ContainerPourTest, APourerIsDrawnInFrontOfWhatItPoursInto) {
    for (const bool onTripod : {false, true}) {
        SCOPED_TRACE(onTripod ? "on a tripod" : "free");
        iDevice& target = standing("Beaker1", {300, 560});
        if (onTripod) {
            auto* tripod =
                lab->iCreate("tp", "iTripod", world.cCreate("dtp", "cTripod", nullptr, "Tripod"));
            tripod->x = 300;
            tripod->y = 680;
            tripod->iSetDown();
            lab->iLink(*tripod, target, 2);
            frames(2);
            ASSERT_EQ(target.iLink, tripod);
        }
        iDevice& pourer = standing("Beaker1", {700, 420});
        add(pourer, "H2O", 50);
        frames(5);
        pourOver(pourer, target);
        ASSERT_TRUE(pourer.iPouring);
        const DisplayObject* layer = pourer.parent();
        ASSERT_EQ(layer, target.parent());
        const auto& order = layer->children();
        auto at = [&order](const iDevice& v) {
            return std::find_if(order.begin(), order.end(),
                                [&v](const auto& child) { return child.get() == &v; });
        };
        EXPECT_GT(at(pourer), at(target));
        lab->iClear(1);
        frames(2);
    }
}

TEST_F(ContainerPourTest, AHandleBelow80DegreesPoursNothing) {
    iDevice& target = standing("Beaker1", {300, 560});
    iDevice& pourer = pouringWater(target, 100);
    const QPointF knob = pourer.btnPour->bounds().center();
    stage->touchBegin(0, knob);
    stage->touchMove(0, knob - QPointF(0, 72));
    EXPECT_NEAR(pourer.rotation(), -79.2, 1e-9);
    frames(10);
    EXPECT_DOUBLE_EQ(waterIn(target), 0);
}

// Pours between two contents of the world directly, one frame at a time.
class PourFlowTest : public ContainerFixture {
  protected:
    std::shared_ptr<cGroup> with(const std::string& name, double mass, double temp) {
        auto g = world.cCreateGroup(name);
        g->cAddSub(world.cCreatMatter("H2O", mass, temp), 0);
        g->cExist();
        return g;
    }
};

TEST_F(PourFlowTest, ThePouredWaterTakesTheMassWeightedMeanTemperature) {
    struct Case {
        double t1, t2; // what the target holds, what arrives (degrees C)
    };
    for (const Case c : {Case{60, 10}, Case{10, 60}}) {
        auto target = with("t", 50, c.t1);
        auto source = with("s", 50, c.t2);
        PourFlow::move(*source, *target, 0.798, false);
        const double expected = (50 * c.t1 + 0.798 * c.t2) / 50.798;
        EXPECT_NEAR(target->cStack[0]->cTemp, expected, 1e-6) << c.t1 << " <- " << c.t2;
    }
}

TEST_F(PourFlowTest, TheLastGramsArriveWhole) {
    auto target = world.cCreateGroup("t");
    auto source = world.cCreateGroup("s");
    source->cAddSub(world.cCreatMatter("NaCl", 0.1, 25), 0);
    source->cExist();
    PourFlow::move(*source, *target, 0.798, false);
    target->cExist();
    ASSERT_EQ(target->cStack.size(), 1u);
    EXPECT_DOUBLE_EQ(target->cStack[0]->cMass, 0.1);
}

namespace {

struct Record {
    const char* key;
    double grams, celsius;
};

double totalMass(const cGroup& g) {
    double sum = 0;
    for (const auto& m : g.cStack) sum += m->cMass;
    return sum;
}

} // namespace

class PourBetweenContentsTest : public PourFlowTest {
  protected:
    // Contents holding the records, settled by a few steps.
    std::shared_ptr<cGroup> holding(const std::vector<Record>& records) {
        auto g = world.cCreateGroup(std::string("g").append(std::to_string(next++)));
        for (const Record& r : records)
            g->cAddSub(world.cCreatMatter(r.key, r.grams, r.celsius), 0);
        steps(*g, 20);
        return g;
    }
    static void steps(cGroup& g, int n) {
        for (int i = 0; i < n; ++i) g.cExist();
    }
    // Pours a frame's 0.798 mL at a time, both contents stepping, and lets them settle.
    static void pour(cGroup& from, cGroup& to, int frames) {
        for (int i = 0; i < frames; ++i) {
            PourFlow::move(from, to, 0.798, false);
            from.cExist();
            to.cExist();
        }
        steps(to, 20);
    }
    int next = 0;
};

TEST_F(PourBetweenContentsTest, WhatArrivesJoinsItsOwnSubstanceInItsOwnState) {
    // Poured water once joined the first record of its name: the steam over hot water took it
    // in at the density of steam and 20 g of water vanished; ice took it in as ice. A solution
    // joined the salt under it, a powder the solution, and mass came and went.
    struct Case {
        const char* what;
        std::vector<Record> target, source;
        Record kept; // a record the target must hold afterwards, in its state, at its mass
        int keptState;
    };
    const std::vector<Case> cases{
        {"water onto hot water under steam",
         {{"H2O", 50, 99}, {"H2O", 0.5, 150}},
         {{"H2O", 20, 25}},
         {"H2O", 69.5, 0},
         2},
        {"water onto ice", {{"H2O", 50, -10}}, {{"H2O", 20, 25}}, {"H2O", 50, 0}, 1},
        {"salt water onto salt",
         {{"NaCl", 5, 25}},
         {{"H2O", 20, 25}, {"NaCl", 2, 25}},
         {"H2O", 20, 0},
         2},
        {"salt onto salt water",
         {{"H2O", 10, 25}, {"NaCl", 1, 25}},
         {{"NaCl", 20, 25}},
         {"NaCl", 17.4, 0},
         1},
    };
    for (const Case& c : cases) {
        auto target = holding(c.target);
        auto source = holding(c.source);
        const double before = totalMass(*target) + totalMass(*source);
        pour(*source, *target, 200);
        EXPECT_NEAR(totalMass(*target), before, 1e-6) << c.what;
        EXPECT_NEAR(totalMass(*source), 0, 1e-9) << c.what;
        EXPECT_NEAR(massOf(*target, c.kept.key, c.keptState), c.kept.grams, 0.6) << c.what;
    }
}

TEST_F(PourBetweenContentsTest, ASolutionPoursAsTheSolutionItIs) {
    // Each record gave the frame's volume, so what was dissolved left ahead of its water:
    // the first frames carried all the calcium chloride, which came out in the little water
    // there and dissolved again with its heat, boiling that water away.
    auto source = holding({{"H2O", 100, 25}, {"CaCl2", 10, 25}});
    auto target = holding({});
    const double warm = source->cGetTemp();
    pour(*source, *target, 60);
    const double poured = massOf(*target, "H2O", 2);
    ASSERT_GT(poured, 30);
    ASSERT_LT(poured, 70);
    for (const cGroup* g : {source.get(), target.get()})
        EXPECT_NEAR(massOf(*g, "CaCl2", 4) / massOf(*g, "H2O", 2), 0.1, 1e-9);
    EXPECT_EQ(massOf(*target, "CaCl2", 1), 0) << "nothing came out of solution";
    EXPECT_NEAR(target->cGetTemp(), warm, 0.01) << "pouring a solution sets no heat free";
}

TEST_F(ContainerPourTest, AFunnelDrainsItsLiquidIntoTheVesselItHangsOverAndKeepsTheSolid) {
    iDevice& beaker = standing("Beaker1", QPointF(500, 600));
    iDevice& funnel = standing("Funnel", QPointF(500, 420));
    add(funnel, "H2O", 20);
    add(funnel, "CaCO3", 2);
    frames(3);
    funnel.iShowClamp(true);
    funnel.iDrainTo(&beaker);
    frames(20);
    EXPECT_TRUE(funnel.iIsLeak);
    EXPECT_FALSE(funnel.movLeak->visible) << "it drips from its stem, it pours from no rim";
    frames(180);
    ASSERT_TRUE(record(beaker, "H2O", 2));
    EXPECT_NEAR(record(beaker, "H2O", 2)->cMass, 20, 0.5);
    EXPECT_EQ(record(beaker, "CaCO3"), nullptr);
    ASSERT_TRUE(record(funnel, "CaCO3"));
    EXPECT_NEAR(record(funnel, "CaCO3")->cMass, 2, 0.01);
    EXPECT_TRUE(funnel.Device_1->child("Str")->visible);
}

// The pan of a vessel's sounds follows it sideways, also that of a loop already playing: moved
// at the same depth, or carried on a stand, it kept the pan it had.
TEST_F(ContainerPourTest, TheSoundsFollowTheVesselSidewaysAndInDepth) {
    iDevice& beaker = standing("Beaker1", {150, 600});
    frames(2);
    beaker.doEffect(nullptr, "Glow"); // its flame's loop plays on while it moves
    const double left = beaker.iValueX;
    beaker.x = 870;
    frames(2);
    EXPECT_GT(beaker.iValueX, left);
    ASSERT_GE(beaker.mFlameStream, 0);
    EXPECT_DOUBLE_EQ(sound.channel(beaker.mFlameStream)->pan, beaker.iValueX);

    const double near = beaker.iValue;
    beaker.y = 350; // to the back, where sounds are quieter
    frames(2);
    EXPECT_LT(beaker.iValue, near);
    EXPECT_DOUBLE_EQ(sound.channel(beaker.mFlameStream)->volume, beaker.iValue);
}

// The flame, the freezer and the broom, taken from the menu's tool page by a finger and used
// over real apparatus in the whole app.
#include "tests/fixtures/HandToolFixture.h"

#include "app/StateDump.h"
#include "bench/ActionType.h"
#include "bench/ExplosionClip.h"
#include "bench/iDevice.h"
#include "bench/iHeater.h"
#include "bench/iReport.h"
#include "panel/ButtonSet.h"
#include "panel/CleanUp.h"
#include "panel/FlameTool.h"
#include "panel/FreezeTool.h"
#include "panel/MenuClip.h"
#include "sim/cDevice.h"
#include "sim/cDomain.h"
#include "sim/cGroup.h"
#include "sim/cMatter.h"

#include <algorithm>
#include <functional>
#include <optional>

namespace {

// Shortcuts to the two tools and to the flame's current frame. The flame hangs on the finger
// itself, while its heating point lies 20 above, which is why flameTo() puts the finger 20 below
// the point asked for.
class HandToolsTest : public HandToolFixture {
  protected:
    // Finger `id` moves so that the flame's nozzle (the point it heats) lies at `nozzle`.
    void flameTo(int id, QPointF nozzle) { stage->touchMove(id, nozzle + QPointF(0, 20)); }
    FlameTool& flame() { return *panel().flame(); }
    // The cast is to a reference, so a tool of another type throws std::bad_cast instead of giving
    // a null pointer.
    FreezeTool& freezer() { return dynamic_cast<FreezeTool&>(*panel().tool("btnFr")); }
    int flameFrame() { return flame().iFlm->currentFrame(); }
};

TEST_F(HandToolsTest, TheFlameFollowsItsFingerAndIsPutAwayWhenItLifts) {
    // Finger 3 takes the tool, so that finger 0 can later play the stranger whose moves and lifts
    // must have no effect.
    take("btnMa", 3);
    EXPECT_TRUE(flame().held());
    EXPECT_EQ(flame().touchId(), 3);
    EXPECT_TRUE(lab().iIgn());
    EXPECT_EQ(flameFrame(), FlameTool::Burning);
    frames(12);
    EXPECT_EQ(panel().menuPage(), "") << "starting a tool closes the menu";

    stage->touchMove(0, QPointF(100, 100)); // another finger moves nothing
    stage->touchMove(3, QPointF(300, 400));
    EXPECT_DOUBLE_EQ(flame().iFlm->x, 300);
    EXPECT_DOUBLE_EQ(flame().iFlm->y, 400);

    const nlohmann::json dumped = stateDump(*root, 0)["tools"]["btnMa"];
    EXPECT_EQ(dumped["held"], true);
    EXPECT_EQ(dumped["touch"], 3);
    EXPECT_EQ(dumped["frame"], FlameTool::Burning);

    stage->touchEnd(0, QPointF(100, 100));
    EXPECT_TRUE(flame().held()) << "only the holding finger puts it away";
    stage->touchEnd(3, QPointF(300, 400));
    EXPECT_FALSE(flame().held());
    EXPECT_FALSE(lab().iIgn());
    EXPECT_EQ(flameFrame(), FlameTool::Hidden);
    EXPECT_FALSE(panel().iMenu->page("Tool")->child("mIgn")->visible);
}

TEST_F(HandToolsTest, TheFlameOverAHeaterLightsItOnce) {
    iHeater& lamp = heater({500, 560});
    take("btnMa", 1);
    flameTo(1, lamp.iHitObj->bounds().center());
    // The flame stays on the lamp for ten frames, yet a single IGNITE is logged: the entry belongs
    // to the lighting, not to each frame of contact.
    frames(10);
    EXPECT_TRUE(lamp.iIsIgn);
    EXPECT_EQ(actions(ActionType::IGNITE), 1);
    EXPECT_EQ(actions(ActionType::BURN), 0) << "a heater is lit, not burnt";
}

TEST_F(HandToolsTest, MagnesiumInAnEvaporatingDishBurnsToMagnesiumOxide) {
    iDevice& dish = container("Bowl", {500, 560}, {{"Mg", 1, 25}});
    take("btnMa", 1);
    flameTo(1, toolPoint(dish));
    frames(120);
    EXPECT_EQ(actions(ActionType::BURN), 1) << "one contact, one entry";
    // One gram of magnesium can give about 1.66 g of oxide. Together the two limits ask that more
    // than half of the metal has burnt and that the oxide has appeared in its place.
    EXPECT_GT(grams(dish, "MgO", 1), 0.5);
    EXPECT_LT(grams(dish, "Mg", 1), 0.5);
}

TEST_F(HandToolsTest, TheFlameBlastsOverHydrogenOnceUntilItLeavesAndComesBack) {
    world().sExp = false;
    iDevice& beaker = container("Beaker1", {500, 560}, {{"H2", 0.005, 25}});
    take("btnMa", 1);
    flameTo(1, toolPoint(beaker));
    frames(1);
    EXPECT_EQ(flameFrame(), FlameTool::Blast);
    // This flag is what keeps the blast from repeating while the flame stays: it is set by the
    // blast and cleared once the flame has left the beaker.
    EXPECT_TRUE(beaker.iBlasted);
    frames(15);
    EXPECT_EQ(flameFrame(), FlameTool::Burning) << "the blast dies down and does not come again";

    // A spot well off the beaker, used by the other flame tests too to end a contact.
    flameTo(1, {150, 300});
    frames(1);
    EXPECT_FALSE(beaker.iBlasted);
    flameTo(1, toolPoint(beaker));
    frames(1);
    EXPECT_EQ(flameFrame(), FlameTool::Blast) << "back over the beaker it blasts again";
}

TEST_F(HandToolsTest, TheFlameBurnsStrongerOverPureOxygen) {
    atmosphere(1, {"O2"}, {1});
    iDevice& beaker = container("Beaker1", {500, 560});
    take("btnMa", 1);
    flameTo(1, toolPoint(beaker));
    frames(2);
    EXPECT_EQ(flameFrame(), FlameTool::Stronger);
    flameTo(1, {150, 300});
    frames(1);
    EXPECT_EQ(flameFrame(), FlameTool::Burning);
}

TEST_F(HandToolsTest, UnderNitrogenTheFlameGoesOutAndBurnsAgainWhenMovedOff) {
    atmosphere(2, {"N2"}, {1});
    iDevice& beaker = container("Beaker1", {400, 560});
    iDevice& dish = container("Watch", {700, 560}, {{"NaCl", 2, 25}});
    take("btnMa", 1);
    flameTo(1, toolPoint(beaker));
    frames(2);
    EXPECT_EQ(flameFrame(), FlameTool::GoneOut);
    // Burning and being held are separate states: the lab's iIgn drops when the flame goes out,
    // while the tool stays with its finger and can burn again.
    EXPECT_FALSE(lab().iIgn());
    EXPECT_TRUE(flame().held()) << "the finger keeps the tool";

    flameTo(1, {150, 300});
    frames(1);
    EXPECT_EQ(flameFrame(), FlameTool::Burning);
    flameTo(1, toolPoint(dish));
    frames(2);
    EXPECT_EQ(flameFrame(), FlameTool::GoneOut) << "an open dish has no air under nitrogen";
}

// Gone out over a beaker without oxygen, the flame burns again there once oxygen comes, as a
// heated salt gives it off: it heated on, drawn as gone out, until it was moved off.
TEST_F(HandToolsTest, TheFlameGoneOutBurnsAgainWhenOxygenComes) {
    atmosphere(2, {"N2"}, {1});
    iDevice& beaker = container("Beaker1", {400, 560});
    take("btnMa", 1);
    flameTo(1, toolPoint(beaker));
    frames(2);
    ASSERT_EQ(flameFrame(), FlameTool::GoneOut);
    // The oxygen is put straight into the contents and the finger does not move, so the flame has
    // to notice the change in its own frames and not through a touch.
    beaker.device->cMt->cAddSub(world().cCreatMatter("O2", 0.2, 25), 0);
    frames(3);
    // Which burning frame follows depends on how much oxygen there is, so the test only rules out
    // GoneOut.
    EXPECT_NE(flameFrame(), FlameTool::GoneOut);
}

TEST_F(HandToolsTest, AnOpenDishHeatsInAirWhateverItHolds) {
    // The shares follow the order of the names and add up to 1: 0.21 + 0.78 + 0.01.
    atmosphere(3, {"O2", "N2", "CO2"}, {0.21, 0.78, 0.01});
    iDevice& dish = container("Watch", {500, 560}, {{"NaCl", 2, 25}});
    take("btnMa", 1);
    flameTo(1, toolPoint(dish));
    frames(30);
    EXPECT_EQ(flameFrame(), FlameTool::Burning);
    // The salt starts at 25, so passing 100 within 30 frames shows that the flame really heats the
    // dish and is not merely drawn as burning.
    EXPECT_GT(dish.device->cMt->firstLive("NaCl", 1)->cTemp, 100);
}

TEST_F(HandToolsTest, TheFreezerTurnsFiftyGramsOfWaterToIce) {
    iDevice& beaker = container("Beaker1", {500, 560}, {{"H2O", 50, 25}});
    take("btnFr", 2);
    EXPECT_TRUE(lab().iFrz());
    stage->touchMove(2, toolPoint(beaker));
    frames(2400); // a little over a minute of spraying
    EXPECT_EQ(actions(ActionType::FREEZE), 1);
    // The last argument picks the state of matter: 1 reads the ice here, where the dropper tests
    // read liquid water with 2. All 50 g must have frozen, give or take half a gram.
    EXPECT_NEAR(grams(beaker, "H2O", 1), 50, 0.5);
    stage->touchEnd(2, toolPoint(beaker));
    EXPECT_FALSE(lab().iFrz());
    EXPECT_EQ(freezer().iFrz->currentFrame(), FreezeTool::Hidden);
}

TEST_F(HandToolsTest, FlameAndFreezerAreNeverHeldTogether) {
    take("btnMa", 1);
    frames(12);
    // Finger 1 is still down when finger 2 takes the freezer. The flame is put away without its
    // finger lifting, so that finger's later lift must not reach the freezer.
    take("btnFr", 2);
    EXPECT_TRUE(freezer().held());
    EXPECT_FALSE(flame().held()) << "taking the freezer puts the flame away";
    EXPECT_TRUE(lab().iFrz());
    EXPECT_FALSE(lab().iIgn());
    stage->touchEnd(1, {0, 0});
    EXPECT_TRUE(freezer().held()) << "the flame's finger no longer holds anything";
}

class BroomTest : public HandToolsTest {
  protected:
    // A flask bursts where it stands.
    iDevice& burst() {
        iDevice& flask = container("Boiler", {500, 560});
        // The explosion is set by hand, so no reaction has to be brought about. The two frames
        // after it let the bench act on the flag before the flask is handed back.
        flask.device->cMt->cIsExp = true;
        frames(2);
        return flask;
    }
    // The broom (or what `from` names) is pulled right in steps of 40 and let go `beyond` the
    // last step; `held` runs just before it is let go.
    void sweep(
        double beyond, const std::function<void()>& held = [] {},
        std::optional<QPointF> from = std::nullopt) {
        QPointF at = from.value_or(panel().mClean->bounds().center());
        stage->touchBegin(0, at);
        // Five steps of 40 make 200 units in all, one frame each, so that the remains can follow
        // along.
        for (int i = 0; i < 5; ++i) {
            at += QPointF(40, 0);
            stage->touchMove(0, at);
            frames(1);
        }
        held();
        // The distance between the last move and the lift decides the outcome: 6 further on flings
        // the broom and sweeps, 0 leaves the remains lying.
        stage->touchEnd(0, at + QPointF(beyond, 0));
        frames(20);
    }
};

TEST_F(BroomTest, AFlungBroomSweepsTheRemainsAway) {
    iDevice& flask = burst();
    // Held here, so that the view can still be read once the bench has dropped it.
    const auto held = flask.shared_from_this();
    ASSERT_TRUE(flask.iIsExp);
    EXPECT_TRUE(panel().mClean->visible) << "an explosion offers the broom";
    const double before = flask.x;
    // Starts out equal to before, so the check that the flask moved fails if the callback never
    // runs.
    double swept = before;
    // Copied now, because the view is looked up by this name after the sweep.
    const std::string name = flask.iName;
    sweep(6, [&] { swept = flask.x; });
    EXPECT_EQ(root->myLab->view(name), nullptr) << "the remains are gone";
    EXPECT_GT(swept, before);
    EXPECT_EQ(actions(ActionType::CLEAN), 1);
    EXPECT_FALSE(panel().mClean->visible);
    EXPECT_DOUBLE_EQ(panel().mClean->x, CleanUp::kRestX);
}

// The Part lets the remains themselves start the sweep, pressed as the broom is.
TEST_F(BroomTest, TheRemainsPulledRightSweepThemselvesAway) {
    iDevice& flask = burst();
    const auto held = flask.shared_from_this();
    // The remains are given time to appear before their position is read, as the press has to land
    // on them.
    frames(60);
    const std::string name = flask.iName;
    sweep(
        6, [] {}, flask.iExp->find("remains")->bounds().center());
    EXPECT_EQ(root->myLab->view(name), nullptr) << "the remains are gone";
    EXPECT_EQ(actions(ActionType::CLEAN), 1);
}

TEST_F(BroomTest, ABroomLetGoWhereItsLastStepWasDoesNotSweep) {
    iDevice& flask = burst();
    const double before = flask.x;
    sweep(0);
    EXPECT_TRUE(flask.iIsExp);
    // The start plus the five steps of 40: the remains stay where the broom took them and do not
    // spring back.
    EXPECT_DOUBLE_EQ(flask.x, before + 200) << "the remains moved with the broom";
    EXPECT_EQ(actions(ActionType::CLEAN), 0);
    EXPECT_TRUE(panel().mClean->visible);
}

} // namespace

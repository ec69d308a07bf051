// The pH paper, the glass rod, the thermometer and the dropper, taken from the menu's tool
// page by a finger and used over real apparatus in the whole app.
#include "tests/fixtures/HandToolFixture.h"

#include "app/StateDump.h"
#include "bench/ActionType.h"
#include "bench/iDropper.h"
#include "panel/DropperTool.h"
#include "panel/GlassRod.h"
#include "panel/GlassRodTool.h"
#include "panel/ThermometerTool.h"
#include "panel/iAms.h"
#include "panel/pHPaper.h"
#include "panel/pHPaperTool.h"
#include "panel/pHScale.h"
#include "platform/gui/Renderer.h"

#include <cstdlib>

namespace {

// Adds typed access to the tools, their part of the state dump and optional pictures. The tests
// compare the dump with the tool objects, so that both tell the same story.
class ProbeToolsTest : public HandToolFixture {
  protected:
    template <typename Tool> Tool& tool(const char* button) {
        // A button whose tool is of another type throws std::bad_cast here, which fails the test
        // at once.
        return dynamic_cast<Tool&>(*panel().tool(button));
    }
    nlohmann::json dumped(const char* button) { return stateDump(*root, 0)["tools"][button]; }
    // Above the mouth of a container, where a finger holds the paper or the thermometer.
    static QPointF aboveMouth(const iDevice& v) { return {v.x, v.y - 150}; }
    // Writes a picture for a person to look at when CORVANE_SHOT_DIR names a folder.
    void keep(const char* name) const {
        // Without the variable getenv() returns null and nothing is written, so an ordinary run
        // leaves no pictures behind.
        if (const char* dir = std::getenv("CORVANE_SHOT_DIR"))
            Renderer::picture(*stage).save(QString("%1/%2.png").arg(dir, name));
    }
};

TEST_F(ProbeToolsTest, ThePaperReadsAcidsWaterAndBases) {
    struct Case {
        const char* what;
        const char* solute; // dissolved in 100 g of water, or none
        double grams;
        double low, high; // the reading shown
    };
    // The limits are wide on purpose: 4 g of NaOH is 0.1 mol in about 0.1 L, so roughly 1 mol/L
    // and a pH near 14, and anything from 12 up passes. Plain water must read exactly 7.
    const Case cases[] = {
        {"a strong acid", "HCl", 3.6, 1, 2},
        {"water", nullptr, 0, 7, 7},
        {"sodium hydroxide solution", "NaOH", 4, 12, 14},
    };
    for (const Case& c : cases) {
        iDevice& beaker = container("Beaker1", {500, 560}, {{"H2O", 100, 25}});
        if (c.solute) {
            auto solute = world().cCreatMatter(c.solute, c.grams, 25);
            solute->cFlowSolu(true);
            beaker.device->cMt->cAddSub(solute, 1, true);
            // The solute gets some frames in the water before the paper is held over it.
            frames(30);
        }
        take("btnpH", 2);
        stage->touchMove(2, aboveMouth(beaker));
        frames(40);
        keep(c.what);
        const pHPaperTool& paper = tool<pHPaperTool>("btnpH");
        EXPECT_EQ(paper.ipH->currentFrame(), pHPaper::kReading) << c.what;
        EXPECT_GE(paper.ph, c.low) << c.what;
        EXPECT_LE(paper.ph, c.high) << c.what;
        EXPECT_NEAR(paper.ipH->movColor->alpha, pHPaperTool::kShown, 1e-9) << c.what;
        EXPECT_DOUBLE_EQ(paper.ipH->movPointer2->x, pHScale::pointerX(paper.ph)) << c.what;
        const nlohmann::json state = dumped("btnpH");
        EXPECT_EQ(state["over"], beaker.iName) << c.what;
        EXPECT_EQ(state["reading"], paper.ph) << c.what;
        // Room for the hash, six hexadecimal digits and the closing zero.
        char color[8];
        std::snprintf(color, sizeof color, "#%06X", pHScale::getpHColor(paper.ph));
        EXPECT_EQ(state["color"], color) << c.what;
        stage->touchEnd(2, aboveMouth(beaker));
        // The next beaker is placed at the same spot, so this one has to be gone before it comes.
        beaker.iDelete(true);
    }
    EXPECT_EQ(actions(ActionType::TESTPH), 3) << "one first contact per beaker";
}

TEST_F(ProbeToolsTest, ThePaperSaysErrorWithoutWaterRestsOffTheBeakerAndIsPutAway) {
    iDevice& beaker = container("Beaker1", {500, 560});
    take("btnpH", 1);
    stage->touchMove(1, aboveMouth(beaker));
    frames(20);
    keep("pH paper without water");
    const pHPaperTool& paper = tool<pHPaperTool>("btnpH");
    EXPECT_EQ(paper.ipH->currentLabel(), "error");
    stage->touchMove(1, {850, 250});
    frames(1);
    EXPECT_EQ(paper.ipH->currentFrame(), pHPaper::kReady);
    EXPECT_EQ(paper.contact(), nullptr);
    // Off the beaker the paper merely rests: the contact is gone, but the lab counts it as in use
    // until the finger lifts.
    EXPECT_TRUE(lab().ipH);
    stage->touchEnd(1, {850, 250});
    EXPECT_FALSE(paper.ipH->visible);
    EXPECT_FALSE(lab().ipH);
    // Back on its first frame, so the next use does not begin with the old error.
    EXPECT_EQ(paper.ipH->currentFrame(), 1);
    EXPECT_FALSE(panel().iMenu->page("Tool")->child("mPh")->visible);
}

TEST_F(ProbeToolsTest, TheRodStirsOnlyWhileTheFingerMovesSideways) {
    iDevice& beaker = container("Beaker1", {500, 560}, {{"H2O", 100, 25}});
    const cGroup& contents = *beaker.device->cMt;
    const GlassRodTool& rod = tool<GlassRodTool>("btnGl");
    take("btnGl", 4);
    stage->touchMove(4, {520, 420});
    EXPECT_TRUE(contents.cIsMix);
    EXPECT_DOUBLE_EQ(rod.iGr->Rod->rotation, 5);
    EXPECT_DOUBLE_EQ(rod.iGr->GrShadow->rotation, -5);
    EXPECT_TRUE(rod.iGr->Rotation->visible);
    // Over the beaker the height comes from the beaker's y of 560 and not from the finger's 420.
    EXPECT_DOUBLE_EQ(rod.iGr->y, 560 + GlassRodTool::kStand) << "it stands in the beaker";
    frames(20);
    keep("glass rod");
    // Only y changes here, from 420 to 430, and a move without a sideways part ends the stirring.
    // The next one goes from x 520 to 470 and starts it again.
    stage->touchMove(4, {520, 430});
    EXPECT_FALSE(contents.cIsMix) << "held still, it stops at the next move";
    stage->touchMove(4, {470, 430});
    EXPECT_TRUE(contents.cIsMix);
    EXPECT_EQ(dumped("btnGl")["stirring"], true);
    stage->touchMove(4, {850, 250});
    EXPECT_FALSE(contents.cIsMix) << "leaving stops the stirring";
    EXPECT_FALSE(rod.iGr->Rotation->visible);
    EXPECT_DOUBLE_EQ(rod.iGr->Rod->rotation, 0);
    EXPECT_DOUBLE_EQ(rod.iGr->x, 850) << "off the beaker the rod follows the finger";
    stage->touchMove(4, {530, 420});
    EXPECT_TRUE(contents.cIsMix);
    stage->touchEnd(4, {530, 420});
    EXPECT_FALSE(contents.cIsMix) << "letting go stops the stirring";
    EXPECT_FALSE(lab().iGr);
    // Stirring began three times but is logged per contact: the first two spells belong to one
    // stay over the beaker, and the third follows after the rod had left it.
    EXPECT_EQ(actions(ActionType::STIR), 2);
}

TEST_F(ProbeToolsTest, TheThermometerClimbsOverWaterOnALitLamp) {
    iHeater& lamp = heater({500, 600});
    iDevice& beaker = container("Beaker1", {500, 600 - iHeater::kBestHeight}, {{"H2O", 100, 25}});
    // Lamp and beaker were placed by the test and not dragged together, so the link that tells the
    // lamp what it heats is set by hand.
    lamp.leakToObj = &beaker;
    lamp.iDoIgn(true);
    const ThermometerTool& thermometer = tool<ThermometerTool>("btnTh");
    take("btnTh", 1);
    frames(1);
    EXPECT_EQ(thermometer.text(), "") << "off a container the value is hidden";
    stage->touchMove(1, aboveMouth(beaker));
    std::vector<double> readings;
    for (int i = 0; i < 4; ++i) {
        frames(60);
        const std::string shown = dumped("btnTh")["text"];
        // The degree sign is one character of three bytes in UTF-8. The shortest text with one
        // decimal, such as "5.0℃", therefore has 6 bytes, and cutting off the last three leaves
        // the number.
        ASSERT_GE(shown.size(), 6u) << shown;
        EXPECT_EQ(shown.substr(shown.size() - 3), "℃");
        const std::string number = shown.substr(0, shown.size() - 3);
        // In "25.0" the size is 4, so index 2 holds the point.
        EXPECT_EQ(number[number.size() - 2], '.') << shown << " shows one decimal";
        readings.push_back(std::stod(number));
    }
    keep("thermometer");
    // Equal neighbours count as sorted too, so the check below asks for a real rise of more than 3
    // between the first and last reading.
    EXPECT_TRUE(std::is_sorted(readings.begin(), readings.end()));
    EXPECT_GT(readings.back(), readings.front() + 3) << "the reading climbs";
    EXPECT_EQ(actions(ActionType::TESTDT), 1);
    stage->touchEnd(1, aboveMouth(beaker));
    EXPECT_FALSE(lab().iDt);
}

TEST_F(ProbeToolsTest, TheDropperMovesFiveMillilitresBetweenBeakers) {
    iDevice& from = container("Beaker1", {300, 560}, {{"H2O", 100, 25}});
    iDevice& to = container("Beaker1", {700, 560}, {{"H2O", 20, 25}});
    iDropper& dropper = *panel().iDr;
    // Over a beaker the finger's moves drive the gesture, up to suck and down to drop; the
    // gesture's far end lies off the beaker's mouth.
    auto work = [&](const iDevice& over, double upOrDown) {
        const QPointF mouth(over.x, over.y - 150);
        // The first move brings the dropper over the mouth and makes the contact; only the second,
        // straight up or down, is the gesture.
        for (const QPointF at : {mouth, mouth + QPointF(0, upOrDown)}) {
            stage->touchMove(5, at);
            frames(1);
        }
        // The gesture plays on over several frames, so its result is read after it has ended.
        frames(25);
    };
    take("btnBu", 5);
    EXPECT_TRUE(dropper.visible);
    work(from, -80);
    keep("dropper");
    EXPECT_TRUE(dropper.isSucked);
    const std::string amount = stateDump(*root, 0)["panel"]["amount"];
    // 100 g less the 5 taken leaves 95; only the first two characters are compared, whatever
    // follows them in the read-out.
    EXPECT_EQ(amount.substr(0, 2), "95") << "the read-out shows what is left: " << amount;
    frames(90);
    EXPECT_FALSE(panel().Ams->visible) << "and closes again";
    stage->touchMove(5, {500, 250});
    EXPECT_EQ(dumped("btnBu")["over"], nullptr);
    EXPECT_DOUBLE_EQ(dropper.y, 250 + DropperTool::kHangFull) << "full, it hangs lower";
    EXPECT_DOUBLE_EQ(dropper.x, 500 + DropperTool::kLeft);
    work(to, 60);
    EXPECT_FALSE(dropper.isSucked);
    frames(5);
    // The 20 g already there and the 5 from the dropper make 25, while the first beaker stays at
    // 95.
    EXPECT_NEAR(grams(to, "H2O", 2), 25, 0.1);
    EXPECT_NEAR(grams(from, "H2O", 2), 95, 0.1);
    EXPECT_EQ(actions(ActionType::SUCK), 1);
    EXPECT_EQ(actions(ActionType::LEAK), 1);
    stage->touchEnd(5, {700, 410});
    EXPECT_FALSE(dropper.visible);
    EXPECT_FALSE(lab().iDr);
    EXPECT_EQ(dropper.leakToObj, nullptr);
}

// A finger sliding up slowly over a small vessel, whose body ends below the sucking height,
// keeps the dropper on it until it sucks: it let go first of 100 mL beakers and flasks, test
// tubes, the watch glass and the dish. Sliding down lets the liquid back in.
TEST_F(ProbeToolsTest, TheDropperSucksFromEveryVesselAsTheFingerSlidesUp) {
    iDropper& dropper = *panel().iDr;
    double x = 100;
    for (const char* type : {"Beaker2", "Awl2", "Boiler2", "TT", "Watch", "Bowl"}) {
        SCOPED_TRACE(type);
        // Moving 140 to the right each time gives every vessel its own place, from 240 for the
        // first to 940 for the sixth.
        iDevice& vessel = container(type, {x += 140, 600}, {{"H2O", 10, 25}});
        take("btnBu", 5);
        // The finger starts kReach above the middle of the vessel's hit area, so the start fits
        // vessels of different heights.
        const QPointF start =
            vessel.area("iHitObj")->bounds().center() - QPointF(0, DropperTool::kReach);
        auto slide = [&](double step, bool untilSucked) {
            // Stops as soon as the dropper has changed state, or after 150 units. In steps of 5
            // that is at most 31 moves, so a dropper that never sucks ends in a failed check and
            // not in an endless loop.
            for (QPointF at = start; std::abs(at.y() - start.y()) <= 150; at.ry() += step) {
                if (dropper.isSucked == untilSucked) break;
                stage->touchMove(5, at);
                frames(1);
            }
            frames(25);
        };
        slide(-5, true);
        EXPECT_TRUE(dropper.isSucked);
        EXPECT_NEAR(grams(vessel, "H2O", 2), 5, 0.1);
        // Starts from the same point again and goes down; the 5 g return, which brings the vessel
        // from 5 back to 10.
        slide(5, false);
        EXPECT_FALSE(dropper.isSucked);
        EXPECT_NEAR(grams(vessel, "H2O", 2), 10, 0.1);
        // The lift puts the tool away, so that the next vessel begins with a fresh take().
        stage->touchEnd(5, start);
        frames(2);
    }
}

TEST_F(ProbeToolsTest, AnExplosionPutsTheDropperAway) {
    container("Boiler", {500, 560});
    take("btnBu", 2);
    stage->touchMove(2, {500, 410});
    // The dropper must be over the flask first, or finding the link empty at the end would show
    // nothing.
    ASSERT_NE(panel().iDr->leakToObj, nullptr);
    // Called directly, without a real explosion. Finger 2 is still down, so the tool is put away
    // by this call and not by a lift.
    panel().iStopByExp();
    EXPECT_FALSE(panel().tool("btnBu")->held());
    EXPECT_FALSE(panel().iDr->visible);
    EXPECT_EQ(panel().iDr->leakToObj, nullptr);
}

} // namespace

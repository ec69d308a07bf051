#include "tests/fixtures/ContainerFixture.h"

#include "bench/ActionType.h"
#include "bench/iDropper.h"
#include "bench/iHeater.h"
#include "panel/DropperTool.h"
#include "panel/GlassRod.h"
#include "panel/GlassRodTool.h"
#include "panel/Thermometer.h"
#include "panel/ThermometerText.h"
#include "panel/ThermometerTool.h"
#include "panel/pHPaper.h"
#include "panel/pHPaperTool.h"
#include "panel/pHScale.h"

#include <algorithm>

namespace {

TEST(pHScaleTest, BandsClampAndPointers) {
    struct Case {
        double reading;
        std::uint32_t color;
        double pointer; // paper units
    };
    const Case cases[] = {
        {0.4, 0xB83500, -126.3},  {1, 0xB83500, -126.3},     {1.99, 0xB83500, -115.707},
        {2, 0xE13700, -115.6},    {6.99, 0xFCE001, -62.207}, {7, 0xCAE700, -62.1},
        {12.99, 0x2D0490, 1.993}, {13, 0x080046, 2.1},       {14, 0x080046, 12.8},
        {17.5, 0x080046, 12.8},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(pHScale::getpHColor(c.reading), c.color) << c.reading;
        EXPECT_NEAR(pHScale::pointerX(c.reading), c.pointer, 1e-9) << c.reading;
    }
}

TEST(ThermometerTextTest, OneDecimalAndTheDegreeSign) {
    struct Case {
        double celsius;
        const char* shown;
    };
    for (const Case c : {Case{25, "25.0℃"}, Case{23.4499999, "23.4℃"}, Case{99.96, "100.0℃"},
                         Case{-0.04, "0.0℃"}, Case{-12.34, "-12.3℃"}, Case{1.0 / 3, "0.3℃"}})
        EXPECT_EQ(thermometerText(c.celsius), c.shown) << c.celsius;
}

// A bench with beakers and the probing tools, stepped as the app steps them.
class ProbeToolsTest : public ContainerFixture {
  protected:
    ProbeToolsTest() : paper(*lab), rod(*lab), thermometer(*lab) {
        for (const auto& picture : std::initializer_list<std::shared_ptr<DisplayObject>>{
                 paper.ipH, rod.iGr, thermometer.iDt})
            stage->addChild(picture);
    }

    int actions(const std::string& code) const {
        const auto& list = lab->myReport->dlist;
        return static_cast<int>(std::count_if(
            list.begin(), list.end(), [&](const iReportQuery& q) { return q.iAction == code; }));
    }
    // The paper held over the mouth of a container long enough to dip and show its reading.
    void readpH(const iDevice& beaker) {
        paper.d_ph({100, 300});
        paper.follow({beaker.x, beaker.y - 150});
        for (int i = 0; i < 40; ++i) {
            paper.movepH();
            frames(1);
        }
    }

    pHPaperTool paper;
    GlassRodTool rod;
    ThermometerTool thermometer;
};

TEST_F(ProbeToolsTest, ThePaperReadsAcidsWaterAndBases) {
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, double>> grams; // all but the last go in dissolved
        double low, high;                                  // the reading shown
    };
    const Case cases[] = {
        {"a strong acid", {{"HCl", 3.6}, {"H2O", 100}}, 1, 2},
        {"water", {{"H2O", 100}}, 7, 7},
        {"sodium hydroxide solution", {{"NaOH", 4}, {"H2O", 100}}, 12, 14},
    };
    for (const Case& c : cases) {
        iDevice& beaker = standing("Beaker1", {500, 600});
        for (const auto& [key, g] : c.grams) {
            auto record = world.cCreatMatter(key, g, 25);
            if (key != c.grams.back().first) record->cFlowSolu(true);
            beaker.device->cMt->cAddSub(record, 1, true);
        }
        frames(60);
        readpH(beaker);
        keep(shot(), c.what);
        EXPECT_EQ(paper.ipH->currentFrame(), pHPaper::kReading) << c.what;
        EXPECT_GE(paper.ph, c.low) << c.what;
        EXPECT_LE(paper.ph, c.high) << c.what;
        EXPECT_EQ(paper.color, pHScale::getpHColor(paper.ph)) << c.what;
        EXPECT_NEAR(paper.ipH->movColor->alpha, pHPaperTool::kShown, 1e-9) << c.what;
        EXPECT_EQ(paper.ipH->movPointer->x, pHScale::pointerX(paper.ph)) << c.what;
        paper.stoppH();
        beaker.iDelete(true);
    }
    EXPECT_EQ(actions(ActionType::TESTPH), 3) << "one first contact per beaker";
}

TEST_F(ProbeToolsTest, ThePaperSaysErrorWithoutWaterAndRestsAgainWhenItLeaves) {
    iDevice& beaker = standing("Beaker1", {500, 600});
    add(beaker, "NaCl", 10);
    frames(5);
    readpH(beaker);
    keep(shot(), "pH paper without water");
    EXPECT_EQ(paper.ipH->currentLabel(), "error");
    paper.follow({900, 200});
    paper.movepH();
    EXPECT_EQ(paper.ipH->currentFrame(), pHPaper::kReady);
    EXPECT_FALSE(paper.iPhing);
    paper.stoppH();
    EXPECT_FALSE(paper.ipH->visible);
    EXPECT_FALSE(lab->ipH);
    EXPECT_EQ(paper.ipH->currentFrame(), 1);
}

TEST_F(ProbeToolsTest, TheRodStirsOnlyWhileTheFingerMovesSideways) {
    iDevice& beaker = standing("Beaker1", {500, 600});
    add(beaker, "H2O", 100);
    frames(5);
    const cGroup& contents = *beaker.device->cMt;
    rod.d_gr({100, 300});
    rod.moveGr({520, 460});
    EXPECT_TRUE(contents.cIsMix);
    EXPECT_DOUBLE_EQ(rod.iGr->Rod->rotation, 5);
    EXPECT_DOUBLE_EQ(rod.iGr->GrShadow->rotation, -5);
    EXPECT_TRUE(rod.iGr->Rotation->visible);
    keep(shot(), "glass rod");
    EXPECT_DOUBLE_EQ(rod.iGr->y, 450) << "the rod stands in the container, not at the finger";
    rod.moveGr({520, 470});
    EXPECT_FALSE(contents.cIsMix) << "held still, it stops at the next move";
    rod.moveGr({480, 470});
    EXPECT_TRUE(contents.cIsMix);
    rod.moveGr({900, 200});
    EXPECT_FALSE(contents.cIsMix);
    EXPECT_FALSE(rod.iGr->Rotation->visible);
    EXPECT_DOUBLE_EQ(rod.iGr->Rod->rotation, 0);
    EXPECT_DOUBLE_EQ(rod.iGr->x, 900) << "off the container the rod follows the finger";
    rod.moveGr({530, 460});
    rod.stopGr();
    EXPECT_FALSE(contents.cIsMix);
    EXPECT_EQ(actions(ActionType::STIR), 2);
}

TEST_F(ProbeToolsTest, TheThermometerClimbsOverWaterOnALitLamp) {
    iHeater::registerKinds();
    auto* lamp = static_cast<iHeater*>(
        lab->iCreate("idLamp", "iHeater1", world.cCreate("dLamp", "cHeater")));
    lamp->x = 500;
    lamp->y = 600;
    lamp->iSetDown();
    iDevice& beaker = standing("Beaker1", {500, 600 - iHeater::kBestHeight});
    add(beaker, "H2O", 100);
    frames(5);
    lamp->leakToObj = &beaker;
    lamp->iDoIgn(true);
    thermometer.d_dt({100, 300});
    thermometer.moveDt();
    EXPECT_EQ(thermometer.text(), "") << "off a container the value is hidden";
    thermometer.follow({beaker.x, beaker.y - 140});
    std::vector<double> readings;
    for (int i = 0; i < 4; ++i) {
        thermometer.moveDt();
        const std::string shown = thermometer.text();
        ASSERT_GE(shown.size(), 5u);
        EXPECT_EQ(shown.substr(shown.size() - 3), "℃");
        const std::string number = shown.substr(0, shown.size() - 3);
        EXPECT_EQ(number[number.size() - 2], '.') << shown << " has one decimal";
        readings.push_back(std::stod(number));
        frames(60);
    }
    keep(shot(), "thermometer");
    EXPECT_TRUE(std::is_sorted(readings.begin(), readings.end()));
    EXPECT_GT(readings.back(), readings.front() + 3) << "the reading climbs";
    EXPECT_EQ(actions(ActionType::TESTDT), 1);
    thermometer.stopDt();
    EXPECT_FALSE(lab->iDt);
}

TEST_F(ProbeToolsTest, TheDropperMovesFiveMillilitresBetweenBeakers) {
    iDevice& from = standing("Beaker1", {300, 600});
    iDevice& to = standing("Beaker1", {700, 600});
    add(from, "H2O", 100);
    add(to, "H2O", 20);
    auto dropper = std::make_shared<iDropper>(
        world.cCreateDevice("dDr", world.cCreateGroup("gDr"), "Dropper"), *lab, "idDr");
    lab->addChild(dropper);
    DropperTool tool(*lab, *dropper);
    frames(5);
    // Over a container the finger's moves drive the gesture: up to suck, down to drop. The
    // tool hears each move before the dropper, and the gesture's far end lies off the mouth.
    auto work = [&](const iDevice& over, double upOrDown) {
        const QPointF mouth(over.x, over.y - 150);
        for (const QPointF at : {mouth, mouth + QPointF(0, upOrDown)}) {
            tool.moveDr(at);
            stage->touchMove(3, at);
        }
        frames(25);
    };
    tool.d_dr({100, 300}, 3);
    work(from, -80);
    keep(shot(), "dropper");
    EXPECT_TRUE(dropper->isSucked);
    tool.moveDr({500, 300});
    EXPECT_EQ(tool.contact, nullptr);
    EXPECT_DOUBLE_EQ(dropper->y, 300 + DropperTool::kHangFull) << "full, it hangs lower";
    EXPECT_DOUBLE_EQ(dropper->x, 500 + DropperTool::kLeft);
    work(to, 60);
    EXPECT_FALSE(dropper->isSucked);
    frames(5);
    EXPECT_NEAR(to.device->cMt->firstLive("H2O")->cMass, 25, 0.1);
    EXPECT_NEAR(from.device->cMt->firstLive("H2O")->cMass, 95, 0.1);
    EXPECT_EQ(actions(ActionType::SUCK), 1);
    EXPECT_EQ(actions(ActionType::LEAK), 1);
    tool.stopDr();
    EXPECT_FALSE(dropper->visible);
    EXPECT_FALSE(lab->iDr);
    EXPECT_EQ(dropper->leakToObj, nullptr);
}

} // namespace

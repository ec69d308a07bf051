/*
 * Exercises a heater from lighting to deletion: its drawing and flame, the heat it gives to its
 * target, and the way touches carry, select or delete it. Heat flows when three things meet: the
 * heater is alive, it is lit, and leakToObj names a vessel; the strength then depends on the
 * height between the two. These tests set leakToObj by hand, as no stand or tripod is there to do
 * it. The flame's picture is compared pixel by pixel with and without a vessel above it.
 */
#include "tests/fixtures/HeaterFixture.h"

#include "bench/ActionType.h"
#include "bench/iHeaterFlame.h"
#include "platform/gui/Clip.h"
#include "platform/gui/Renderer.h"

#include <QImage>

#include <cmath>

namespace {

using HeaterTest = HeaterFixture;

TEST_F(HeaterTest, LightingAndPuttingOutRecordOnceAndSwitchTheFrame) {
    for (int type : {1, 2}) {
        iHeater& h = heater(type, {300, 500});
        // Both types share one clip: type 1 uses frames 1 and 2, type 2 uses frames 3 and 4, the
        // lit frame following the unlit one.
        const int unlit = type == 1 ? 1 : 3;
        EXPECT_EQ(h.iD->currentFrame(), unlit);
        EXPECT_FALSE(h.iFire->visible);
        for (int i = 0; i < 5; ++i) h.iDoIgn(true); // the igniter held over it
        EXPECT_TRUE(h.burning());
        EXPECT_EQ(h.iD->currentFrame(), unlit + 1);
        EXPECT_TRUE(h.iFire->visible);
        h.iDoIgn(false);
        h.iDoIgn(false);
        EXPECT_EQ(h.iD->currentFrame(), unlit);
    }
    // One entry for each of the two heaters, although each was lit five times and put out twice:
    // only a change of state is recorded.
    EXPECT_EQ(actions(ActionType::IGNITE), 2);
    EXPECT_EQ(actions(ActionType::DISIGNITE), 2);
}

TEST_F(HeaterTest, LightingOnLoadIsSilentAndUnrecorded) {
    iHeater& h = heater(2, {300, 500});
    h.iDoIgn2();
    EXPECT_TRUE(h.burning());
    EXPECT_EQ(h.iD->currentFrame(), 4);
    EXPECT_EQ(actions(ActionType::IGNITE), 0);
}

TEST_F(HeaterTest, FlameFallsOffWithTheHeightOfTheVessel) {
    struct Case {
        double above;    // stage units from the heater up to the vessel
        double fraction; // of the flame's strength
    };
    // The strength follows exp(-(above - 163)² / 30000), so it is the same at equal distances over
    // and under 163. For 63 and 263 that is exp(-1/3), about 0.72; for 363 it is exp(-4/3), about
    // 0.26.
    for (const Case c : {Case{163, 1}, Case{63, 0.72}, Case{263, 0.72}, Case{363, 0.26}})
        EXPECT_NEAR(iHeater::flameAt(1000, c.above), 1000 * c.fraction, 5) << c.above;
    EXPECT_EQ(iHeater::flameAt(500, 0), std::round(500 * std::exp(-163.0 * 163 / 30000)));
}

TEST_F(HeaterTest, ALitHeaterHeatsOnlyItsTargetAndOnlyWhileLit) {
    iHeater& h = heater(1, {300, 600});
    TestView& beaker = vessel("Beaker1", {300, 600 - iHeater::kBestHeight}, 100);
    frames(2);
    h.leakToObj = &beaker;
    frames(60);
    EXPECT_NEAR(temperatureOf(beaker), 25, 1) << "an unlit lamp heats nothing";
    h.iDoIgn(true);
    frames(60);
    const double warmed = temperatureOf(beaker);
    EXPECT_GT(warmed, 30);
    h.iDelete(false);
    frames(60);
    // The target is still set, so the deletion itself has to end the heating. A small further rise
    // is allowed: after warming from 25 to 33 it must stay below 2 degrees.
    EXPECT_LT(temperatureOf(beaker) - warmed, (warmed - 25) / 4) << "a deleted lamp stops heating";
}

TEST_F(HeaterTest, NewHeaterLetGoOverTheChooserIsDeletedWithARecordAndSound) {
    iHeater& h = heater(2, {300, 200});
    h.iFirst = true;
    EXPECT_EQ(lab->iDvNum, 1);
    h.iStopDrag();
    EXPECT_FALSE(h.iLife);
    EXPECT_EQ(lab->iDvNum, 0);
    EXPECT_EQ(actions(ActionType::DELETE), 1);
    const auto names = sound.played();
    EXPECT_EQ(std::count(names.begin(), names.end(), "mDelete"), 1);
}

TEST_F(HeaterTest, PressAndDragCarriesTheHeaterAndATapSelectsIt) {
    iHeater& h = heater(1, {300, 500});
    frames(1);
    // Goes through localToStage because the touch needs stage coordinates, whatever place and
    // scale the heater is drawn at.
    const QPointF grab = h.iHitObj->localToStage(QPointF(0, -50));
    stage->touchBegin(0, grab);
    for (int i = 1; i <= 5; ++i) {
        stage->touchMove(0, grab + QPointF(20 * i, 10 * i));
        frames(1);
    }
    EXPECT_TRUE(h.iMove);
    EXPECT_LT(h.iD->y, h.Zaxy) << "the drawing is raised while carried";
    stage->touchEnd(0, grab + QPointF(100, 50));
    frames(10);
    EXPECT_DOUBLE_EQ(h.x, 400);
    EXPECT_DOUBLE_EQ(h.y, 550);
    EXPECT_DOUBLE_EQ(h.iD->y, h.Zaxy) << "and lowered once it is let go";
    EXPECT_EQ(lab->iSelected(), nullptr);

    const QPointF tap = h.iHitObj->localToStage(QPointF(0, -50));
    stage->touchBegin(0, tap);
    stage->touchEnd(0, tap);
    EXPECT_EQ(lab->iSelected(), &h);
}

TEST_F(HeaterTest, AHeaterDraggedOffTheBenchIsDeleted) {
    iHeater& h = heater(1, {300, 500});
    const QPointF grab = h.iHitObj->localToStage(QPointF(0, -50));
    stage->touchBegin(0, grab);
    stage->touchMove(0, QPointF(1100, 500));
    stage->touchEnd(0, QPointF(1100, 500));
    EXPECT_FALSE(h.iLife);
}

// A vessel held above a lamp hides what of the flame would rise into its glass, and nothing
// else: held high, the whole flame shows; held low, its base still rises from the wick.
TEST_F(HeaterTest, AVesselOverTheFlameHidesOnlyWhatWouldRiseIntoIt) {
    iHeater& h = heater(1, {300, 500});
    h.iDoIgn(true);
    // Only the flame is hidden while the lamp keeps its lit frame, so this picture differs from
    // the next one by nothing but the flame.
    const QImage unlit = [&] {
        h.iFire->visible = false;
        QImage picture = Renderer::picture(*stage);
        h.iFire->visible = true;
        return picture;
    }();
    // No frame may pass between the pictures from here on: the flame flickers, and another frame
    // of it would spoil the comparison.
    const QImage free = Renderer::picture(*stage);
    ASSERT_NE(free, unlit);
    const auto stageRow = [&](double flameY) {
        return static_cast<int>(std::lround(h.iFire->localToStage(QPointF(0, flameY)).y()));
    };
    const auto rows = [](const QImage& picture, int from, int to) {
        return picture.copy(0, from, picture.width(), to - from);
    };

    h.iFire->ceiling = -150;
    EXPECT_EQ(Renderer::picture(*stage), free) << "a vessel far above the tip";

    // The ceiling is a height in the flame's own coordinates, negative upwards from its base. The
    // 12 rows just under it are left out of the comparison, since the flame may change its shape
    // there.
    h.iFire->ceiling = -20;
    const QImage pressed = Renderer::picture(*stage);
    const int ceiling = stageRow(-20), base = stageRow(0);
    EXPECT_EQ(rows(pressed, 0, ceiling - 1), rows(unlit, 0, ceiling - 1)) << "nothing above";
    EXPECT_EQ(rows(pressed, ceiling + 12, base), rows(free, ceiling + 12, base))
        << "the flame's base as it is";
}

TEST_F(HeaterTest, TheFlameFlickers) {
    iHeater& h = heater(1, {300, 500});
    h.iDoIgn(true);
    const int before = h.iFire->currentFrame();
    frames(3);
    EXPECT_NE(h.iFire->currentFrame(), before);
}

} // namespace

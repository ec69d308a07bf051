/*
 * Links simulated flasks with tubes by the steps a drag takes, then checks what passes through,
 * where the tube is drawn and what is undone when an end goes. The fixture makes each flask and
 * tube both in the world and in the lab, and frames() moves lab, world and stage on together. The
 * tests read both sides of a link: the lid count on the lab's flask and the link list on its
 * simulated device.
 */
#include "tests/fixtures/BenchFixture.h"

#include "bench/iDevice.h"
#include "bench/iTube.h"
#include "sim/cDevice.h"
#include "sim/cGroup.h"
#include "sim/cMatter.h"

#include <cmath>

namespace {

class TubeTest : public BenchFixture {
  protected:
    TubeTest() { iDevice::registerKind(); }

    // The name goes into the group, the device and the lab object, so flasks of one test take
    // different names. The position is written before iSetDown(), which then finds the flask where
    // the test wants it.
    iDevice& flask(const std::string& name, QPointF at) {
        auto g = world.cCreateGroup("g" + name);
        auto* v = static_cast<iDevice*>(
            lab->iCreate(name, "iDevice", world.cCreateDevice("d" + name, g, "Boiler")));
        v->x = at.x();
        v->y = at.y();
        v->iSetDown();
        return *v;
    }
    iTube& tube() {
        const std::string n = std::to_string(++tubes_);
        auto* t =
            static_cast<iTube*>(lab->iCreate("idT" + n, "iTube", world.cCreate("dT" + n, "cTube")));
        t->x = 400;
        t->y = 300;
        return *t;
    }
    // Both ends attached as a student's drag attaches them.
    iTube& linked(iDevice& a, iDevice& b) {
        iTube& t = tube();
        // The order matters: the tube and the first flask are in place before iInitLink(), and the
        // second flask before iCreateLink().
        lab->iTheLink = &t;
        lab->iDoLink1 = &a;
        lab->iInitLink();
        lab->iDoLink2 = &b;
        lab->iCreateLink();
        return t;
    }
    void frames(int n) {
        // The lab runs ahead of the world, so what cExist() changes in one frame reaches iProg()
        // only in the next.
        for (int i = 0; i < n; ++i) {
            lab->iProg();
            world.cExist();
            stage->tick();
        }
    }
    static double gasOf(const iDevice& v, const std::string& key) {
        double grams = 0;
        for (const auto& m : v.device->cMt->cStack)
            if (m->cLife && m->cName == key) grams += m->cMass;
        return grams;
    }

    // Raised before use, so the first tube is idT1. TheBodyRunsFromMouthToMouth also reads it for
    // flask names, before linked() raises it: idA0 and idB0, then idA1 and idB1.
    int tubes_ = 0;
};

TEST_F(TubeTest, HydrogenFromZincAndAcidPassesToTheLinkedFlask) {
    iDevice& a = flask("idA", {300, 600});
    iDevice& b = flask("idB", {650, 600});
    iTube& t = linked(a, b);
    EXPECT_EQ(a.iLidNum, 1u);
    EXPECT_EQ(b.iLidNum, 1u);
    EXPECT_EQ(a.device->cLinkTo.size(), 1u);
    a.device->cMt->cAddSub(world.cCreatMatter("Zn", 10, 25), 1);
    // 14 and 86 add up to 100, so the acid is 14 per cent HCl.
    for (const auto& key : {"HCl", "H2O"})
        a.device->cMt->cAddSub(world.cCreatMatter(key, key == std::string("HCl") ? 14 : 86, 25), 1);
    frames(600);
    EXPECT_GT(gasOf(b, "H2"), 0) << "hydrogen came across";
    frames(1);
    EXPECT_NEAR(
        std::hypot(t.secondEnd().x() - t.mouthOf(b).x(), t.secondEnd().y() - t.mouthOf(b).y()), 0,
        1e-6)
        << "the tube is drawn to the second mouth";
}

TEST_F(TubeTest, TheBodyRunsFromMouthToMouth) {
    // Flasks side by side on the bench, one higher on either side, and one over the other.
    const QPointF seconds[] = {{650, 600}, {150, 600}, {650, 400}, {150, 450}, {300, 300}};
    for (const QPointF& at : seconds) {
        SCOPED_TRACE(testing::Message() << at.x() << ", " << at.y());
        iDevice& a = flask("idA" + std::to_string(tubes_), {300, 600});
        iDevice& b = flask("idB" + std::to_string(tubes_), at);
        iTube& t = linked(a, b);
        frames(1);
        const DisplayObject& body = *t.d;
        const double length =
            std::hypot(t.mouthOf(b).x() - t.mouthOf(a).x(), t.mouthOf(b).y() - t.mouthOf(a).y());
        // The point one tube length up the body's own y axis goes to the stage and back into the
        // tube's coordinates. It meets the second mouth only if both the turn and the stretch of
        // the body are right.
        const QPointF far = t.stageToLocal(body.localToStage(QPointF(0, -length)));
        EXPECT_NEAR(far.x(), t.mouthOf(b).x(), 1e-6);
        EXPECT_NEAR(far.y(), t.mouthOf(b).y(), 1e-6);
        t.iDelete(true);
    }
}

TEST_F(TubeTest, DeletingAFlaskRemovesTheTubeOnTheNextFrame) {
    iDevice& a = flask("idA", {300, 600});
    iDevice& b = flask("idB", {650, 600});
    iDevice& c = flask("idC", {500, 500});
    iTube& first = linked(a, b);
    iTube& second = linked(a, c);
    ASSERT_EQ(a.device->cLinkTo.size(), 2u);
    first.iDelete(false);
    ASSERT_EQ(a.device->cLinkTo.size(), 1u);
    EXPECT_EQ(a.device->cLinkTo[0].lock(), c.device) << "the tube dropped its own link";
    EXPECT_EQ(b.device->cLinkTo.size(), 0u);
    EXPECT_EQ(a.iLidNum, 1u) << "the other tube's stopper stays";
    // Copied now, because the tube may be gone when the name is looked up after the frame.
    const std::string tubeName = second.iName;
    c.iDelete(false);
    frames(1);
    EXPECT_EQ(lab->view(tubeName), nullptr);
    EXPECT_EQ(a.iLidNum, 0u);
    EXPECT_TRUE(a.device->cLinkTo.empty());
}

TEST_F(TubeTest, APressAwayFromAWaitingTubeDeletesItAndFreesTheMouth) {
    iDevice& a = flask("idA", {300, 600});
    iTube& t = tube();
    lab->iTheLink = &t;
    lab->iDoLink1 = &a;
    lab->iInitLink();
    EXPECT_TRUE(t.visible);
    EXPECT_TRUE(t.d2->visible) << "the loose end is marked";
    const QPointF loose = t.localToStage(t.secondEnd());
    const QPointF mouth = t.localToStage(t.mouthOf(a));
    EXPECT_NEAR(loose.x() - mouth.x(), 100, 1e-6);
    stage->touchBegin(0, QPointF(900, 700));
    stage->touchEnd(0, QPointF(900, 700));
    EXPECT_FALSE(t.iLife);
    EXPECT_EQ(a.iLidNum, 0u);
}

} // namespace

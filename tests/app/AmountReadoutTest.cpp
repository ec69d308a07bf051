// The amount read-out beside a container: a pour shows the receiving vessel's volume for a
// while, the chooser's amount keeps its place, and a moved or burst container closes it.
#include "tests/fixtures/ScriptFixture.h"

#include "panel/iAms.h"
#include "platform/gui/TextField.h"
#include "sim/cDevice.h"
#include "sim/cDomain.h"
#include "sim/cGroup.h"

#include <cmath>

class AmountReadoutTest : public ScriptFixture {
  protected:
    void SetUp() override {
        ScriptFixture::SetUp();
        target = beakerFromStrip({400, 560});
        pourer = beakerFromStrip({750, 560});
        ASSERT_TRUE(target && pourer);
        closeTray();
        pourer->device->cMt->cAddSub(root->myDomain->cCreatMatter("H2O", 100, 25), 1);
        target->device->cMt->cAddSub(root->myDomain->cCreatMatter("H2O", 20, 25), 1);
        frames(25);
        hoverOver(*pourer, *target);
        ASSERT_TRUE(pourer->iPouring);
    }
    // Tips the pourer with its handle for a number of frames, then lets the handle go.
    void tip(int frames) {
        const auto handle = InputScript::resolve(*stage, pourer->iName + ".btnPour");
        ASSERT_NE(handle, std::nullopt);
        play("down 0 " + at(*handle) + "\nmove 0 " + at(*handle - QPointF(0, 200)) + "\nwait " +
             std::to_string(frames) + "\nup 0 " + at(*handle - QPointF(0, 200)) + "\n");
    }
    // Steps until the pour has stopped; the frames it took.
    int untilStill() {
        int n = 0;
        for (; pourer->iIsLeak && n < 200; ++n) this->frames(1);
        return n;
    }
    iAms& readout() { return *panel().Ams; }

    iDevice* target = nullptr;
    iDevice* pourer = nullptr;
};

TEST_F(AmountReadoutTest, APourShowsTheReceivingVolumeForNinetyFrames) {
    tip(10);
    EXPECT_TRUE(readout().visible);
    EXPECT_EQ(readout().iN, 2);
    untilStill();
    frames(1);
    const double volume = target->device->cMt->cGetTotalMVol();
    EXPECT_GT(volume, 20.5) << "water came across";
    EXPECT_EQ(readout().txtAmount->text(), QString::number(std::round(volume * 10) / 10));
    EXPECT_EQ(readout().txtAmount1->text(), "mL");
    EXPECT_DOUBLE_EQ(readout().y, target->y - target->iHt) << "at the top of its contents";
    frames(85);
    EXPECT_TRUE(readout().visible);
    frames(5);
    EXPECT_FALSE(readout().visible);
    EXPECT_EQ(readout().iN, 0);
}

TEST_F(AmountReadoutTest, TheChoosersAmountIsNotReplacedByAPour) {
    readout().iSet(*target);
    readout().iStart(1);
    readout().show("12", "g", "0.21");
    tip(10);
    EXPECT_EQ(readout().iN, 1);
    EXPECT_EQ(readout().txtAmount->text(), "12");
    EXPECT_TRUE(readout().visible);
}

TEST_F(AmountReadoutTest, ABurstOrDeletedContainerClosesIt) {
    for (bool burst : {false, true}) {
        SCOPED_TRACE(burst ? "burst" : "deleted");
        panel().showVolumeReadout(*target);
        frames(1);
        ASSERT_TRUE(readout().visible);
        if (burst) target->device->cMt->cIsExp = true;
        else
            pourer->iDelete(false);
        frames(2);
        EXPECT_FALSE(readout().visible);
        EXPECT_EQ(readout().iN, 0);
    }
}

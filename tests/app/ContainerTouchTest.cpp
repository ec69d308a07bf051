// Taking containers on the bench through the whole app: a tap selects and lets go, a glass
// tube pulled out of the apparatus strip starts in the container it is let go on.
#include "tests/fixtures/ScriptFixture.h"

#include "bench/iTube.h"
#include "panel/ApparatusChooser.h"

class ContainerTouchTest : public ScriptFixture {
  protected:
    // Pulls the tube's picture out of the apparatus strip, slid to its end where the picture
    // is, and lets go at `to`.
    void pullTubeTo(QPointF to) {
        closeTray();
        play("tap @btnEquip\nwait 30\n");
        panel().equip->strip->x = ApparatusChooser::kStart - ApparatusChooser::kTravel;
        const QPointF picture = stage->find("equipItems")->find("btnTube")->bounds().center();
        play(pull("@equipItems.btnTube", picture, to));
    }
};

TEST_F(ContainerTouchTest, ATappedContainerStaysWhereItIsWhenThePointerMovesOn) {
    iDevice* made = beakerFromStrip({400, 520});
    ASSERT_NE(made, nullptr);
    iDevice& glass = *made;
    const QPointF before(glass.x, glass.y);
    play("tap @" + glass.iName + "\nwait 2\nmove 0 700 400\nwait 2\nmove 0 720 450\nwait 2\n");
    EXPECT_EQ(root->myLab->iSelected(), &glass) << "the tap selects it";
    EXPECT_DOUBLE_EQ(glass.x, before.x());
    EXPECT_DOUBLE_EQ(glass.y, before.y());

    play("drag @" + glass.iName + " 600 560 8\nwait 20\n");
    EXPECT_GT(glass.x, before.x() + 100) << "a drag after the tap still moves it";
}

TEST_F(ContainerTouchTest, ATubeFromTheStripStartsInTheContainerItIsLetGoOn) {
    iDevice* made = beakerFromStrip({400, 560});
    ASSERT_NE(made, nullptr);
    iDevice& glass = *made;
    pullTubeTo({glass.x, glass.y - 40});
    auto* tube = dynamic_cast<iTube*>(root->myLab->iTheLink);
    ASSERT_NE(tube, nullptr) << "a tube was made";
    EXPECT_EQ(tube->iDv1, &glass);
    EXPECT_EQ(glass.iLidNum, 1u) << "its first end stops the beaker's mouth";
    EXPECT_TRUE(tube->d2->visible) << "the loose end waits for a second container";
}

TEST_F(ContainerTouchTest, ATubePictureLetGoOverTheDeskMakesNoTube) {
    ASSERT_NE(beakerFromStrip({400, 560}), nullptr);
    pullTubeTo({800, 600});
    EXPECT_EQ(root->myLab->iTheLink, nullptr);
    EXPECT_FALSE(root->myLab->iIsTube) << "the drag image is gone";
}

// A new user's first experiment, played as a script through the whole app: a beaker out of
// the apparatus strip, water and salt out of the substance strip, a second beaker poured.
#include "tests/fixtures/ScriptFixture.h"

#include "bench/ActionType.h"
#include "bench/ContentsLayer.h"
#include "bench/iDevice.h"
#include "bench/iReport.h"
#include "bench/iSub.h"
#include "panel/SubstanceChooser.h"
#include "panel/iElement.h"
#include "platform/gui/Renderer.h"
#include "sim/cDevice.h"
#include "sim/cGroup.h"
#include "sim/cMatter.h"

#include <cstdlib>

class FirstExperimentTest : public ScriptFixture {
  protected:
    // Counts the report's entries with one action code. The list grows through the test, so the
    // expected numbers add up from step to step.
    int actions(const std::string& code) {
        const auto& list = root->myLab->myReport->dlist;
        return static_cast<int>(std::count_if(
            list.begin(), list.end(), [&](const iReportQuery& q) { return q.iAction == code; }));
    }

    // Opens the substance strip on a tab and brings a tile into view.
    QPointF tileAt(int tab, const std::string& key) {
        // A chooser opens only from buttons at rest, and an earlier step may have left the tray
        // open.
        closeTray();
        play("tap @btnSub\nwait 30\n");
        SubstanceChooser& chooser = *panel().subs;
        chooser.rank(tab);
        for (const auto& t : chooser.iEle)
            if (t->iNm == key) {
                // Slides the strip until the tile lies 100 to the right of kStart: a tile at 700
                // puts the strip at kStart - 600. The stage position is read after this, since the
                // slide changes it.
                chooser.strip->x = SubstanceChooser::kStart - (t->x - 100);
                return t->localToStage(QPointF(0, 0));
            }
        // Marks the test as failed without stopping it, so the caller goes on with the point (0,
        // 0).
        ADD_FAILURE() << "no tile " << key;
        return {};
    }
    // Pulls a tile down over a container and lets go with the finger `h` above its base.
    void pour(int tab, const std::string& key, const iDevice& o, double h) {
        const QPointF tile = tileAt(tab, key);
        const QPointF over(o.x, o.y + 15 - h);
        // Each move gets a frame of its own, so the pull out of the strip, the way to the
        // container and the last tiny step arrive one after the other, not as one jump.
        play("down 0 " + at(tile) + "\nmove 0 " + at(tile + QPointF(0, 30)) + "\nwait 1\nmove 0 " +
             at(over) + "\nwait 1\nmove 0 " + at(over + QPointF(0, 0.1)) + "\nwait 1\nup 0 " +
             at(over) + "\nwait 30\n");
    }
    double scaleHeight(const iDevice& o) { return 0.8 * o.Device_3->bounds(&o).height(); }
};

TEST_F(FirstExperimentTest, ABeakerWaterAndSaltThenASecondBeakerPoursIntoIt) {
    play("tap @btnEquip\nwait 30\n");
    const QPointF strip = centreOf("btnBeaker");
    // Let go at y 250, this beaker is still recorded and uses up id1, which is why the one that
    // stays is id2.
    play(pull("@btnBeaker", strip, QPointF(strip.x(), 250)));
    EXPECT_EQ(actions(ActionType::ADDEQUIP), 1) << "the panel records the beaker it made";
    EXPECT_EQ(beaker("id1"), nullptr) << "let go above the desk it is gone";

    play(pull("@btnBeaker", centreOf("btnBeaker"), QPointF(400, 520)));
    iDevice* first = beaker("id2");
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->iLife);
    EXPECT_EQ(actions(ActionType::ADDEQUIP), 2);
    frames(20);

    // The height of the finger sets the amount: the full scale height gives 100 of water, and 0.4
    // of it gives 10 of salt.
    pour(3, "H2O", *first, scaleHeight(*first));
    pour(2, "NaCl", *first, 0.4 * scaleHeight(*first));
    EXPECT_EQ(actions(ActionType::ADDSUB), 2);
    frames(60);
    const cGroup& inFirst = *first->device->cMt;
    const cMatter* water = inFirst.firstLive("H2O", 2);
    const cMatter* salt = inFirst.firstLive("NaCl", 4);
    ASSERT_TRUE(water && salt);
    EXPECT_NEAR(water->cMass, 100, 1);
    EXPECT_NEAR(salt->cMass, 10, 0.1) << "ten grams, all dissolved";
    const iSub* saltBand = first->iBox.at(salt->cSignReturn()).get();
    const iSub* waterBand = first->iBox.at(water->cSignReturn()).get();
    EXPECT_DOUBLE_EQ(saltBand->y, waterBand->y) << "the solution is drawn over the water band";

    closeTray();
    play("tap @btnEquip\nwait 30\n");
    play(pull("@btnBeaker", centreOf("btnBeaker"), QPointF(750, 560)));
    iDevice* second = beaker("id3");
    ASSERT_NE(second, nullptr);
    frames(20);
    hoverOver(*second, *first);
    EXPECT_TRUE(second->iPouring);
    // While pouring, the second beaker keeps a fixed place beside the first, 80 to the right and 5
    // lower.
    EXPECT_DOUBLE_EQ(second->x, first->x + 80);
    EXPECT_DOUBLE_EQ(second->y, first->y + 5);
    const auto handle = InputScript::resolve(*stage, "id3.btnPour");
    ASSERT_NE(handle, std::nullopt) << "the handle is shown";
    // The finger is not lifted, so the beaker is still tipped when the picture is taken.
    play("down 0 @id3.btnPour\nmove 0 " + at(*handle - QPointF(0, 200)) + "\nwait 20\n");
    EXPECT_GT(first->device->cMt->cGetTotalVol(), 0);
    // The picture is saved only when the variable is set; an ordinary run writes none.
    if (const char* dir = std::getenv("CORVANE_SHOT_DIR"))
        Renderer::picture(*stage).save(QString("%1/first-experiment.png").arg(dir));
}

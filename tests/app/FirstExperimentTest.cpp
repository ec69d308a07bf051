// A new user's first experiment, played as a script through the whole app: a beaker out of
// the apparatus strip, water and salt out of the substance strip, a second beaker poured.
#include "tests/fixtures/AppFixture.h"

#include "app/InputScript.h"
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
#include <sstream>

namespace {

std::string at(QPointF p) {
    std::ostringstream out;
    out << p.x() << ' ' << p.y();
    return out.str();
}

// A finger pressed at `from`, pulled down by 12, 30 and 45 and then to `to`, let go there.
std::string pull(const std::string& from, QPointF start, QPointF to) {
    std::ostringstream s;
    s << "down 0 " << from << "\n";
    for (double dy : {12.0, 30.0, 45.0})
        s << "move 0 " << at(start + QPointF(0, dy)) << "\nwait 1\n";
    s << "move 0 " << at(to) << "\nwait 1\nup 0 " << at(to) << "\nwait 2\n";
    return s.str();
}

} // namespace

class FirstExperimentTest : public AppFixture {
  protected:
    void SetUp() override {
        iDevice::registerKind();
        store.set(AppRoot::kWelcomeStore, "pass", 1);
        start();
        frames(AppRoot::kIntroFrames + 10);
    }

    void play(const std::string& text) {
        std::string error;
        auto script = InputScript::parse(text, error);
        ASSERT_TRUE(script) << error;
        InputScript::Hooks hooks{[this] { frames(1); }, [](double, double) {}, nullptr, nullptr};
        ASSERT_TRUE(script->run(*stage, hooks, error)) << error;
    }
    QPointF centreOf(const std::string& name) { return stage->find(name)->bounds().center(); }
    int actions(const std::string& code) {
        const auto& list = root->myLab->myReport->dlist;
        return static_cast<int>(std::count_if(
            list.begin(), list.end(), [&](const iReportQuery& q) { return q.iAction == code; }));
    }
    iDevice* beaker(const std::string& name) {
        return dynamic_cast<iDevice*>(root->myLab->view(name));
    }

    // Opens the substance strip on a tab and brings a tile into view.
    QPointF tileAt(int tab, const std::string& key) {
        closeTray();
        play("tap @btnSub\nwait 30\n");
        SubstanceChooser& chooser = *panel().subs;
        chooser.rank(tab);
        for (const auto& t : chooser.iEle)
            if (t->iNm == key) {
                chooser.strip->x = SubstanceChooser::kStart - (t->x - 100);
                return t->localToStage(QPointF(0, 0));
            }
        ADD_FAILURE() << "no tile " << key;
        return {};
    }
    // Pulls a tile down over a container and lets go with the finger `h` above its base.
    void pour(int tab, const std::string& key, const iDevice& o, double h) {
        const QPointF tile = tileAt(tab, key);
        const QPointF over(o.x, o.y + 15 - h);
        play("down 0 " + at(tile) + "\nmove 0 " + at(tile + QPointF(0, 30)) + "\nwait 1\nmove 0 " +
             at(over) + "\nwait 1\nmove 0 " + at(over + QPointF(0, 0.1)) + "\nwait 1\nup 0 " +
             at(over) + "\nwait 30\n");
    }
    void closeTray() {
        if (panel().trayPage() == 2) panel().doblack1();
        if (panel().trayPage() == 3) panel().doblack2();
        frames(30);
    }
    double scaleHeight(const iDevice& o) { return 0.8 * o.Device_3->bounds(&o).height(); }
};

TEST_F(FirstExperimentTest, ABeakerWaterAndSaltThenASecondBeakerPoursIntoIt) {
    play("tap @btnEquip\nwait 30\n");
    const QPointF strip = centreOf("btnBeaker");
    play(pull("@btnBeaker", strip, QPointF(strip.x(), 250)));
    EXPECT_EQ(actions(ActionType::ADDEQUIP), 1) << "the panel records the beaker it made";
    ASSERT_NE(beaker("id1"), nullptr);
    EXPECT_FALSE(beaker("id1")->iLife) << "let go above the desk it is gone";

    play(pull("@btnBeaker", centreOf("btnBeaker"), QPointF(400, 520)));
    iDevice* first = beaker("id2");
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->iLife);
    EXPECT_EQ(actions(ActionType::ADDEQUIP), 2);
    frames(20);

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
    const QPointF grip = second->iTouchArea->bounds().center();
    const QPointF offset = QPointF(second->x, second->y) - grip;
    const QPointF over = QPointF(first->x, first->y - 100) - offset;
    play("down 0 " + at(grip) + "\nwait 1\nmove 0 " + at((grip + over) / 2) + "\nwait 1\nmove 0 " +
         at(over) + "\nwait 26\nup 0 " + at(over) + "\nwait 30\n");
    EXPECT_TRUE(second->iPouring);
    EXPECT_DOUBLE_EQ(second->x, first->x + 80);
    EXPECT_DOUBLE_EQ(second->y, first->y + 5);
    const auto handle = InputScript::resolve(*stage, "id3.btnPour");
    ASSERT_NE(handle, std::nullopt) << "the handle is shown";
    play("down 0 @id3.btnPour\nmove 0 " + at(*handle - QPointF(0, 200)) + "\nwait 20\n");
    EXPECT_GT(first->device->cMt->cGetTotalVol(), 0);
    if (const char* dir = std::getenv("CORVANE_SHOT_DIR"))
        Renderer::picture(*stage).save(QString("%1/first-experiment.png").arg(dir));
}

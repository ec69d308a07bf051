// The app keeps its bench in the store and opens lab files.
#include "bench/ActionType.h"
#include "bench/iBase.h"
#include "bench/iControl.h"
#include "bench/iDevice.h"
#include "bench/iFml.h"
#include "bench/iHeater.h"
#include "bench/iReport.h"
#include "bench/iSteelRing.h"
#include "bench/iStructure.h"
#include "bench/iTube.h"
#include "platform/gui/TextField.h"
#include "sim/cDevice.h"
#include "sim/cDomain.h"
#include "sim/cGroup.h"
#include "sim/cMatter.h"
#include "tests/fixtures/AppFixture.h"

#include <QTemporaryDir>
#include <algorithm>
#include <fstream>
#include <map>

namespace {

constexpr const char* kLab = "id3_420_600_iDevice_Beaker1_cDevice_true_H2O~80~25~1^_Beaker(250mL)1*"
                             "$$0$30$2$1$1";

class LabFileAppTest : public AppFixture {
  protected:
    std::string file(const std::string& name, const std::string& text) {
        std::string path = folder.filePath(QString::fromStdString(name)).toStdString();
        std::ofstream(path) << text;
        return path;
    }
    void startBuilt() {
        start();
        frames(AppRoot::kIntroFrames + 2);
    }
    std::string notice() const {
        const auto* shown = dynamic_cast<const TextField*>(root->find("saveNotice"));
        return shown && shown->visible ? shown->text().toStdString() : std::string{};
    }
    // Saves the bench to a file and opens that file on a cleared bench, as a teacher's lab
    // is handed out; the text the bench was saved as.
    std::string saveAndOpen() {
        const std::string saved = file("round.corvane", "");
        EXPECT_TRUE(root->saveLab(saved));
        std::string text = root->myLab->iCode();
        root->myLab->iClear(2);
        EXPECT_TRUE(root->openLab(saved));
        frames(1); // the contents take in their records
        return text;
    }
    // The live view of that name as a T; none when there is no such view.
    template <typename T = iBase> T* live(const std::string& name) const {
        iBase* v = root->myLab->view(name);
        return v && v->iLife ? dynamic_cast<T*>(v) : nullptr;
    }
    QTemporaryDir folder;
};

TEST_F(LabFileAppTest, TheStoredBenchComesBackAndTheCounterGoesOn) {
    store.set(AppRoot::kLabStore, "main", kLab);
    store.set(AppRoot::kLabStore, "Num", 2);
    startBuilt();
    const iBase* beaker = root->myLab->view("id3");
    ASSERT_TRUE(beaker);
    EXPECT_TRUE(beaker->iIsLid);
    EXPECT_EQ(panel().num, 5); // past the loaded id3 and the dropper made after it
    frames(31);
    EXPECT_EQ(store.afterCrash().value(AppRoot::kLabStore, "main"), root->myLab->iCode());
}

TEST_F(LabFileAppTest, AFileThatHoldsNoLabLeavesTheBenchAndSaysWhy) {
    store.set(AppRoot::kLabStore, "main", kLab);
    for (const std::string& text :
         {std::string("no lab here"), std::string("a$b\nc$d$e$f$g"), std::string("\xff$$$$$$")}) {
        SCOPED_TRACE(text);
        startBuilt();
        EXPECT_FALSE(root->openLab(file("bad.corvane", text)));
        EXPECT_NE(notice().find("cannot be opened"), std::string::npos) << notice();
        ASSERT_TRUE(root->myLab->view("id3"));
        EXPECT_TRUE(root->myLab->view("id3")->iLife);
    }
}

TEST_F(LabFileAppTest, ASavedLabFileOpensAsTheBenchItWas) {
    store.set(AppRoot::kLabStore, "main", kLab);
    startBuilt();
    const std::string saved = file("saved.corvane", "");
    ASSERT_TRUE(root->saveLab(saved));
    const std::string text = root->myLab->iCode();
    root->myLab->iClear(2);
    EXPECT_TRUE(root->openLab(saved));
    frames(1); // the contents take in their records
    EXPECT_EQ(root->myLab->iCode(), text);
}

TEST_F(LabFileAppTest, ALitHeaterReadsBackLitWithoutAnIgniteLine) {
    store.set(AppRoot::kLabStore, "main",
              "id1_500_640_iHeater1_Heater_cHeater_true_Alcohol lamp1*"
              "id2_700_640_iHeater2_Heater_cHeater_false_Burner1*$$0$25$1$1$1");
    startBuilt();
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round ? "saved and opened" : "stored");
        const auto* lamp = live<Ignitable>("id1");
        const auto* burner = live<Ignitable>("id2");
        ASSERT_TRUE(lamp && burner);
        EXPECT_TRUE(lamp->burning());
        EXPECT_FALSE(burner->burning());
        EXPECT_EQ(root->myLab->myReport->DoReport().find(ActionType::IGNITE), std::string::npos);
        saveAndOpen();
    }
}

TEST_F(LabFileAppTest, ALinkedTubeReloadsLinkedToTheSameContainers) {
    store.set(AppRoot::kLabStore, "main",
              "id1_300_620_iDevice_Boiler_cDevice_false_H2O~50~25~1^_Boiler1*"
              "id2_600_620_iDevice_Boiler_cDevice_false__Boiler2*"
              "id3_450_560_iTube_Tube_cTube_id1_id2*$$0$25$1$1$1");
    startBuilt();
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round ? "saved and opened" : "stored");
        const auto* tube = live<iTube>("id3");
        ASSERT_TRUE(tube);
        ASSERT_TRUE(tube->iDv1 && tube->iDv2);
        EXPECT_EQ(tube->iDv1->iName, "id1");
        EXPECT_EQ(tube->iDv2->iName, "id2");
        EXPECT_GT(tube->iDv1->iLidNum, 0u) << "its stopper closes the first flask";
        EXPECT_GT(tube->iDv2->iLidNum, 0u) << "and the second";
        saveAndOpen();
    }
}

// The ring's height is not kept: a beaker on a ring moved a little is hung again at the
// ring's starting height; moved far, the beaker no longer meets the ring and stands free.
TEST_F(LabFileAppTest, AContainerOnAMovedRingReloadsAtTheStartingHeightOrStandsFree) {
    const struct {
        double ringHeight; // stand body units
        bool hungAfter;
    } cases[] = {{iSteelRing::kStart - 8, true}, {iSteelRing::kTop, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ringHeight);
        store.set(AppRoot::kLabStore, "main",
                  "id1_400_650_iStructure_SteelStand_cStructure_Steel stand1*"
                  "id2_800_620_iDevice_Beaker1_cDevice_false_H2O~40~25~1^_Beaker1*$$0$25$1$1$1");
        startBuilt();
        auto* stand = live<iStructure>("id1");
        iBase* beaker = live("id2");
        ASSERT_TRUE(stand && beaker);
        root->myLab->iLink(*stand, *beaker, 2);
        const QPointF hungAtStart(beaker->x, beaker->y);
        stand->iSr->height = c.ringHeight;
        stand->iDragLink();
        ASSERT_NE(beaker->y, hungAtStart.y()) << "the beaker rides on the moved ring";

        saveAndOpen();
        stand = live<iStructure>("id1");
        beaker = live("id2");
        ASSERT_TRUE(stand && beaker);
        EXPECT_EQ(stand->iSr->height, iSteelRing::kStart);
        EXPECT_EQ(beaker->iLink == stand, c.hungAfter);
        if (c.hungAfter) {
            EXPECT_DOUBLE_EQ(beaker->x, hungAtStart.x());
            EXPECT_DOUBLE_EQ(beaker->y, hungAtStart.y());
        } else {
            EXPECT_EQ(beaker->iLink, nullptr);
        }
    }
}

// The text keeps views in the order they were made: a beaker put on the bench before the tripod
// it was later lifted onto, a lamp before its stand, and a funnel and the beaker it drains into
// before the stand whose ring and foot hold them, land on their holders again, and the burner
// under the tripod goes on heating the beaker.
TEST_F(LabFileAppTest, ApparatusMadeBeforeItsHolderComesBackOnIt) {
    store.set(AppRoot::kLabStore, "main",
              "id1_565_603_iDevice_Beaker1_cDevice_false_H2O~100~-10~1^_Beaker1*"
              "id2_560_695_iHeater2_Heater_cHeater_true_Burner1*"
              "id3_300_700_iHeater1_Heater_cHeater_false_Alcohol lamp1*"
              "id6_819.1_541.73_iDevice_Funnel_cDevice_false_H2O~54~25~1^_Funnel1*"
              "id7_805.31_730.61_iDevice_Beaker1_cDevice_false__Beaker2*"
              "id4_560_720_iTripod_Tripod_cTripod_Tripod1*"
              "id5_300_720_iStructure_SteelStand_cStructure_Steel stand1*"
              "id8_800_720_iStructure_SteelStand_cStructure_Steel stand2*"
              "$$0$25$1$1$1");
    startBuilt();
    auto* beaker = live<iDevice>("id1");
    auto* burner = live<iHeater>("id2");
    ASSERT_TRUE(beaker && burner);
    EXPECT_EQ(beaker->iLink, live("id4"));
    EXPECT_EQ(burner->iLink, live("id4"));
    EXPECT_EQ(live("id3")->iLink, live("id5"));
    EXPECT_EQ(live("id6")->iLink, live("id8")) << "the funnel hangs on the ring";
    EXPECT_EQ(live("id7")->iLink, live("id8")) << "its beaker stands on the foot";
    EXPECT_EQ(burner->leakToObj, beaker);
    const auto& report = root->myLab->myReport->dlist;
    EXPECT_EQ(std::count_if(report.begin(), report.end(),
                            [](const iReportQuery& q) {
                                return q.iAction == ActionType::PUT && q.b == "Burner1";
                            }),
              1)
        << "the burner is put onto the tripod once";
    frames(300);
    EXPECT_GT(beaker->device->cGetTemp(), -9) << "the burner warms the ice";
}

// A lab opened in the session starts its report with its own conditions and takes its air, and
// the reactions its contents run are written on the strip and in the report again; a lab
// reopened while a reaction on its strip still runs lists it once.
TEST_F(LabFileAppTest, AnOpenedLabReportsItsConditionsAndItsReactionsOnce) {
    const std::string neutralising =
        "id1_300_640_iDevice_Beaker1_cDevice_false_H2O~50~25~1^NaOH~4~25~1^HCl~3.65~25~1^_"
        "Beaker1*$$0$40$2$2$1";
    startBuilt();
    const std::string lab = file("neutralising.corvane", neutralising);
    auto reactions = [this] {
        const auto& report = root->myLab->myReport->dlist;
        return std::count_if(report.begin(), report.end(), [](const iReportQuery& q) {
            return q.iAction == ActionType::REACTION;
        });
    };
    for (int opened = 1; opened <= 2; ++opened) {
        SCOPED_TRACE(opened);
        ASSERT_TRUE(root->openLab(lab));
        const iReportQuery& first = root->myLab->myReport->dlist.front();
        EXPECT_EQ(first.iAction, ActionType::SETLAB);
        EXPECT_EQ(first.a, "40");
        EXPECT_EQ(first.b, "2");
        EXPECT_EQ(first.c, "2");
        EXPECT_EQ(root->myLab->cDm->sAtm, std::vector<std::string>{"N2"})
            << "new vessels fill with the opened lab's air";
        frames(60);
        EXPECT_EQ(root->myLab->iFmls->iGetFml(), std::vector<std::string>{"HCl_NaOH"});
        EXPECT_EQ(reactions(), 1);
    }
    const std::string saved = root->myLab->iCode();
    ASSERT_NE(saved.find("$HCl_NaOH$1$"), std::string::npos) << saved;
    root->myLab->iClear(2);
    root->myLab->iLoadMain(
        saved.substr(0, saved.find('$')) +
        "id9_600_640_iDevice_Beaker1_cDevice_false_H2O~50~25~1^NaOH~4~25~1^HCl~3.65~25~1^_"
        "Beaker9*" +
        saved.substr(saved.find('$')));
    frames(60);
    EXPECT_EQ(root->myLab->iFmls->iGetFmlN(), 1) << "the strip lists the running reaction once";
}

// Melting and boiling hold matter on the transition point, and a matter read on such a point
// takes the lower state: ice melting in water and a flask's steam over its boiling water come
// back in the states they were saved in.
TEST_F(LabFileAppTest, MatterOnItsMeltingOrBoilingPointComesBackInItsOwnState) {
    store.set(AppRoot::kLabStore, "main",
              "id1_300_640_iDevice_Beaker1_cDevice_false_H2O~60~-5~1^_Beaker1*"
              "id2_600_640_iDevice_Boiler_cDevice_true_H2O~20~99~1^_Boiler1*$$0$25$1$1$1");
    startBuilt();
    cGroup& ice = *live<iDevice>("id1")->device->cMt;
    cGroup& steam = *live<iDevice>("id2")->device->cMt;
    ice.cAddSub(root->myLab->cDm->cCreatMatter("H2O", 40, 1), 1);
    steam.cAddSub(root->myLab->cDm->cCreatMatter("H2O", 5, 101), 0);
    frames(1);
    auto waterByState = [](const cGroup& contents) {
        std::map<int, double> grams;
        for (const auto& m : contents.cStack)
            if (m->cName == "H2O") grams[m->cState] += m->cMass;
        return grams;
    };
    for (cGroup* contents : {&ice, &steam})
        for (const auto& m : contents->cStack)
            if (m->cName == "H2O") m->cTemp = contents == &ice ? 0 : 100;
    const auto savedIce = waterByState(ice), savedSteam = waterByState(steam);
    ASSERT_EQ(savedIce.size(), 2u);
    ASSERT_EQ(savedSteam.size(), 2u);
    saveAndOpen();
    const auto openedIce = waterByState(*live<iDevice>("id1")->device->cMt);
    const auto openedSteam = waterByState(*live<iDevice>("id2")->device->cMt);
    for (const auto& [saved, opened] : {std::pair{savedIce, openedIce}, {savedSteam, openedSteam}})
        for (const auto& [state, grams] : saved) {
            SCOPED_TRACE(state);
            ASSERT_TRUE(opened.contains(state));
            EXPECT_NEAR(opened.at(state), grams, 0.1);
        }
}

// One apparatus of every kind, contents in every state, a tube, a lid, a lit heater and three
// equations on the strip.
TEST_F(LabFileAppTest, AFullBenchSavedAndOpenedGivesTheSameLabTextAgain) {
    store.set(AppRoot::kLabStore, "main",
              "id1_250_620_iDevice_Beaker1_cDevice_false_H2O~80~25~1^NaCl~5~25~1^Fe~3~25~2^"
              "_Beaker1*"
              "id2_420_640_iDevice_Boiler_cDevice_true_H2O~20~-15~1^_Boiler1*"
              "id3_560_560_iDevice_GasBottle_cDevice_true_CO2~0.2~25~1^_Gas bottle1*"
              "id4_700_640_iDevice_Boiler_cDevice_false_H2O~30~25~1^_Boiler2*"
              "id5_860_640_iDevice_Boiler_cDevice_false__Boiler3*"
              "id6_780_560_iTube_Tube_cTube_id4_id5*"
              "id7_130_700_iHeater1_Heater_cHeater_true_Alcohol lamp1*"
              "id8_950_700_iHeater2_Heater_cHeater_false_Burner1*"
              "id9_560_720_iTripod_Tripod_cTripod_Tripod1*"
              "id10_330_720_iStructure_SteelStand_cStructure_Steel stand1*"
              "$Ag2S_HNO3,AgI,AgNO3_HCl$3$22$2$1$0");
    startBuilt();
    frames(40);
    const std::string first = saveAndOpen();
    const std::string second = saveAndOpen();
    EXPECT_EQ(second, first);
    EXPECT_EQ(root->myLab->iCode(), first);
    for (const char* kind :
         {"iDevice", "iTube", "iHeater1", "iHeater2", "iTripod", "iStructure", "_true_"})
        EXPECT_NE(first.find(kind), std::string::npos) << kind << " in " << first;
    EXPECT_NE(first.find("$Ag2S_HNO3,AgI,AgNO3_HCl"), std::string::npos) << first;
}

} // namespace

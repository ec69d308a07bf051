// The bench written as lab text and rebuilt from it.
#include "bench/ActionType.h"
#include "bench/iFml.h"
#include "labfile/LabText.h"
#include "tests/fixtures/ContainerFixture.h"

#include <memory>

namespace {

// A second, empty bench that a lab text is loaded into, as at the next start.
struct NextStart : BenchOnStage<LabelPanel> {
    NextStart() {
        world.sAtm = {"N2", "O2"};
        world.sAtmPct = {0.79, 0.21};
        lab->myReport->counters = &panel.rolling;
    }
    iDevice* container(const std::string& name) const {
        return dynamic_cast<iDevice*>(lab->view(name));
    }
};

class LabFileTest : public ContainerFixture {
  protected:
    std::unique_ptr<NextStart> reload(const std::string& text,
                                      std::vector<std::string>* passedOver = nullptr) {
        auto next = std::make_unique<NextStart>();
        auto problems = next->lab->iLoadMain(text);
        if (passedOver) *passedOver = problems;
        return next;
    }
};

TEST_F(LabFileTest, AnEmptyBenchWritesNoRecordsAndTheDefaultSettings) {
    const std::string text = lab->iCode();
    EXPECT_EQ(text, "$$0$25$1$1$1");
}

TEST_F(LabFileTest, ALidReadsBackOnWithoutAReportEntry) {
    iDevice& beaker = standing("Beaker1", {400, 600});
    beaker.iLidUp();
    auto next = reload(lab->iCode());
    iDevice* loaded = next->container(beaker.iName);
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(loaded->iIsCap);
    EXPECT_TRUE(loaded->iLid->visible);
    EXPECT_EQ(next->lab->myReport->DoReport().find(ActionType::ADDLID), std::string::npos);
}

TEST_F(LabFileTest, ASubstanceNamedWithAnUnderscoreReadsBackWholeAndRounded) {
    // A plain substance whose key holds "_", as a cloud update may bring.
    auto row = db.SDb.at("HCl").row;
    row["nm"] = "HCl_";
    db.putSubstance("HCl_", row);
    iDevice& flask = standing("Boiler", {500, 620});
    add(flask, "HCl_", 12.3456, 31.237);
    flask.device->cMt->cAddSubAll();
    const std::string text = lab->iCode();
    EXPECT_NE(text.find("HCl_~12.35~31.24~"), std::string::npos) << text;

    NextStart next;
    next.db.putSubstance("HCl_", row);
    EXPECT_EQ(next.lab->iLoadMain(text), std::vector<std::string>{});
    iDevice* loaded = next.container(flask.iName);
    ASSERT_TRUE(loaded);
    const cMatter* m = loaded->device->cMt->firstLive("HCl_");
    ASSERT_TRUE(m);
    EXPECT_DOUBLE_EQ(m->cMass, 12.35);
    EXPECT_DOUBLE_EQ(m->cTemp, 31.24);
}

} // namespace

namespace {

TEST_F(LabFileTest, WritingWhatWasReadGivesTheSameText) {
    iDevice& beaker = standing("Beaker1", {300, 600});
    add(beaker, "H2O", 80);
    add(beaker, "NaCl", 5); // dissolves
    add(beaker, "Fe", 3);   // a solid under the solution
    iDevice& boiler = standing("Boiler", {520, 640});
    add(boiler, "H2O", 20, -15); // ice
    boiler.iLidUp();
    iDevice& bottle = standing("GasBottle", {720, 560});
    add(bottle, "CO2", 0.2);
    standing("TT", {860, 650});
    world.sTemp = 21.5;
    world.sAtmN = 3;
    world.cSpeed = 2;
    world.sExp = false;
    lab->iFmls->iLoad({"Ag2S_HNO3", "AgI"}, 3);
    frames(40);

    // The first load lets the contents sweep the traces that round to 0 g; from then on a
    // loaded bench writes the very text it was loaded from, before it has stepped too.
    NextStart first;
    EXPECT_EQ(first.lab->iLoadMain(lab->iCode()), std::vector<std::string>{});
    const std::string text = first.lab->iCode();
    EXPECT_NE(text.find("Fe~3~"), std::string::npos) << text;
    NextStart next;
    EXPECT_EQ(next.lab->iLoadMain(text), std::vector<std::string>{});
    EXPECT_EQ(next.lab->iCode(), text);
    EXPECT_EQ(next.lab->views().size(), 4u);
    EXPECT_EQ(next.world.sTemp, 21.5);
    EXPECT_EQ(next.world.sAtmN, 3);
    EXPECT_FALSE(next.world.sExp);
}

TEST_F(LabFileTest, AStoredSolutionSetsNoHeatOfSolutionFreeAgain) {
    // A record read back dissolved takes the heat of solution its solution holds: calcium
    // chloride in water warms it once, when it dissolves, and not at every start.
    iDevice& beaker = standing("Beaker1", {300, 600});
    add(beaker, "H2O", 100);
    add(beaker, "CaCl2", 10);
    frames(40);
    const double warm = record(beaker, "H2O", 2)->cTemp;
    ASSERT_GT(warm, 35);
    auto next = reload(lab->iCode());
    for (int i = 0; i < 3; ++i) next->world.cExist();
    iDevice* loaded = next->container(beaker.iName);
    ASSERT_TRUE(loaded);
    const cMatter* water = loaded->device->cMt->firstLive("H2O", 2);
    ASSERT_TRUE(water);
    EXPECT_NEAR(water->cTemp, warm, 0.1);
}

TEST_F(LabFileTest, MissingOrUnreadableSettingsKeepTheCurrentOnes) {
    NextStart next;
    next.world.sAtmN = 4;
    next.world.cSpeed = 0.5;
    next.world.sExp = false;
    const auto passedOver = next.lab->iLoadMain("$$0$30$nine");
    EXPECT_EQ(next.world.sTemp, 30);
    EXPECT_EQ(next.world.sAtmN, 4);
    EXPECT_EQ(next.world.cSpeed, 0.5);
    EXPECT_FALSE(next.world.sExp);
    EXPECT_EQ(passedOver.size(), 3u);
}

// A good container, then one damaged piece: the piece is passed over and named, the
// container loads.
TEST_F(LabFileTest, DamagedRecordsArePassedOverAndTheRestLoads) {
    const std::string good = "id1_300_600_iDevice_Beaker1_cDevice_false_H2O~50~25~1^_Beaker1*";
    const struct {
        const char* damaged;
        const char* named; // in the line that names what was passed over
    } cases[] = {
        {"id2_310_600_iTube_Tube_cTube__id1*", "not linked at both ends"},
        {"id2_310_600_iBurette_Burette_cDevice_false__Burette1*", "view kind \"iBurette\""},
        {"id2_310_600_iDevice_Beaker1_cFlask_false__Beaker2*", "model kind \"cFlask\""},
        {"id2_310_600_iDevice_Retort_cDevice_false__Retort1*", "container type \"Retort\""},
        {"id2_3x0_600_iDevice_Beaker1_cDevice_false__Beaker2*", "position"},
        {"id2_310_1e400_iDevice_Beaker1_cDevice_false__Beaker2*", "position"},
        {"id2_310_600_iDevice_Beaker1_cDevice_false*", "too few fields"},
        {"id2_310_600_iDevice*", "fewer than six fields"},
        {"_310_600_iDevice_Beaker1_cDevice_false__Beaker2*", "no name"},
        {"id2_310_600_iDevice_Beaker1_cDevice_false_Unobtainium~5~25~1^_Beaker2*",
         "\"Unobtainium\""},
        {"id2_310_600_iDevice_Beaker1_cDevice_false_H2O~nan~25~1^_Beaker2*", "mass"},
        {"id2_310_600_iDevice_Beaker1_cDevice_false_H2O~-5~25~1^_Beaker2*", "mass"},
        {"id2_310_600_iDevice_Beaker1_cDevice_false_H2O~5~-300~1^_Beaker2*", "temperature"},
        {"id2_310_600_iDevice_Beaker1_cDevice_false_H2O~5~inf~1^_Beaker2*", "temperature"},
        {"id2_310_600_iDevice_Beaker1_cDevice_false_H2O~5~25^_Beaker2*", "three numbers"},
        {"id2_310_600_iDevice_Beaker1_cDevice_false_H2O~5~25~-1^_Beaker2*", "layer"},
        {"id1_700_600_iDevice_Beaker1_cDevice_false__Beaker9*", "already on the bench"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.damaged);
        NextStart next;
        const auto passedOver = next.lab->iLoadMain(good + c.damaged + "$$0$25$1$1$1");
        ASSERT_EQ(passedOver.size(), 1u);
        EXPECT_NE(passedOver[0].find(c.named), std::string::npos) << passedOver[0];
        const iBase* first = next.lab->view("id1");
        ASSERT_TRUE(first);
        EXPECT_EQ(first->x, 300);
        EXPECT_EQ(first->iUID, "Beaker1");
    }
}

// A tube saved while its second end was still loose, as the bench writes it, is left out;
// the file is not damaged for it.
TEST_F(LabFileTest, ATubeSavedWithALooseEndIsLeftOutQuietly) {
    NextStart next;
    const auto passedOver =
        next.lab->iLoadMain("id1_300_600_iDevice_Beaker1_cDevice_false_H2O~50~25~1^_Beaker1*"
                            "id2_310_600_iTube_Tube_cTube_*$$0$25$1$1$1");
    EXPECT_EQ(passedOver, std::vector<std::string>{});
    EXPECT_TRUE(next.lab->view("id1"));
    EXPECT_FALSE(next.lab->view("id2"));
}

// Texts that are no lab at all: reading passes over what it cannot use and never fails.
TEST_F(LabFileTest, ReadingAnyTextNeverFails) {
    for (const char* text :
         {"", "$", "*****", "______", "~~^^__**$$", "\xff\xfe$\x01$",
          "id1_1_1_iDevice_Beaker1_cDevice_true_^^~~~^_~_*$a,b,,c$-4$x$0$-1$1"}) {
        NextStart next;
        next.lab->iLoadMain(text);
        EXPECT_EQ(next.world.sAtmN, 1) << text;
    }
}

} // namespace

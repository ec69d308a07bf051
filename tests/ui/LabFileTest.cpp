// The bench written as lab text and rebuilt from it.
#include "bench/ActionType.h"
#include "bench/LabText.h"
#include "tests/ui/ContainerFixture.h"

#include <memory>

namespace {

// A second, empty bench that a lab text is loaded into, as at the next start.
struct NextStart {
    NextStart() {
        stage->addChild(lab);
        lab->iPans = &labels;
        lab->myReport->counters = &labels.rolling;
    }
    // Lets the contents take in their queued records, as the next frame would.
    void settle() {
        for (const auto& v : lab->views())
            if (auto* container = dynamic_cast<iDevice*>(v.get())) container->device->cMt->cAddSubAll();
    }
    iDevice* container(const std::string& name) const { return dynamic_cast<iDevice*>(lab->view(name)); }

    cDomain world;
    cDb db{world};
    SilentSoundPlayer sound;
    LabelPanel labels;
    std::shared_ptr<Stage> stage = std::make_shared<Stage>();
    std::shared_ptr<iLab> lab = std::make_shared<iLab>(world, db, sound);
};

class LabFileTest : public ContainerFixture {
  protected:
    std::unique_ptr<NextStart> reload(const std::string& text, std::vector<std::string>* passedOver = nullptr) {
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
    next.settle();
    iDevice* loaded = next.container(flask.iName);
    ASSERT_TRUE(loaded);
    const cMatter* m = loaded->device->cMt->firstLive("HCl_");
    ASSERT_TRUE(m);
    EXPECT_DOUBLE_EQ(m->cMass, 12.35);
    EXPECT_DOUBLE_EQ(m->cTemp, 31.24);
}

} // namespace

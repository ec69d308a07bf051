/*
 * Follows a container's contents as they become a stored mixture and are poured out again.
 * holding() puts a beaker with given contents on the bench, and saving goes through the overlay's
 * dialog or straight through cAddM into the database and the store. Another start() on the same
 * store reads the mixtures back, and the substance chooser shows them as tiles. The tests also
 * cover the name offered for saving and the keyboard while that name is edited.
 */
#include "tests/fixtures/ChooserFixture.h"

#include "bench/iControl.h"
#include "db/cDb.h"
#include "panel/SubstanceChooser.h"
#include "panel/iElement.h"
#include "platform/gui/StageWindow.h"
#include "platform/gui/TextField.h"
#include "sim/cDevice.h"
#include "sim/cGroup.h"
#include "sim/cMatter.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <map>

namespace {

class StoredMixtureTest : public ChooserFixture {
  protected:
    // Takes a beaker from the apparatus panel, stands it at a fixed place and ends the drag, then
    // adds the given grams at 25 degrees. The beaker belongs to the running application, so after
    // another start() a test has to call this again.
    iBase& holding(std::initializer_list<std::pair<const char*, double>> matters) {
        openApparatus();
        iBase* v = panel().equip->pCreate("Beaker1", "cDevice", nullptr);
        v->x = 400;
        v->y = 500;
        v->iFirst = false;
        stage->stopDrag();
        panel().doblack1();
        frames(30);
        auto& contents = *dynamic_cast<cDevice*>(v->cDv.get())->cMt;
        for (const auto& [key, grams] : matters)
            contents.cAddSub(root->myDomain->cCreatMatter(key, grams, 25), 1);
        frames(2);
        return *v;
    }
    const StoredMixture& stored(const std::string& key) { return root->myDb->MDb.at(key); }
};

// The first two substances other than air and water make the name, and a blank remains when the
// second is missing or repeats the first. NaCl, NaCl, CuSO4 therefore gives "NaCl " without
// reaching CuSO4. With nothing but air and water the last entry is used, so N2, O2 gives "O2".
TEST_F(StoredMixtureTest, TheStoreDialogOffersANameFromTheContents) {
    struct Case {
        std::vector<std::pair<const char*, double>> matters;
        const char* name;
    };
    const Case cases[] = {
        {{{"O2", 0.1}, {"H2O", 100}, {"NaCl", 10}}, "NaCl "},
        {{{"N2", 0.2}, {"O2", 0.1}}, "O2"},
        {{{"H2O", 100}, {"O2", 0.1}}, "O2"},
        {{{"NaCl", 5}, {"NaCl", 5}, {"CuSO4", 2}}, "NaCl "},
        {{{"NaCl", 5}, {"CuSO4", 2}, {"KCl", 1}}, "NaCl CuSO4"},
        {{{"H2O", 50}}, "H2O"},
    };
    for (const Case& c : cases) {
        iBase& v = holding({});
        auto& shown = dynamic_cast<cDevice*>(v.cDv.get())->cMt->cStackShow;
        // The shown contents are replaced directly and no frame runs before iGetName, so the order
        // given in the table is the order it sees.
        shown.clear();
        for (const auto& [key, grams] : c.matters)
            shown.push_back(root->myDomain->cCreatMatter(key, grams, 25));
        EXPECT_EQ(panel().iGetName(v), c.name);
    }
}

TEST_F(StoredMixtureTest, AnEmptiedNameDisablesSaving) {
    iBase& v = holding({{"O2", 0.1}, {"H2O", 100}, {"NaCl", 10}});
    root->myLab->iSelected(&v);
    frames(10);
    iControl& overlay = *root->myLab->iCtrl;
    EXPECT_EQ(overlay.page(), "TT");
    tap(*overlay.child("btnStore"));
    frames(1);
    EXPECT_EQ(overlay.page(), "Save");
    EXPECT_EQ(overlay.txtName->text(), "NaCl ");
    // End puts the caret behind the five characters of "NaCl ", blank included, so five Backspaces
    // leave the field empty.
    stage->key("End");
    for (int i = 0; i < 5; ++i) stage->key("Backspace");
    frames(1);
    DisplayObject* save = overlay.find("btnSave");
    EXPECT_FALSE(save->touchEnabled);
    EXPECT_DOUBLE_EQ(save->alpha, 0.5);
    stage->typeText("Brine");
    frames(1);
    EXPECT_TRUE(save->touchEnabled);
    tap(*save);
    frames(12);
    EXPECT_EQ(overlay.page(), "");
    EXPECT_EQ(root->myLab->iSelected(), nullptr);
    ASSERT_EQ(root->myDb->MDb.count("Chem1"), 1u);
    EXPECT_EQ(stored("Chem1").nm, "Brine");
    // The kind of container is stored along with the mixture.
    EXPECT_EQ(stored("Chem1").ctn, "Beaker1");
}

TEST_F(StoredMixtureTest, WhileTheNameHasTheKeyboardTheArrowsMoveItsCaretOnly) {
    iBase& v = holding({{"H2O", 100}, {"NaCl", 10}});
    root->myLab->iSelected(&v);
    frames(10);
    iControl& overlay = *root->myLab->iCtrl;
    tap(*overlay.child("btnStore"));
    frames(1);
    ASSERT_EQ(stage->focus(), overlay.txtName);
    // The key events go to the window that feeds the stage, because the choice between moving the
    // caret and tilting the bench is what is tested here.
    StageWindow window(*stage, tilt);
    auto send = [&window](QEvent::Type type, int key) {
        QKeyEvent event(type, key, Qt::NoModifier);
        QCoreApplication::sendEvent(&window, &event);
    };
    send(QEvent::KeyPress, Qt::Key_End);
    const int end = overlay.txtName->caret();
    // Two Left presses move the caret back by two; the Up press between them must change neither
    // caret nor bench.
    for (int key : {Qt::Key_Left, Qt::Key_Up, Qt::Key_Left}) send(QEvent::KeyPress, key);
    frames(30);
    EXPECT_EQ(overlay.txtName->caret(), end - 2);
    EXPECT_EQ(root->myLab->rollingX, 0) << "the bench stays level";
    EXPECT_EQ(root->myLab->rollingY, 0);
    // Released here so that no arrow counts as held when the field loses the keyboard below.
    for (int key : {Qt::Key_Left, Qt::Key_Up}) send(QEvent::KeyRelease, key);

    stage->setFocus(nullptr);
    send(QEvent::KeyPress, Qt::Key_Right);
    frames(30);
    EXPECT_LT(root->myLab->rollingX, -0.4) << "with no field the arrows tilt again";
    send(QEvent::KeyRelease, Qt::Key_Right);
}

TEST_F(StoredMixtureTest, NewMixturesAreNumberedAfterTheStoredOnes) {
    nlohmann::json three = nlohmann::json::object();
    for (int i = 1; i <= 3; ++i)
        three["Chem" + std::to_string(i)] = {
            {"nm", "m"},        {"nm2", "Chem" + std::to_string(i)}, {"id", i},
            {"ctn", "Beaker1"}, {"mix", {{"NaCl", 1, 25}}},          {"mixn", ""}};
    // The mixtures have to be in the store before start(), which loads them. With ids 1 to 3
    // taken, the next two saved become Chem4 and Chem5.
    store.set(cDb::kMixtureStore, "MDb", three);
    start();
    frames(AppRoot::kIntroFrames + 10);
    iBase& v = holding({{"H2O", 100}, {"NaCl", 10}});
    panel().cAddM(v, "a");
    panel().cAddM(v, "b");
    EXPECT_EQ(stored("Chem4").nm, "a");
    EXPECT_EQ(stored("Chem5").nm, "b");
    EXPECT_EQ(stored("Chem5").id, 5);
}

TEST_F(StoredMixtureTest, AStoredMixtureSurvivesARestartAndPoursInProportion) {
    iBase& v = holding({{"H2O", 90}, {"NaCl", 10}});
    panel().cAddM(v, "Brine");
    // What the container does afterwards leaves the stored mixture as it was.
    for (const auto& m : dynamic_cast<cDevice*>(v.cDv.get())->cMt->cStackShow) m->cMass = 1;
    start();
    frames(AppRoot::kIntroFrames + 10);
    ASSERT_EQ(root->myDb->MDb.count("Chem1"), 1u);
    EXPECT_EQ(stored("Chem1").nm, "Brine");
    iBase& target = holding({});
    panel().add_Sub();
    frames(30);
    panel().subs->rank(1);
    // Stored mixtures come after the built-in substances, so the one just saved is on the last
    // tile.
    const auto& tiles = panel().subs->iEle;
    ASSERT_FALSE(tiles.empty());
    const iElement& last = *tiles.back();
    EXPECT_EQ(last.iNm, "Chem1");
    EXPECT_TRUE(last.iEnable);
    // The mixture was saved as 90 g of water and 10 g of salt, so 50 g of it must bring 45 g and 5
    // g.
    panel().subs->AddChem(target, 50, last);
    // Adds up by name, since the list may hold several entries of one substance.
    std::map<std::string, double> grams;
    for (const auto& [at, m] : dynamic_cast<cDevice*>(target.cDv.get())->cMt->cAddSubList)
        grams[m->cName] += m->cMass;
    EXPECT_EQ(grams.count("O2") + grams.count("N2"), 0u) << "the air stays out";
    EXPECT_NEAR(grams["H2O"], 45, 1e-9);
    EXPECT_NEAR(grams["NaCl"], 5, 1e-9);
    // The report uses the name the user gave, not the key Chem1.
    EXPECT_EQ(root->myLab->myReport->dlist.back().b, "Brine");
}

// A mixture with a substance the database does not know stays in the list but cannot be chosen.
TEST_F(StoredMixtureTest, AMixtureWhoseSubstancesAreGoneIsGreyed) {
    store.set(cDb::kMixtureStore, "MDb",
              {{"Chem1",
                {{"nm", "old"},
                 {"nm2", "Chem1"},
                 {"id", 1},
                 {"ctn", "Beaker1"},
                 {"mix", {{"Unobtainium", 1, 25}}},
                 {"mixn", ""}}}});
    start();
    frames(AppRoot::kIntroFrames + 10);
    panel().add_Sub();
    frames(30);
    panel().subs->rank(1);
    const iElement& last = *panel().subs->iEle.back();
    EXPECT_EQ(last.iNm, "Chem1");
    EXPECT_FALSE(last.iEnable);
}

} // namespace

/*
 * Drives the substance tray with touches and direct calls, and checks the amount read out, the
 * report line, the matters queued in the container and the pages of the note. A pouring test puts
 * a container on the bench with beaker(), opens a tab with openSubstances(), and then carries a
 * tile over the container with holdOver() and moveTo(). That order counts: tiles are looked up
 * among those the strip holds at that moment, and the finger is aimed from the container's own
 * position. Animations advance only by frames(), so a state is asked for after enough of them have
 * run.
 */
#include "tests/fixtures/ChooserFixture.h"

#include "bench/ActionType.h"
#include "bench/SubBand.h"
#include "bench/iControl.h"
#include "db/cDb.h"
#include "panel/SubstanceChooser.h"
#include "panel/iAms.h"
#include "panel/iDragger.h"
#include "panel/iElement.h"
#include "panel/panNote.h"
#include "platform/gui/TextField.h"
#include "sim/cMatter.h"

namespace {

class SubstanceChooserTest : public ChooserFixture {
  protected:
    SubstanceChooser& chooser() { return *panel().subs; }

    // A beaker made as the apparatus strip makes one, standing at `at`.
    iBase& beaker(QPointF at, const std::string& type = "Beaker1") {
        openApparatus();
        iBase* v = panel().equip->pCreate(type, "cDevice", nullptr);
        v->x = at.x();
        v->y = at.y();
        v->iFirst = false;
        // Once the drag is stopped, later touch moves leave the container where it was put; the
        // tests rely on this when they aim at o.x and o.y.
        stage->stopDrag();
        panel().doblack1();
        frames(30);
        return *v;
    }

    void openSubstances(int tab) {
        panel().add_Sub();
        frames(30);
        chooser().rank(tab);
    }

    // Searches only the tiles now in the strip, so the tab that holds the key must be ranked
    // first. An unknown key throws, which fails the test at once. Fetch the tile again after a
    // change of tab instead of keeping the reference.
    iElement& tile(const std::string& key) {
        for (const auto& t : chooser().iEle)
            if (t->iNm == key) return *t;
        throw std::runtime_error("no tile " + key);
    }

    // Pulls a tile down and holds it over a container at the finger's height h above its base.
    void holdOver(const std::string& key, const iBase& o, double h) {
        iElement& t = tile(key);
        // Scrolls the strip so that the tile stands where one with x 100 stands in an unscrolled
        // strip: for a tile at x 700 the strip goes to kStart - 600. Tiles far along the strip
        // could otherwise lie beyond the stage, where no touch would find them.
        chooser().strip->x = SubstanceChooser::kStart - (t.x - 100);
        // Has to be read after the scroll, since the tile's stage position moves with the strip.
        const QPointF at = t.localToStage(QPointF(0, 0));
        // The first move draws the tile 30 downwards and the second carries it to the container.
        // Heights count upwards from a point 15 below the container's origin, so h = 0 puts the
        // finger at o.y + 15 and h = 40 at o.y - 25.
        press(at, {at + QPointF(0, 30), QPointF(o.x, o.y + 15 - h)});
    }
    void moveTo(const iBase& o, double h) {
        stage->touchMove(0, QPointF(o.x, o.y + 15 - h));
        frames(1);
    }
    std::string shownAmount() { return panel().Ams->txtAmount->text().toStdString(); }
};

// A tile's name keeps to one line, set smaller when it is long: sucrose's formula broke before
// its last subscript.
TEST_F(SubstanceChooserTest, ATilesNameKeepsToOneLine) {
    openSubstances(2);
    const auto height = [this](const std::string& key) {
        const auto* name = dynamic_cast<const TextField*>(tile(key).find("SubName"));
        return name ? name->contentHeight() : 0.0;
    };
    // A missing field counts as height 0, so this check keeps two missing names from passing as
    // equal below.
    EXPECT_GT(height("NaCl"), 0);
    EXPECT_DOUBLE_EQ(height("C12H22O11"), height("NaCl"));
}

TEST_F(SubstanceChooserTest, TheFingersHeightChoosesTheAmount) {
    iBase& o = beaker({400, 500});
    openSubstances(3);
    struct Case {
        double share; // of the scale height
        const char* shown;
    };
    holdOver("H2O", o, 0);
    EXPECT_TRUE(panel().iTap);
    EXPECT_EQ(panel().iTapper->iHasObj, &o);
    EXPECT_TRUE(o.find("PreSub")->visible);
    // The scale covers four fifths of the height of Device_3, measured in the container's own
    // coordinates.
    const double H = 0.8 * o.find("Device_3")->bounds(&o).height();
    // The amount does not grow evenly with the height: the lowest 0.4 of the scale reaches 10,
    // while the last 0.24, from 0.76 to 1, adds 60. The bottom still gives 0.1 instead of nothing,
    // and 1.3 stays at 100.
    for (const Case c : {Case{0, "0.1"}, Case{0.4, "10"}, Case{0.6, "20"}, Case{0.76, "40"},
                         Case{1, "100"}, Case{1.3, "100"}}) {
        moveTo(o, c.share * H);
        EXPECT_EQ(shownAmount(), c.shown) << c.share;
        EXPECT_EQ(panel().Ams->txtAmount1->text(), "mL");
    }
    // 100 mL of a 250 mL beaker fills the preview to two fifths of the scale.
    const DisplayObject* preview = o.find("PreSub");
    // y runs downwards, so the surface sits at minus 0.4 H while the band's height is plus 0.4 H.
    EXPECT_NEAR(preview->find("SubSurface")->y, -100.0 / 250 * H, 1e-9);
    EXPECT_NEAR(dynamic_cast<SubBand*>(preview->find("bac1"))->height, 100.0 / 250 * H, 1e-9);
    // The finger is still at 1.3 of the scale from the last case, so the release pours the full
    // 100 that the report line shows.
    stage->touchEnd(0, stage->pointer());
    frames(1);
    EXPECT_FALSE(panel().iTap);
    EXPECT_FALSE(o.find("PreSub")->visible);
    EXPECT_EQ(actions(ActionType::ADDSUB), 1);
    EXPECT_EQ(root->myLab->myReport->dlist.back().a, "100ml");
}

TEST_F(SubstanceChooserTest, TheReadOutChangesItsFormOnceWhenTheAmountPassesTen) {
    iBase& o = beaker({400, 500});
    openSubstances(3);
    holdOver("H2O", o, 20);
    const double H = 0.8 * o.find("Device_3")->bounds(&o).height();
    moveTo(o, 0.396 * H); // 9.9 mL
    EXPECT_EQ(shownAmount(), "9.9");
    frames(8);
    // Under ten the read-out is in its narrow form; asserting it first makes the later change to
    // the wide form a real one.
    ASSERT_TRUE(panel().Ams->narrow());
    moveTo(o, 0.42 * H); // 11 mL
    EXPECT_EQ(shownAmount(), "11");
    frames(8);
    EXPECT_FALSE(panel().Ams->narrow());
    // A change started again while the amount stays at 11 would show here as a clip still playing.
    EXPECT_FALSE(panel().Ams->backs->isPlaying());
}

TEST_F(SubstanceChooserTest, AWatchGlassAlwaysTakesHalfAMillilitre) {
    iBase& o = beaker({400, 500}, "Watch");
    openSubstances(3);
    // A finger 60 above the base would pick an amount from the scale in a beaker; the watch glass
    // gives its fixed one.
    holdOver("H2O", o, 60);
    EXPECT_EQ(shownAmount(), "0.5");
}

TEST_F(SubstanceChooserTest, ReleasingOutsideAnyContainerAddsNothing) {
    beaker({400, 500});
    openSubstances(2);
    const QPointF at = tile("NaCl").localToStage(QPointF());
    // The point (800, 650) is well away from the beaker at (400, 500), so the tile is let go over
    // the bare bench.
    press(at, {at + QPointF(0, 30), QPointF(800, 650)});
    stage->touchEnd(0, QPointF(800, 650));
    frames(1);
    EXPECT_FALSE(panel().iTap);
    EXPECT_EQ(actions(ActionType::ADDSUB), 0);
    EXPECT_TRUE(tile("NaCl").visible);
}

TEST_F(SubstanceChooserTest, PouringRecordsTheAmountAndQueuesTheMatters) {
    iBase& o = beaker({400, 500});
    openSubstances(2);
    auto& contents = *dynamic_cast<cDevice*>(o.cDv.get())->cMt;
    // AddChem() is called directly, so the amount is exactly 10 and does not depend on a finger's
    // height.
    chooser().AddChem(o, 10, tile("NaCl"));
    const iReportQuery& line = root->myLab->myReport->dlist.back();
    EXPECT_EQ(line.a, "10g");
    EXPECT_EQ(line.b, "NaCl");
    EXPECT_EQ(line.c, "1");
    EXPECT_EQ(line.d, o.iUID);
    ASSERT_EQ(contents.cAddSubList.size(), 1u);
    EXPECT_DOUBLE_EQ(contents.cAddSubList[0].second->cMass, 10);
    EXPECT_TRUE(contents.cAddSubList[0].second->cNew);

    chooser().rank(1);
    chooser().AddChem(o, 10, tile("H2SO4_"));
    EXPECT_EQ(root->myLab->myReport->dlist.back().a, "10g");
    EXPECT_EQ(root->myLab->myReport->dlist.back().c, "");
    ASSERT_EQ(contents.cAddSubList.size(), 3u);
    // The preset is split into its parts by mass: 98% of 10 g is 9.8 g of H2SO4 and 2% is 0.2 g of
    // H2O. The queue therefore grows from one entry to three, while the report keeps a single line
    // for the whole 10 g.
    EXPECT_DOUBLE_EQ(contents.cAddSubList[1].second->cMass, 9.8);
    EXPECT_DOUBLE_EQ(contents.cAddSubList[2].second->cMass, 0.2);
}

TEST_F(SubstanceChooserTest, SwitchingTabsStartsTheStripAtItsBeginning) {
    openSubstances(2);
    chooser().strip->x = SubstanceChooser::kStart - 300;
    chooser().elex = chooser().strip->x;
    chooser().rank(4);
    EXPECT_DOUBLE_EQ(chooser().strip->x, SubstanceChooser::kStart);
    // Tabs are numbered from 1 and iSt from 0, so the tiles of tab 4 carry 3.
    for (const auto& t : chooser().iEle) EXPECT_EQ(t->iSt, 3);
}

TEST_F(SubstanceChooserTest, TheNoteShowsTheSubstancesData) {
    openSubstances(2);
    struct Case {
        const char* key;
        int tab;
        const char* mm;
        const char* density;
        const char* mp;
        const char* bp;
        const char* solu;
    };
    // A null pointer leaves that field unchecked, whereas an empty string demands an empty field,
    // as for the boiling point of CuSO4.
    for (const Case c : {Case{"NaCl", 2, "58.44", "2.165", "801\u2103", "1413\u2103", "35.9"},
                         Case{"HNO3", 3, nullptr, nullptr, nullptr, nullptr, "miscible"},
                         Case{"H2O", 3, nullptr, nullptr, nullptr, nullptr, "-"},
                         Case{"CuSO4", 2, nullptr, nullptr, nullptr, "", nullptr}}) {
        chooser().rank(c.tab);
        chooser().showDetail(tile(c.key));
        frames(12);
        panNote& note = *chooser().movNote;
        ASSERT_EQ(note.currentFrame(), panNote::kOpened) << c.key;
        EXPECT_EQ(note.page(), "data");
        auto expect = [&](TextField* field, const char* want) {
            if (want) {
                EXPECT_EQ(field->text().toStdString(), want) << c.key;
            }
        };
        expect(note.txtMm, c.mm);
        expect(note.txtDensity, c.density);
        expect(note.txtMp, c.mp);
        expect(note.txtBp, c.bp);
        expect(note.txtSolu, c.solu);
        // Each case closes the note and lets it finish, so the next one opens it from the closed
        // state.
        chooser().closeNote();
        frames(10);
        EXPECT_FALSE(note.isOpen());
    }
}

TEST_F(SubstanceChooserTest, TheNoteOfAPresetMixtureShowsItsComposition) {
    openSubstances(1);
    chooser().showDetail(tile("H2SO4_"));
    frames(12);
    EXPECT_EQ(chooser().movNote->page(), "composition");
    EXPECT_EQ(chooser().movNote->txtBody->text().toStdString(), "H2SO4 98%<br>H2O 2%<br>");
}

TEST_F(SubstanceChooserTest, TheReactionsPageListsTheReactionsWithTheirMarks) {
    openSubstances(2);
    chooser().showDetail(tile("HgO"));
    frames(12);
    chooser().movNote->showReactions();
    EXPECT_EQ(chooser().movNote->page(), "reactions");
    // U+25B3 is the triangle that customarily marks heating in a reaction equation.
    EXPECT_NE(chooser().movNote->txtBody->text().toStdString().find("\u25b3"), std::string::npos);
}

TEST_F(SubstanceChooserTest, ATapOnATileOpensItsNoteAndATapOnTheBenchClosesOnlyTheNote) {
    openSubstances(2);
    tap(tile("NaCl").Btn->bounds().center());
    frames(12);
    EXPECT_TRUE(chooser().movNote->isOpen());
    // Called directly in place of a touch on the bench; the tray must still be on its substances
    // page afterwards.
    panel().doblack2();
    frames(10);
    EXPECT_FALSE(chooser().movNote->isOpen());
    EXPECT_EQ(panel().trayPage(), ChooserTray::Substances);
}

TEST_F(SubstanceChooserTest, ASubstanceHeldWhileTheTabsChangeStillPours) {
    iBase& o = beaker({400, 500});
    openSubstances(2);
    holdOver("NaCl", o, 40);
    chooser().rank(4); // a second finger on a tab rebuilds the strip under the first
    stage->touchEnd(0, stage->pointer());
    frames(1);
    EXPECT_EQ(actions(ActionType::ADDSUB), 1);
    // The strip now holds the tiles of tab 4, so the name has to come from what the finger holds
    // and not from a fresh search of the strip.
    EXPECT_EQ(root->myLab->myReport->dlist.back().b, "NaCl");
}

} // namespace

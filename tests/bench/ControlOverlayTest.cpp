/*
 * Drives the overlay that appears beside a selected bench object, through the same stage, panel
 * and bench objects the fixture sets up. A test usually gets a view from placed(), selects it with
 * iSelected or hands it to the overlay with iSet, then runs frames so that the fade and the button
 * layout can advance before anything is checked. Buttons are looked up by child name and tapped at
 * stage coordinates, and the results are read from the overlay's page, the bench's selection or
 * the database. The last tests leave the overlay for the chooser strips, where a lid or a tube is
 * dragged onto the bench and scripts find buttons by name.
 */
#include "tests/fixtures/ChooserFixture.h"

#include "app/InputScript.h"
#include "bench/ActionType.h"
#include "bench/iControl.h"
#include "db/cDb.h"
#include "panel/SubstanceChooser.h"
#include "platform/gui/SvgArt.h"
#include "platform/gui/TextField.h"
#include "sim/cDevice.h"
#include "sim/cDomain.h"
#include "sim/cGroup.h"

namespace {

// A bench view of any genre and type, for the overlay's pages.
class PlainView : public iBase {
  public:
    PlainView(iLab& lab, const std::string& genre, const std::string& type)
        : iBase("v" + type, lab, nullptr) {
        iGenr = genre;
        iType = type;
    }
};

class ControlOverlayTest : public ChooserFixture {
  protected:
    iControl& overlay() { return *root->myLab->iCtrl; }
    // Returns a view that no pointer holds any more: the drag is stopped, the chooser is closed
    // and 30 frames have run. The position is the same for each call, (400, 520), so a test that
    // wants two vessels apart has to move one of them itself.
    iBase& placed(const std::string& type) {
        openApparatus();
        iBase* v = panel().equip->pCreate(type, "cDevice", nullptr);
        v->x = 400;
        v->y = 520;
        v->iFirst = false;
        stage->stopDrag();
        panel().doblack1();
        frames(30);
        return *v;
    }
};

TEST_F(ControlOverlayTest, EachKindOfObjectHasItsPage) {
    iLab& lab = *root->myLab;
    struct Case {
        const char* genre;
        const char* type;
        const char* page;
    };
    // The genre alone does not settle the page. Within Container, Beaker1 and TT share "TT" while
    // Funnel, Watch and Bowl share "Funnel"; within Structure, SteelStand and Tripod have a page
    // each.
    for (const Case c :
         {Case{"Container", "Beaker1", "TT"}, Case{"Container", "TT", "TT"},
          Case{"Container", "Funnel", "Funnel"}, Case{"Container", "Watch", "Funnel"},
          Case{"Container", "Bowl", "Funnel"}, Case{"Heater", "Heater", "Heater"},
          Case{"Structure", "SteelStand", "SteelStand"}, Case{"Structure", "Tripod", "Tripod"},
          Case{"Structure", "SteelRing", ""}}) {
        PlainView v(lab, c.genre, c.type);
        EXPECT_EQ(iControl::pageOf(v), c.page) << c.type;
    }
}

TEST_F(ControlOverlayTest, ItFadesInBesideTheSelectionAndOutWithoutOne) {
    iBase& v = placed("Beaker1");
    root->myLab->iSelected(&v);
    // One frame is enough to make the overlay visible but not opaque, which shows that it fades
    // in. The ten frames that follow bring alpha to 1, and the same total of eleven has to be
    // enough to hide it after cancelAll.
    frames(1);
    EXPECT_TRUE(overlay().visible);
    EXPECT_LT(overlay().alpha, 1);
    frames(10);
    EXPECT_DOUBLE_EQ(overlay().alpha, 1);
    EXPECT_DOUBLE_EQ(overlay().x, v.x);
    EXPECT_TRUE(overlay().child("btnStore")->visible);
    EXPECT_FALSE(overlay().child("btnLit")->visible);
    root->myLab->cancelAll();
    frames(11);
    EXPECT_FALSE(overlay().visible);
}

// The popup's buttons leave a vessel's own controls free and stay on the stage: Empty lay over
// the pour handle of a vessel raised to pour and emptied it, Tube over the lid's remove button
// and fitted a tube, and Delete was cut in half at the front edge.
TEST_F(ControlOverlayTest, TheButtonsLeaveTheVesselsOwnControlsFreeAndStayOnTheStage) {
    // Gathered afresh on each call, because the set of visible buttons depends on the vessel the
    // overlay is showing.
    auto shownButtons = [this] {
        std::vector<const DisplayObject*> shown;
        for (const char* name : {"btnLit", "btnClear", "btnTube", "btnStore", "btnClose"})
            if (overlay().child(name)->visible) shown.push_back(overlay().child(name));
        return shown;
    };
    auto& lidded = static_cast<iDevice&>(placed("Beaker1"));
    lidded.iLidUp();
    auto& pourer = static_cast<iDevice&>(placed("Beaker1"));
    pourer.x = 700;
    pourer.iMoveTo(lidded);
    frames(40);
    // The pour handle must be on show before the overlap check, or the check could pass against a
    // control nobody can see.
    ASSERT_TRUE(pourer.iPour->isShown());
    const struct {
        iDevice* vessel;
        const DisplayObject* control;
    } cases[] = {{&lidded, lidded.iLid->child("btnDelete")}, {&pourer, pourer.btnPour.get()}};
    for (const auto& c : cases) {
        overlay().iSet(c.vessel);
        frames(20);
        for (const DisplayObject* button : shownButtons())
            EXPECT_FALSE(button->hitTestObject(*c.control)) << button->name;
    }
    // With none of its own controls showing, the column stands as near as ever, off the
    // vessel beside.
    auto& plain = placed("Beaker1");
    // This beaker is placed at the same point as the lidded one, so a different button x comes
    // from the lid's controls and not from where the vessel stands.
    overlay().iSet(&plain);
    frames(20);
    const double plainX = overlay().child("btnClear")->x;
    overlay().iSet(&lidded);
    frames(20);
    EXPECT_LT(plainX, overlay().child("btnClear")->x);

    auto& atTheFront = placed("Beaker1");
    atTheFront.y = 750;
    overlay().iSet(&atTheFront);
    frames(20);
    for (const DisplayObject* button : shownButtons())
        EXPECT_LE(button->bounds().bottom(), Stage::kHeight) << button->name;
}

// Escape goes back from the Store dialog to the selection's buttons, then takes them away; it
// left both open.
TEST_F(ControlOverlayTest, EscapeClosesTheStoreDialogThenTheSelectionsButtons) {
    iLab& lab = *root->myLab;
    iBase& beaker = placed("Beaker1");
    lab.iSelected(&beaker);
    frames(10);
    tap(*overlay().child("btnStore"));
    frames(10);
    ASSERT_EQ(overlay().page(), "Save");
    // closeTopmost is called directly instead of sending a key. It returns true when it closed
    // something, so the final false shows that the two calls before it were enough. The first call
    // must keep the beaker selected; only the second clears the selection.
    EXPECT_TRUE(panel().closeTopmost());
    EXPECT_EQ(overlay().page(), "TT");
    EXPECT_EQ(lab.iSelected(), &beaker);
    EXPECT_TRUE(panel().closeTopmost());
    EXPECT_EQ(lab.iSelected(), nullptr);
    EXPECT_FALSE(panel().closeTopmost()) << "nothing is left open";
}

TEST_F(ControlOverlayTest, DeleteRemovesTheObject) {
    iBase& v = placed("Beaker2");
    root->myLab->iSelected(&v);
    frames(10);
    // The name is copied first because the tap may destroy the view, after which v must not be
    // read. The lookup by name then needs no live object.
    const std::string name = v.iName;
    tap(overlay().child("btnClose")->localToStage(QPointF()));
    frames(1);
    EXPECT_EQ(root->myLab->view(name), nullptr);
}

TEST_F(ControlOverlayTest, CancelInTheStoreDialogGoesBackToTheContainersPage) {
    iBase& v = placed("Beaker1");
    root->myLab->iSelected(&v);
    frames(10);
    tap(overlay().child("btnStore")->localToStage(QPointF()));
    EXPECT_EQ(overlay().page(), "Save");
    tap(overlay().find("btnCancel")->localToStage(QPointF()));
    EXPECT_EQ(overlay().page(), "TT");
    // Cancelling must leave no stored record behind.
    EXPECT_TRUE(root->myDb->MDb.empty());
}

TEST_F(ControlOverlayTest, TheStoreDialogOpensWithTheCaretBeforeTheOfferedName) {
    iBase& v = placed("Beaker1");
    auto& contents = *static_cast<cDevice&>(*v.cDv).cMt;
    // The offered name is built from the contents: with water and salt in the beaker it is "NaCl "
    // with a trailing space, and the water is left out.
    contents.cAddSub(root->myDomain->cCreatMatter("H2O", 50, 25), 1);
    contents.cAddSub(root->myDomain->cCreatMatter("NaCl", 5, 25), 1);
    frames(5);
    root->myLab->iSelected(&v);
    frames(10);
    tap(overlay().child("btnStore")->localToStage(QPointF()));
    ASSERT_EQ(overlay().txtName->text(), "NaCl ");
    EXPECT_EQ(overlay().txtName->caret(), 0);
    // Typing at caret 0 puts "Brine " in front and leaves the caret after its space, so Backspace
    // removes that space. End and Backspace then drop the trailing space, and Home and Delete drop
    // the "B", which leaves "rineNaCl".
    stage->typeText("Brine ");
    EXPECT_EQ(overlay().txtName->text(), "Brine NaCl ");
    stage->key("Backspace");
    EXPECT_EQ(overlay().txtName->text(), "BrineNaCl ");
    stage->key("End");
    stage->key("Backspace");
    stage->key("Home");
    stage->key("Delete");
    EXPECT_EQ(overlay().txtName->text(), "rineNaCl");
}

TEST_F(ControlOverlayTest, TheRingReadoutFallsOffWithHeightAboveTheFlame) {
    EXPECT_EQ(iControl::ringReadout(500, -163), "500\u2103");
    // A more negative offset is higher above the flame: going from -163 to -336 takes the reading
    // from 500 to 184.
    EXPECT_EQ(iControl::ringReadout(500, -336), "184\u2103");
}

TEST_F(ControlOverlayTest, ALidPulledDownFollowsTheFingerAndClosesTheChooser) {
    openApparatus();
    // The strip has to be shifted before buttonAt is asked, since the button's stage position
    // moves with it.
    panel().equip->strip->x = ApparatusChooser::kStart - ApparatusChooser::kTravel;
    const QPointF at = buttonAt("btnLid");
    press(at,
          {at + QPointF(0, 12), at + QPointF(0, 30), at + QPointF(0, 45), QPointF(at.x(), 400)});
    // The finger is still down here, so these checks see the drag under way, with the lid at the
    // last point of the path. Only touchEnd below hides it and clears iIsLid.
    EXPECT_TRUE(panel().equip->iLid->visible);
    EXPECT_TRUE(root->myLab->iIsLid);
    EXPECT_DOUBLE_EQ(panel().equip->iLid->y, 400);
    EXPECT_EQ(panel().pRefresh->alpha, 1) << "the chooser closes";
    stage->touchEnd(0, QPointF(at.x(), 400));
    EXPECT_FALSE(panel().equip->iLid->visible);
    EXPECT_FALSE(root->myLab->iIsLid);
}

TEST_F(ControlOverlayTest, AGlassTubeLetGoOverAContainerIsMadeForItsFirstEnd) {
    iBase& target = placed("Beaker1");
    openApparatus();
    panel().equip->strip->x = ApparatusChooser::kStart - ApparatusChooser::kTravel;
    const QPointF at = buttonAt("btnTube");
    press(at, {at + QPointF(0, 12), at + QPointF(0, 40), QPointF(target.x, target.y - 40)});
    EXPECT_TRUE(root->myLab->iIsTube);
    // The tube is created while the finger is still down, and the release over the beaker then
    // attaches its first end. That leaves iDoLink at 1 with iTheLink already set.
    panel().cCreateTube();
    stage->touchEnd(0, QPointF(target.x, target.y - 40));
    EXPECT_FALSE(root->myLab->iIsTube);
    EXPECT_EQ(root->myLab->iDoLink, 1);
    ASSERT_NE(root->myLab->iTheLink, nullptr);
    EXPECT_EQ(root->myLab->iTheLink->iType, "Tube");
}

TEST_F(ControlOverlayTest, ScriptsReachStripButtonsAndTilesByName) {
    openApparatus();
    EXPECT_TRUE(InputScript::resolve(*stage, "btnBeaker"));
    // The apparatus chooser is closed and given 30 frames before the substance chooser opens, so
    // names are resolved against one chooser at a time.
    panel().doblack1();
    frames(30);
    panel().add_Sub();
    frames(30);
    panel().subs->rank(2);
    const auto salt = InputScript::resolve(*stage, "NaCl");
    ASSERT_TRUE(salt);
    panel().subs->strip->x = SubstanceChooser::kStart;
    EXPECT_FALSE(InputScript::resolve(*stage, "btnBeaker")) << "page 2 is not shown";
}

} // namespace

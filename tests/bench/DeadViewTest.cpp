// Views taken off the bench are dropped once nothing can reach them.
#include "tests/fixtures/ChooserFixture.h"
#include "tests/fixtures/ContainerFixture.h"

#include "bench/iControl.h"
#include "bench/iDropper.h"
#include "bench/iHeater.h"
#include "bench/iStructure.h"
#include "bench/iTube.h"
#include "panel/iAms.h"
#include "panel/iDragger.h"

#include <cctype>
#include <functional>
#include <ostream>

namespace {

// Whether the bench or one of its views still keeps the address a view had.
bool anythingPointsTo(const iLab& lab, const void* gone) {
    // Only the address is compared and nothing is read through it, so this may be called after the
    // view has been destroyed.
    auto is = [gone](const void* p) { return p == gone; };
    if (is(lab.iSelected()) || is(lab.iDoLink1) || is(lab.iDoLink2) || is(lab.iTheLink) ||
        is(lab.iCtrl->iDv))
        return true;
    // Links are checked on each remaining view, and the casts add the pointers that only devices,
    // tubes or heaters hold. A new field that points to a view has to be added here, or the tests
    // will not notice when it is left dangling.
    for (const auto& v : lab.views()) {
        if (is(v->iLink)) return true;
        for (const auto& slot : v->iLinkBox)
            if (is(slot.view)) return true;
        if (const auto* d = dynamic_cast<const iDevice*>(v.get());
            d && (is(d->iPotObj) || is(d->leakToObj) || is(d->leakMeObj)))
            return true;
        if (const auto* t = dynamic_cast<const iTube*>(v.get()); t && (is(t->iDv1) || is(t->iDv2)))
            return true;
        if (const auto* h = dynamic_cast<const iHeater*>(v.get()); h && is(h->leakToObj))
            return true;
    }
    return false;
}

// A bench whose helpers the table of cases below may call.
class DeadViewBench : public ContainerFixture {
  public:
    using ContainerFixture::frames;
    using ContainerFixture::lab;
    using ContainerFixture::standing;

    iStructure& stand(QPointF at) {
        auto* s = static_cast<iStructure*>(lab->iCreate(
            "idS", "iStructure", world.cCreate("dS", "cStructure", nullptr, "SteelStand")));
        s->x = at.x();
        s->y = at.y();
        s->iSetDown();
        return *s;
    }
    iHeater& lamp(QPointF at) {
        auto* h =
            static_cast<iHeater*>(lab->iCreate("idL", "iHeater1", world.cCreate("dL", "cHeater")));
        h->x = at.x();
        h->y = at.y();
        h->iSetDown();
        return *h;
    }
    // A beaker pouring into another.
    iDevice& pourer() {
        // Both sides of the relation are set by hand, so deleting either beaker leaves a pointer
        // to clear in the other. The pouring one is returned, and the case that deletes the target
        // reaches it through leakToObj.
        iDevice& target = standing("Beaker1", {300, 560});
        iDevice& pourer = standing("Beaker1", {380, 565});
        pourer.leakToObj = &target;
        target.leakMeObj = &pourer;
        return pourer;
    }
    iTube& tube(iDevice& first, iDevice& second) {
        auto* t = static_cast<iTube*>(lab->iCreate("idT", "iTube", world.cCreate("dT", "cTube")));
        // iInitLink and iCreateLink take no arguments and work from these bench fields, so the
        // link and its first end are set before the one call and the second end before the other.
        lab->iTheLink = t;
        lab->iDoLink1 = &first;
        lab->iInitLink();
        lab->iDoLink2 = &second;
        lab->iCreateLink();
        return *t;
    }
};

// setUp is a function because the table is built before any bench exists; it runs inside the test
// body, on that test's own fixture.
struct DeadCase {
    const char* what;
    size_t leaving; // views that leave the bench with it
    // Sets up the bench; the view to delete.
    std::function<iBase&(DeadViewBench&)> setUp;
};

// googletest finds this by its name and argument type, and prints the description instead of the
// raw bytes of the struct.
void PrintTo(const DeadCase& c, std::ostream* out) {
    *out << c.what;
}

const DeadCase kDeadCases[] = {
    {"poured into", 1, [](DeadViewBench& t) -> iBase& { return *t.pourer().leakToObj; }},
    {"pouring", 1, [](DeadViewBench& t) -> iBase& { return t.pourer(); }},
    {"hovered over", 1,
     [](DeadViewBench& t) -> iBase& {
         iDevice& target = t.standing("Beaker1", {300, 560});
         t.standing("Beaker1", {500, 560}).iPotObj = &target;
         return target;
     }},
    {"linked by a tube", 2,
     [](DeadViewBench& t) -> iBase& {
         // Two boilers and a tube are made and two views must leave, so deleting one boiler takes
         // a second view with it.
         iDevice& a = t.standing("Boiler", {300, 600});
         t.tube(a, t.standing("Boiler", {650, 600}));
         return a;
     }},
    {"on a ring over a lamp", 1,
     [](DeadViewBench& t) -> iBase& {
         iStructure& s = t.stand({400, 600});
         iDevice& beaker = t.standing("Beaker1", {400, 400});
         // The lamp and the beaker are both linked to the stand. Only the beaker may leave, so the
         // stand and the lamp remain to be searched for its address.
         t.lab->iLink(s, t.lamp({400, 600}), 1);
         t.lab->iLink(s, beaker, 2);
         return beaker;
     }},
    {"selected, the overlay showing it", 1,
     [](DeadViewBench& t) -> iBase& {
         iDevice& beaker = t.standing("Beaker1", {300, 560});
         // Selecting gives the bench and its overlay a chance to hold the beaker, and
         // anythingPointsTo looks at both.
         t.lab->iSelected(&beaker);
         return beaker;
     }},
};

class DeadViewTest : public DeadViewBench, public ::testing::WithParamInterface<DeadCase> {};

TEST_P(DeadViewTest, ADeletedViewLeavesTheBenchAndNoPointerToIt) {
    iBase& gone = GetParam().setUp(*this);
    // The name and the count are taken before iDelete, because the view may be gone after the next
    // frames. From then on only its address is used.
    const std::string name = gone.iName;
    const size_t before = lab->views().size();
    gone.iDelete(false);
    frames(2);
    EXPECT_EQ(lab->view(name), nullptr);
    EXPECT_EQ(lab->views().size(), before - GetParam().leaving);
    EXPECT_FALSE(anythingPointsTo(*lab, &gone));
    // A view that stays must still be alive, so deleting one may not leave a dead neighbour on the
    // bench.
    for (const auto& v : lab->views()) EXPECT_TRUE(v->iLife) << v->iName;
}

INSTANTIATE_TEST_SUITE_P(Relations, DeadViewTest, ::testing::ValuesIn(kDeadCases),
                         [](const auto& info) {
                             std::string n = info.param.what;
                             // googletest accepts only letters, digits and underscores in these
                             // names, so "on a ring over a lamp" becomes "onaringoveralamp". Two
                             // descriptions that differ only in spaces or punctuation would clash.
                             std::erase_if(n, [](char c) { return !std::isalnum(c); });
                             return n;
                         });

TEST_F(DeadViewBench, ExplodedRemainsStayUntilTheyAreCleanedUp) {
    iDevice& remains = standing("Beaker1", {300, 560});
    // A view with iLife false but iIsExp true must outlast the frames that drop other dead views.
    // It goes only after iClear(1) and one more frame.
    remains.iLife = false;
    remains.iIsExp = true;
    frames(3);
    EXPECT_EQ(lab->view(remains.iName), &remains) << "still drawn on the desk";
    lab->iClear(1);
    frames(1);
    EXPECT_TRUE(lab->views().empty());
}

// The panel's dropper, substance dragger and amount read-out over a beaker that is deleted.
class PanelOverDeadViewTest : public ChooserFixture {};

TEST_F(PanelOverDeadViewTest, ThePanelLetsGoOfADeletedBeaker) {
    openApparatus();
    iBase& beaker = *panel().equip->pCreate("Beaker1", "cDevice", nullptr);
    beaker.iFirst = false;
    stage->stopDrag();
    panel().doblack1();
    frames(30);
    // Three separate holders are pointed at the same beaker: the dropper, the dragger and the
    // read-out. Each has to let go by itself, so each gets its own check after the deletion.
    panel().iDr->iStart(beaker);
    panel().iTapper->iHasObj = &beaker;
    panel().showVolumeReadout(beaker);
    const std::string name = beaker.iName;
    beaker.iDelete(false);
    frames(2);
    EXPECT_EQ(root->myLab->view(name), nullptr);
    EXPECT_EQ(panel().iDr->leakToObj, nullptr);
    EXPECT_EQ(panel().iTapper->iHasObj, nullptr);
    EXPECT_EQ(panel().Ams->iN, 0) << "the read-out closed";
}

} // namespace

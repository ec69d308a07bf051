/*
 * Holds up to two things on a steel stand, one on the foot and one on the ring, and connects them
 * with each other. iLinkBox[0] is the foot and iLinkBox[1] the ring. iLinkTo fills a slot and sets
 * up heating or draining between the two, iDisLink undoes this, and iDragLink places what is held
 * from the stand's position, its scale and the ring's height. The ring calls iDragLink too while
 * it is dragged, so held things move with it.
 */
#include "bench/iStructure.h"

#include "bench/HitArea.h"
#include "bench/iHeater.h"
#include "bench/iLab.h"
#include "bench/iSteelRing.h"
#include "platform/gui/Clip.h"
#include "platform/gui/SvgArt.h"

namespace {

// Centred at (-25, -196), the art spans -130 to 80 across and -392 to 0 down, so the body's y 0 is
// the underside of the foot.
constexpr QSizeF kBodySize(210, 392);
const QPointF kBodyCentre(-25, -196); // the art's centre in the body's units
const QPointF kFootOffset(5, 10);
const QPointF kRingOffset(iStructure::kHold, 0);
const QPointF kTestTubeOffset(79, 73);

std::shared_ptr<DisplayObject> standArt(const char* name) {
    auto art = std::make_shared<ArtObject>("art", "stand", "standBody", kBodySize);
    art->x = kBodyCentre.x();
    art->y = kBodyCentre.y();
    art->touchEnabled = false;
    auto part = std::make_shared<DisplayObject>(name);
    part->addChild(art);
    return part;
}

bool isFunnelOrTube(const iBase& v) {
    return v.iType == "Funnel" || v.iType == "TT";
}

} // namespace

iStructure::iStructure(std::shared_ptr<Box> model, iLab& lab, const std::string& name)
    : iHolder(std::move(model), lab, name, "iStructure") {
    auto body = standArt("Device_1");
    iHit = makeHitArea("iHit", QRectF(iSteelRing::kX - 12, -392, 24, 380), true);
    auto foot = makeHitArea("iHitFoot", QRectF(-130, -14, 210, 14), true);
    iHitObj2 = makeHitArea("iHitObj2", QRectF(-70, -40, 150, 46), false);
    // The area starts empty and gets its box in iDragLink, since it moves with the ring.
    iSrArea = makeHitArea("iSr", QRectF(), false);
    body->addChild(iHitObj2);
    body->addChild(iHit);
    body->addChild(foot);
    iSr = std::make_shared<iSteelRing>(*this, lab);
    body->addChild(iSr->iBody);
    body->addChild(iSr->iAwg);
    body->addChild(iSrArea);
    body->addChild(iSr->iHitObj);
    buildBody(body, standArt("Blurs"));
    pressable(*iHit);
    pressable(*foot);
    // place converts through Device_1, so the body has to be built first.
    iSr->place();
}

void iStructure::registerKind() {
    // The string has to match the one the constructor passes on and the one in the lab text's
    // table of written kinds.
    iLab::registerKind("iStructure",
                       [](const std::string& name, iLab& lab, std::shared_ptr<Box> m) {
                           return std::make_shared<iStructure>(std::move(m), lab, name);
                       });
}

// Slot kind 1 is the foot and 2 the ring, one more than the index in iLinkBox. A heater or tripod
// offered to the ring is not linked.
void iStructure::iLinkTo(iBase& held, int slotKind) {
    if (slotKind == 1) {
        iLinkBox[0] = {&held, kFootOffset, nullptr};
        held.iLink = this;
        iLabs->playSound("inmIr", iValue, iValueX);
        wireHeat();
        // Foot and ring can be filled in either order, so both branches look at the other slot:
        // here a funnel already on the ring starts draining into the newly placed vessel.
        iBase* above = iLinkBox[1].view;
        if (above && above->iType == "Funnel" && held.isContainer()) above->iDrainTo(&held);
    } else if (slotKind == 2 && !held.isHeater() && !held.isTripod()) {
        const bool testTube = held.iType == "TT";
        iLinkBox[1] = {&held, testTube ? kTestTubeOffset : kRingOffset, iSr.get()};
        held.iLink = this;
        iLabs->playSound("inmIr", iValue, iValueX);
        if (isFunnelOrTube(held)) held.iShowClamp(true);
        iSr->iBody->gotoAndStop(testTube ? 2 : 1);
        if (testTube) held.iRot(true);
        iBase* below = iLinkBox[0].view;
        // With a heater on the foot there is no vessel below to drain into, so heating and
        // draining exclude each other.
        if (heaterIn(0)) wireHeat();
        else if (held.iType == "Funnel" && below && below->isContainer())
            held.iDrainTo(below);
    }
    iDragLink();
}

void iStructure::iDisLink(iBase& held) {
    if (auto* heater = dynamic_cast<iHeater*>(&held)) heater->leakToObj = nullptr;
    if (isFunnelOrTube(held)) {
        held.iShowClamp(false);
        if (held.iType == "TT") held.iRot(false);
        held.iDrainTo(nullptr);
    }
    // A funnel on the ring drains into the vessel on the foot, so the flow ends whichever of the
    // two leaves.
    if (iBase* above = iLinkBox[1].view; above && above->iType == "Funnel")
        above->iDrainTo(nullptr);
    // The heater stays on the foot when the vessel above it is taken, and must not keep pointing
    // at it.
    if (held.isContainer())
        if (iHeater* heater = heaterIn(0)) heater->leakToObj = nullptr;
    // Slots are emptied last because the steps above still look up the neighbours through them.
    for (auto& slot : iLinkBox)
        if (slot.view == &held) slot = {};
    if (!iLinkBox[1].view) iSr->iBody->gotoAndStop(1);
}

void iStructure::iDragLink() {
    // Comes first so that the ring's drawing and position agree with its height before the held
    // things are placed.
    iSr->place();
    iSrArea->setBox(QRectF(iSteelRing::kX + kHold - 50, iSr->height - 30, 100, 44));
    const double s = bodyScale();
    for (size_t i = 0; i < iLinkBox.size(); ++i) {
        HeldSlot& slot = iLinkBox[i];
        if (!slot.view) continue;
        const QPointF against = i == 0 ? QPointF() : QPointF(iSteelRing::kX, iSr->height);
        const QPointF funnel = slot.view->iType == "Funnel" ? QPointF(8, 32) : QPointF();
        // Offsets are summed in body units and scaled once below. A test tube with the ring at
        // -200 is at (-90, -200) + (79, 73) = (-11, -127) before Zaxx and Zaxy; at scale 0.5 that
        // is 5.5 left of and 63.5 above the stand's origin.
        const QPointF at = against + slot.offset + funnel + QPointF(Zaxx, Zaxy);
        slot.view->x = x + at.x() * s;
        slot.view->y = y + at.y() * s;
        slot.view->ref(y);
    }
}

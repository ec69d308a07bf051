/*
 * Joins a tripod to a heater below it and a vessel on top, and keeps the vessel in place as the
 * tripod moves. Setting the tripod down asks the lab for a heater in reach and links to it;
 * dragging the tripod lets the heater go but carries the vessel along. Both links live in
 * iLinkBox, heater in slot 0 and vessel in slot 1, and have to be undone through iDisLink so that
 * the heater, the gauze and the drawn frame follow.
 */
#include "bench/iTripod.h"

#include "bench/HitArea.h"
#include "bench/iHeater.h"
#include "bench/iLab.h"
#include "platform/gui/Clip.h"
#include "platform/gui/SvgArt.h"

namespace {

constexpr QSizeF kBodySize(124, 116);
const QPointF kHeaterOffset(0, 1);
const QPointF kSmallOffset(-5, -118);
const QPointF kLargeOffset(2, -110);

std::shared_ptr<Clip> tripodArt(const char* name) {
    auto clip = std::make_shared<Clip>(name, 3);
    clip->touchEnabled = false;
    clip->setPainter(
        [](QPainter& p, int frame) {
            p.save();
            p.translate(0, -kBodySize.height() / 2);
            SvgArt::draw(p, "stand", QString("tripod%1").arg(frame), kBodySize);
            p.restore();
        },
        QRectF(-kBodySize.width() / 2, -kBodySize.height(), kBodySize.width(), kBodySize.height()));
    return clip;
}

} // namespace

iTripod::iTripod(std::shared_ptr<Box> model, iLab& lab, const std::string& name)
    : iHolder(std::move(model), lab, name, "iTripod") {
    body = tripodArt("Device_1");
    movGn = std::make_shared<ArtObject>("movGn", "stand", "gauze", QSizeF(96, 10));
    movGn->y = -111;
    movGn->touchEnabled = false;
    movGn->visible = false;
    body->addChild(movGn);
    iHitObj = makeHitArea("iHitObj", QRectF(-58, -112, 116, 114), true);
    iHitObj2 = makeHitArea("iHitObj2", QRectF(-58, -18, 116, 22), false);
    iSr = makeHitArea("iSr", QRectF(-58, -132, 116, 36), false);
    body->addChild(iHitObj2);
    body->addChild(iSr);
    body->addChild(iHitObj);
    // The highlight is a Clip of the same art, which the casts of Blurs to Clip rely on when its
    // frame is set along with the body's.
    buildBody(body, tripodArt("Blurs"));
    pressable(*iHitObj);
}

void iTripod::registerKind() {
    iLab::registerKind("iTripod", [](const std::string& name, iLab& lab, std::shared_ptr<Box> m) {
        return std::make_shared<iTripod>(std::move(m), lab, name);
    });
}

bool iTripod::isSmallVessel(const std::string& type) {
    return type == "Beaker2" || type == "Awl2" || type == "Boiler2" || type == "TT" ||
           type == "Watch" || type == "Bowl";
}

void iTripod::showGauze(bool on) {
    isGn = on;
    movGn->visible = on;
}

void iTripod::iLinkTo(iBase& held, int slotKind) {
    // Both kinds mean a heater and fill slot 0; they differ in which piece moves. With 0 the
    // tripod steps to the heater, with 1 the heater goes under the tripod, 25 units behind it: a
    // tripod at y 425 has its heater at 400. Other kinds mean a vessel.
    if (slotKind == 0 || slotKind == 1) {
        auto* heater = dynamic_cast<iHeater*>(&held);
        if (!heater) return;
        iLinkBox[0] = {heater, kHeaterOffset, nullptr};
        heater->iLink = this;
        heater->iLinked = "Tripod";
        iLabs->playSound("inmIr", iValue, iValueX);
        wireHeat();
        body->gotoAndStop(heater->iHeaterType == 1 ? 2 : 3);
        static_cast<Clip&>(*Blurs).gotoAndStop(body->currentFrame());
        if (slotKind == 0) {
            x = heater->x;
            y = heater->y + kOverHeater;
            applyDepth();
        } else {
            heater->x = x;
            heater->y = y - kOverHeater;
        }
    } else if (!held.isHeater() && !held.isTripod()) {
        const bool small = isSmallVessel(held.iType);
        iLinkBox[1] = {&held, small ? kSmallOffset : kLargeOffset, nullptr};
        held.iLink = this;
        showGauze(small);
        iLabs->playSound("inmIr", iValue, iValueX);
        // wireHeat is called from both branches once the slot is filled, so heater and vessel may
        // come in either order.
        wireHeat();
    }
    iLabs->iSortDepth();
    iDragLink();
}

void iTripod::iDisLink(iBase& held) {
    if (auto* heater = dynamic_cast<iHeater*>(&held)) {
        heater->leakToObj = nullptr;
        heater->iLink = nullptr;
        heater->iLinked.clear();
        heater->iIsLink = false;
        body->gotoAndStop(1);
        static_cast<Clip&>(*Blurs).gotoAndStop(1);
    }
    // When the vessel leaves, the heater stays linked in slot 0 but must lose its leakToObj. This
    // has to come before the loop, which may empty that slot.
    if (iHeater* heater = heaterIn(0)) heater->leakToObj = nullptr;
    for (size_t i = 0; i < iLinkBox.size(); ++i) {
        if (iLinkBox[i].view != &held) continue;
        iLinkBox[i] = {};
        held.iLink = nullptr;
        if (i == 1) showGauze(false);
    }
}

void iTripod::iDragLink() {
    const HeldSlot& slot = iLinkBox[1];
    if (!slot.view) return;
    const double s = bodyScale();
    // At scale 1 with Zaxx and Zaxy 0, a tripod at (300, 500) puts a large vessel at (305, 390)
    // and a small one at (298, 382). The vessel's ref gets the tripod's y, not its own higher one.
    slot.view->x = x + (slot.offset.x() + 3 + Zaxx) * s;
    slot.view->y = y + (slot.offset.y() + Zaxy) * s;
    slot.view->ref(y);
}

void iTripod::onDragMove() {
    // iDisLink empties slot 0, so only the first move of a drag does anything here.
    if (iBase* heater = iLinkBox[0].view) iDisLink(*heater);
}

void iTripod::iTestHit() {
    const iLab::TripodHit hit = iLabs->iHitTripod(*this);
    if (hit.isHit && hit.byObj) iLabs->iLink(*this, *hit.byObj, 0);
}

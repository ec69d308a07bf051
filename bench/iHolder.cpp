/*
 * Runs a stand or tripod from its first drag to its deletion. A press on an area given to
 * pressable starts the drag; each move refreshes the depth look and calls iDragLink, and the
 * release selects the holder, sets it down or deletes it. buildBody must run before any depth or
 * tilt step, because these use Device_1 and Blurs unchecked.
 */
#include "bench/iHolder.h"

#include "bench/ActionType.h"
#include "bench/iHeater.h"
#include "bench/iLab.h"
#include "bench/iPanLink.h"
#include "bench/iReport.h"
#include "platform/gui/Stage.h"
#include "sim/Box.h"
#include "sim/cDomain.h"

iHolder::iHolder(std::shared_ptr<Box> model, iLab& lab, const std::string& name,
                 const std::string& kind)
    : iBase(name, lab, std::move(model)),
      drag_(
          *this, [this] { iTouchMove(); }, [this] { iStopDrag(); }) {
    iGenr = "Structure";
    touchEnabled = false;
    // Paired with the -1 in iDelete, which keeps the bench's apparatus count right.
    iLabs->iDvNumSet(1);
    const char* own = iType == "Tripod" ? "Tripod" : "Steel stand";
    iUID = iLabs->iPans ? iLabs->iPans->GetUID(iType, kind) : own;
}

void iHolder::buildBody(std::shared_ptr<DisplayObject> body,
                        std::shared_ptr<DisplayObject> blurred) {
    Blurs = std::move(blurred);
    Blurs->touchEnabled = false;
    Blurs->blur = 3;
    Blurs->alpha = 0;
    Device_1 = std::move(body);
    addChild(Blurs);
    addChild(Device_1);
    for (auto* overlay : {&movLeak, &movLeak2}) {
        *overlay = std::make_shared<DisplayObject>(overlay == &movLeak ? "movLeak" : "movLeak2");
        (*overlay)->visible = false;
        (*overlay)->touchEnabled = false;
        addChild(*overlay);
    }
    applyDepth();
}

void iHolder::pressable(DisplayObject& area) {
    area.on(TouchKind::Press, [this](const TouchEvent& e) { iDrag(e.id); });
}

iHeater* iHolder::heaterIn(size_t slot) const {
    return dynamic_cast<iHeater*>(iLinkBox[slot].view);
}

// Leaves leakToObj as it was unless slot 0 holds a heater and slot 1 a container; heaterIn gives
// null for an empty slot or another kind of view.
void iHolder::wireHeat() {
    iHeater* heater = heaterIn(0);
    iBase* vessel = iLinkBox[1].view;
    if (heater && vessel && vessel->isContainer()) heater->leakToObj = vessel;
}

void iHolder::applyDepth() {
    const DepthLook look = iLab::changeScale(x, y, false);
    for (DisplayObject* part : {Device_1.get(), Blurs.get()}) {
        part->scaleX = part->scaleY = look.scale;
        part->tint = {look.darken, look.darken, look.darken};
    }
    Blurs->alpha = look.blurOpacity;
    // The body fades half as fast as the blurred copy appears: a blur opacity of 0.6 leaves the
    // body at 0.7.
    Device_1->alpha = 1 - look.blurOpacity * 0.5;
    iValue = look.volume;
    iValueX = look.pan;
}

void iHolder::iProg() {
    if (!iLife) return;
    movLeak->visible = movLeak2->visible = false;
    const QPointF zax = iLabs->iProgZax(y);
    Zaxx = zax.x();
    Zaxy = zax.y();
    // Only the two body parts take the tilt. The holder's x and y stay as dragged, so the offset
    // cannot add up from frame to frame.
    Device_1->x = Blurs->x = Zaxx;
    Device_1->y = Blurs->y = Zaxy;
    iDragLink();
}

void iHolder::iDrag(int /*touchId*/) {
    Stage* stage = iLabs->stage();
    if (!stage || !iLife) return;
    if (iLabs->iSelected() == this) iLabs->cancelAll();
    drag_.start(*stage);
}

void iHolder::iTouchMove() {
    if (!iFirst && iLabs->iPans) {
        if (iLabs->iPans->trayPage() == 2) iLabs->iPans->doblack1();
        else if (iLabs->iPans->trayPage() == 3)
            iLabs->iPans->doblack2();
    }
    applyDepth();
    onDragMove();
    iDragLink();
    iMove = true;
}

void iHolder::iStopDrag() {
    if (iFirst) {
        if (iLabs->iPans) iLabs->iPans->iReset();
        // A new holder let go at y 299 is deleted, at 300 it stays.
        if (y < 300) {
            iDelete(false);
            return;
        }
        if (isTripod()) iLabs->playSound("inmDropHeater", iValue, iValueX);
    } else if (!iMove) {
        // Only a press without movement on a holder already set down selects it.
        iLabs->iSelected(this);
    }
    iMove = false;
    iLabs->iSortDepth();
    iFirst = false;
    iDragLink();
    onSetDown();
    if (x < 0 || x > 1024 || y < 0 || y > 768) iDelete(false);
}

void iHolder::iSetDown() {
    iFirst = false;
    applyDepth();
    iProg();
}

void iHolder::iDelete(bool) {
    // iRemove below clears iLife, so a call that comes back here during the deletion ends at once.
    if (!iLife) return;
    drag_.stop();
    iLabs->cDm->cRemove2(cDv ? cDv->cName : std::string{});
    iLabs->myReport->NewAction(ActionType::DELETE, iUID);
    iLabs->iRemove(*this);
    iLabs->cancelAll();
    for (auto& slot : iLinkBox) {
        iBase* held = slot.view;
        // The slot and the held view's link are cleared before the held view is deleted, so
        // neither side still points at the other by then.
        slot = {};
        if (!held || !held->iLife) continue;
        held->iLink = nullptr;
        held->iIsLink = false;
        held->iDelete(false);
    }
    iLabs->iDvNumSet(-1);
    iLife = false;
}

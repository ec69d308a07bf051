#include "panel/DropperTool.h"

#include "bench/iDropper.h"
#include "bench/iLab.h"
#include "panel/iPan.h"
#include "platform/gui/Clip.h"

namespace {
constexpr int kHoldingFrame = 17; // the action picture's rest with liquid inside
} // namespace

DropperTool::DropperTool(iPan& owner) : HandTool(owner, "btnBu", "mDr") {}

iDropper* DropperTool::dropper() const {
    return pan.iDr.get();
}

const Clip* DropperTool::picture() const {
    return dropper() ? dropper()->iAction.get() : nullptr;
}

void DropperTool::setBenchFlag(bool on) {
    pan.myLab.iDr = on;
}

void DropperTool::d_dr(QPointF at) {
    if (!dropper()) return;
    dropper()->iTouch = touchId();
    dropper()->visible = true;
    hangBelow(at);
}

void DropperTool::moveDr(QPointF at) {
    iDropper* d = dropper();
    if (!d) return;
    iBase* container = pan.myLab.iHitToolPointDr(QPointF(at.x(), at.y() + kReach));
    if (!container) container = stillSucking(at);
    const ContactChange change = noteContact(container, nullptr);
    if (change.left) {
        // The gesture's top lies above the area that keeps the dropper here: the move that
        // leaves still counts for it, whichever listener hears the move first.
        d->iGesture(at.y());
        d->iStop();
    }
    if (!container) {
        hangBelow(at);
    } else if (change.entered) {
        d->x = container->x + kBeside;
        d->y = container->y + kStand;
        d->iStart(*container);
    }
}

iBase* DropperTool::stillSucking(QPointF at) const {
    // A small vessel's body ends below the sucking height, so the dropper keeps to it while
    // the finger rises to suck.
    iBase* over = contact();
    const iDropper* d = dropper();
    if (!over || !d || d->isSucked || !over->isContainer()) return nullptr;
    const DisplayObject* body = over->area("iHitObj");
    if (!body) return nullptr;
    const QRectF box = body->bounds();
    const bool beside = at.x() < box.left() || at.x() > box.right();
    const bool pastTheSuck = at.y() < d->suckHeight() - 1;
    return beside || pastTheSuck || at.y() + kReach > box.bottom() ? nullptr : over;
}

void DropperTool::hangBelow(QPointF at) {
    iDropper& d = *dropper();
    d.x = at.x() + kLeft;
    if (d.isSucked) {
        d.iAction->gotoAndStop(kHoldingFrame);
        d.y = at.y() + kHangFull;
    } else {
        d.iAction->gotoAndStop(1);
        d.iAction->visible = false;
        d.y = at.y() + kHangEmpty;
    }
}

void DropperTool::stopDr() {
    if (!dropper()) return;
    dropper()->iStop();
    dropper()->visible = false;
}

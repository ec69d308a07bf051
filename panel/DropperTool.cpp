#include "panel/DropperTool.h"

#include "bench/iDropper.h"
#include "bench/iLab.h"
#include "platform/gui/Clip.h"

namespace {
constexpr int kHoldingFrame = 17; // the action picture's rest with liquid inside
} // namespace

DropperTool::DropperTool(iLab& bench, iDropper& dropper) : myLab(bench), iDr(dropper) {}

void DropperTool::d_dr(QPointF finger, int touchId) {
    myLab.iDr = true;
    iDr.iTouch = touchId;
    iDr.visible = true;
    hangBelow(finger);
}

void DropperTool::moveDr(QPointF finger) {
    iBase* container = myLab.iHitToolPointDr(QPointF(finger.x(), finger.y() + kReach));
    if (container == contact && container) return;
    if (contact) {
        // The gesture's top lies above the area that keeps the dropper here: the move that
        // leaves still counts for it, whichever listener hears the move first.
        iDr.iGesture(finger.y());
        iDr.iStop();
        contact = nullptr;
        iDring = false;
    }
    if (!container) {
        hangBelow(finger);
        return;
    }
    contact = container;
    iDring = true;
    iDr.x = container->x + kBeside;
    iDr.y = container->y + kStand;
    iDr.iStart(*container);
}

void DropperTool::hangBelow(QPointF finger) {
    iDr.x = finger.x() + kLeft;
    if (iDr.isSucked) {
        iDr.iAction->gotoAndStop(kHoldingFrame);
        iDr.y = finger.y() + kHangFull;
    } else {
        iDr.iAction->gotoAndStop(1);
        iDr.iAction->visible = false;
        iDr.y = finger.y() + kHangEmpty;
    }
}

void DropperTool::stopDr() {
    iDr.iStop();
    contact = nullptr;
    iDring = false;
    iDr.visible = false;
    myLab.iDr = false;
}

#include "panel/GlassRodTool.h"

#include "bench/ActionType.h"
#include "bench/iDevice.h"
#include "bench/iLab.h"
#include "bench/iReport.h"
#include "panel/GlassRod.h"
#include "sim/cDevice.h"

GlassRodTool::GlassRodTool(iLab& bench) : myLab(bench), iGr(std::make_shared<GlassRod>()) {
    iGr->visible = false;
}

void GlassRodTool::d_gr(QPointF finger) {
    myLab.iGr = true;
    stir.reset();
    iGr->turn(0);
    iGr->Rotation->visible = false;
    iGr->visible = true;
    iGr->x = finger.x();
    iGr->y = finger.y();
}

void GlassRodTool::moveGr(QPointF finger) {
    auto* container =
        dynamic_cast<iDevice*>(myLab.iHitToolPoint(QPointF(finger.x(), finger.y() + kReach)));
    if (container != iGringObj) leave();
    if (!container) {
        iGr->x = finger.x();
        iGr->y = finger.y();
        return;
    }
    if (!iGring) {
        iGring = true;
        iGringObj = container;
        myLab.myReport->NewAction(ActionType::STIR, container->iUID);
        iGr->Rotation->visible = true;
    }
    iGr->x = container->x + container->iD->x;
    iGr->y = container->y + kStand;
    setStirring(stir.move(finger.x(), container->x));
    iGr->turn(stir.angle);
}

void GlassRodTool::setStirring(bool on) {
    if (iGringObj) iGringObj->device->cMix(on);
    stirring = on;
}

void GlassRodTool::leave() {
    if (!iGringObj) return;
    setStirring(false);
    iGring = false;
    iGringObj = nullptr;
    iGr->Rotation->visible = false;
    stir.reset();
    iGr->turn(0);
}

void GlassRodTool::stopGr() {
    leave();
    iGr->visible = false;
    myLab.iGr = false;
}

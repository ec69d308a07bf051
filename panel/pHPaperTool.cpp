#include "panel/pHPaperTool.h"

#include "bench/ActionType.h"
#include "bench/iDevice.h"
#include "bench/iLab.h"
#include "bench/iReport.h"
#include "panel/pHPaper.h"
#include "panel/pHScale.h"
#include "sim/cDevice.h"
#include "sim/cGroup.h"

#include <algorithm>

pHPaperTool::pHPaperTool(iLab& bench) : myLab(bench), ipH(std::make_shared<pHPaper>()) {
    ipH->visible = false;
}

void pHPaperTool::d_ph(QPointF finger) {
    myLab.ipH = true;
    ipH->visible = true;
    follow(finger);
    ipH->gotoAndPlay(2);
}

void pHPaperTool::follow(QPointF finger) {
    ipH->x = finger.x();
    ipH->y = finger.y();
}

void pHPaperTool::movepH() {
    auto* container = dynamic_cast<iDevice*>(myLab.iHitTool(QPointF(ipH->x, ipH->y)));
    if (container != contact) leave();
    if (!container) return;
    if (!iPhing) {
        iPhing = true;
        contact = container;
        myLab.myReport->NewAction(ActionType::TESTPH, container->iUID);
    }
    const int frame = ipH->currentFrame();
    if (frame == pHPaper::kReady && !ipH->isPlaying()) {
        if (container->device->cMt->cGetWater()) ipH->gotoAndPlay(pHPaper::kDipFrom);
        else
            ipH->gotoAndStop("error");
    } else if (frame == pHPaper::kReading) {
        showReading(container->getpH());
    }
}

void pHPaperTool::showReading(double reading) {
    ph = pHScale::clampReading(reading);
    color = pHScale::getpHColor(ph);
    ipH->setColor(color);
    if (ipH->movColor->alpha < kShown) {
        const double faded = std::min(kShown, ipH->movColor->alpha + kFadeStep);
        for (auto* part : {ipH->movColor.get(), ipH->movPointer.get(), ipH->movPointer2.get()})
            part->alpha = faded;
    }
    ipH->movPointer->x = ipH->movPointer2->x = pHScale::pointerX(ph);
}

void pHPaperTool::leave() {
    if (!contact) return;
    contact = nullptr;
    iPhing = false;
    ipH->gotoAndStop(pHPaper::kReady);
    for (auto* part : {ipH->movColor.get(), ipH->movPointer.get(), ipH->movPointer2.get()})
        part->alpha = 0;
}

void pHPaperTool::stoppH() {
    leave();
    ipH->gotoAndStop(1);
    ipH->x = ipH->y = 0;
    ipH->visible = false;
    myLab.ipH = false;
}

/*
 * Carries the paper with the hand and, frame by frame, lets the container under it decide the next
 * step. Resting over a container starts the dip or shows the error, the reading frame shows that
 * container's pH, and leaving it sets the paper back to ready. The paper's current frame is the
 * record of how far the test has got.
 */
#include "panel/pHPaperTool.h"

#include "bench/ActionType.h"
#include "bench/iDevice.h"
#include "bench/iLab.h"
#include "panel/iPan.h"
#include "panel/pHPaper.h"
#include "panel/pHScale.h"
#include "sim/cDevice.h"
#include "sim/cGroup.h"

#include <QString>
#include <algorithm>

pHPaperTool::pHPaperTool(iPan& owner)
    : HandTool(owner, "btnpH", "mPh"), ipH(std::make_shared<pHPaper>()) {
    ipH->visible = false;
    pan.addChild(ipH);
}

const Clip* pHPaperTool::picture() const {
    return ipH.get();
}

void pHPaperTool::describe(nlohmann::json& state) const {
    state["reading"] = ph;
    // Padding to six digits keeps a leading zero: 0x057E0A becomes "#057E0A".
    state["color"] = QString("#%1").arg(color, 6, 16, QChar('0')).toUpper().toStdString();
}

void pHPaperTool::setBenchFlag(bool on) {
    pan.myLab.ipH = on;
}

void pHPaperTool::d_ph(QPointF at) {
    ipH->visible = true;
    follow(at);
    ipH->gotoAndPlay(2);
}

void pHPaperTool::follow(QPointF at) {
    ipH->x = at.x();
    ipH->y = at.y();
}

void pHPaperTool::movepH() {
    auto* container = dynamic_cast<iDevice*>(pan.myLab.iHitTool(QPointF(ipH->x, ipH->y)));
    if (noteContact(container, ActionType::TESTPH).left) rest();
    if (!container) return;
    const int frame = ipH->currentFrame();
    // Waits for the paper to come to rest. The error frame matches neither branch, so it stays
    // until the paper leaves the container.
    if (frame == pHPaper::kReady && !ipH->isPlaying()) {
        if (container->device->cMt->cGetWater()) ipH->gotoAndPlay(pHPaper::kDipFrom);
        else
            ipH->gotoAndStop("error");
    } else if (frame == pHPaper::kReading) {
        showReading(container->getpH());
    }
}

// Called again each frame on the reading frame, so colour and pointers follow a changing pH while
// the opacity climbs to its limit.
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

// Off the container: ready for the next, the colour and pointers gone.
void pHPaperTool::rest() {
    ipH->gotoAndStop(pHPaper::kReady);
    for (auto* part : {ipH->movColor.get(), ipH->movPointer.get(), ipH->movPointer2.get()})
        part->alpha = 0;
}

// ph and color are kept, so describe still gives the last reading.
void pHPaperTool::stoppH() {
    rest();
    ipH->gotoAndStop(1);
    ipH->x = ipH->y = 0;
    ipH->visible = false;
}

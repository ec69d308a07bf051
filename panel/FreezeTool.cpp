/*
 * Draws a spray can held by the finger and cools the container under it for as long as it is held.
 * The press places the can and starts the puffs and the sound, moves carry them along, and the
 * frame call does the cooling. The picture iFrz has two frames, whose scripts switch the puffs on
 * and off.
 */
#include "panel/FreezeTool.h"

#include "bench/ActionType.h"
#include "bench/iDevice.h"
#include "panel/ToolArt.h"
#include "panel/ToolParticle.h"
#include "panel/iPan.h"
#include "platform/gui/SvgArt.h"

namespace {

constexpr double kSprayBelow = 40; // stage units from the finger down to the spray
constexpr int kPuffs = 4;

} // namespace

FreezeTool::FreezeTool(iPan& owner)
    : HandTool(owner, "btnFr", "mFrz"), mFreezeStream(owner.myLab, "inmFreeze", 1) {
    iFrz = std::make_shared<Clip>("iFrz", On);
    iFrz->touchEnabled = false;
    iFrz->touchChildren = false;
    auto can = std::make_shared<ArtObject>("Can", "tools", "freezer");
    // Comes to 30 units above the finger, while the puffs start 30 below it. Both derive from
    // kSprayBelow and so shift together.
    can->y = kSprayBelow - 66 - 4; // the nozzle just above the spray
    iFrz->addChild(can);
    for (int i = 0; i < kPuffs; ++i) {
        auto puff =
            std::make_shared<ToolParticle>("spray", ToolParticle::Timeline{19, 11, 10, 19, 15},
                                           ToolArt::sprayPuff, QRectF(-60, -10, 120, 110));
        puff->y = kSprayBelow - 10;
        spray_.push_back(puff);
        iFrz->addChild(puff);
    }
    iFrz->setScript(Hidden, [this] {
        iFrz->visible = false;
        for (const auto& p : spray_) p->visible = false;
    });
    iFrz->setScript(On, [this] {
        iFrz->visible = true;
        for (const auto& p : spray_) p->restart();
    });
    // Comes after both scripts are set, because the Hidden script is what makes the can and its
    // puffs invisible.
    iFrz->gotoAndStop(Hidden);
    pan.addChild(iFrz);
}

const Clip* FreezeTool::picture() const {
    return iFrz.get();
}

void FreezeTool::setBenchFlag(bool on) {
    pan.myLab.iFrz(on);
}

void FreezeTool::d_frz(QPointF at) {
    pan.myLab.playSound("inmFrz");
    moveFrz(at);
    iFrz->gotoAndStop(On);
    mFreezeStream.start(at.x());
}

void FreezeTool::moveFrz(QPointF at) {
    iFrz->x = at.x();
    iFrz->y = at.y();
    mFreezeStream.follow(at.x());
}

// Cooling is applied every frame, so a still finger keeps cooling. The point tested is the finger
// itself, with no offset, and apparatus that is not an iDevice is noted as a contact but not
// cooled.
void FreezeTool::moveFrz2() {
    iBase* under = pan.myLab.iHitToolPoint(at());
    noteContact(under, ActionType::FREEZE);
    if (auto* container = dynamic_cast<iDevice*>(under)) container->iDoFrz(true);
}

void FreezeTool::stopFrz() {
    mFreezeStream.stop();
    iFrz->gotoAndStop(Hidden);
}

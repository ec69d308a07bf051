/*
 * Draws a hand-held flame and applies it to whatever lies just above the finger. HandTool drives
 * it: the press shows and places the picture, moves shift it and its sound, and each frame heats
 * the apparatus found under it. The picture iFlm is a clip whose frame is the flame's state;
 * entering a frame runs showEffects, which starts or hides the particles. The calls that change
 * the flame over a container work by moving iFlm to another frame.
 */
#include "panel/FlameTool.h"

#include "bench/ActionType.h"
#include "bench/iDevice.h"
#include "bench/iHeater.h"
#include "panel/ToolArt.h"
#include "panel/ToolParticle.h"
#include "panel/iPan.h"
#include "platform/gui/SvgArt.h"

namespace {

constexpr double kFlameAbove = 35; // stage units from the finger up to the flame
constexpr double kHeatAbove = 20;  // stage units from the finger up to the point it heats
constexpr int kTongues = 3, kPuffs = 3;
constexpr int kBlastBack = 7; // the blast's frame at which the flame burns on

// Makes one effect with its origin lifted to the flame, 35 units above the finger, so the effects
// share a common base point.
std::shared_ptr<ToolParticle> particle(const char* name, ToolParticle::Timeline timeline,
                                       void (*draw)(QPainter&, int), QRectF bounds) {
    auto p = std::make_shared<ToolParticle>(name, timeline, draw, bounds);
    p->y = -kFlameAbove;
    return p;
}

} // namespace

FlameTool::FlameTool(iPan& owner)
    : HandTool(owner, "btnMa", "mIgn"), mFlameStream(owner.myLab, "inmFlame", 0.6) {
    buildPicture();
}

void FlameTool::buildPicture() {
    iFlm = std::make_shared<Clip>("iFlm", Stronger);
    iFlm->touchEnabled = false;
    iFlm->touchChildren = false;
    auto body = std::make_shared<ArtObject>("Body", "tools", "igniter");
    // Works out to 52 units below the finger's point. It is derived from kFlameAbove so that the
    // igniter moves along when the flame's height is changed.
    body->y = 85 - kFlameAbove + 2; // the nozzle's tip just under the flame
    iFlm->addChild(body);
    for (int i = 0; i < kPuffs; ++i) {
        smoke_.push_back(particle("SmokeFlame", {78, 36, 35, 78, 0, 0.5}, ToolArt::flameSmoke,
                                  QRectF(-40, -160, 80, 170)));
        iFlm->addChild(smoke_.back());
    }
    for (int i = 0; i < kTongues; ++i) {
        tongues_.push_back(particle("flame", {19, 11, 10, 19, 2.5}, ToolArt::flameTongue,
                                    QRectF(-40, -60, 80, 70)));
        iFlm->addChild(tongues_.back());
    }
    putOut_ = particle("putOut", {41, 1, 0, 0}, ToolArt::putOutWisp, QRectF(-40, -110, 80, 115));
    blast_ = particle("blast", {20, 1, 0, 0}, ToolArt::blastBall, QRectF(-110, -140, 220, 230));
    MoreIgnEffect_ =
        particle("MoreIgnEffect", {13, 1, 5, 13}, ToolArt::strongGlow, QRectF(-60, -90, 120, 120));
    // The blast returns the flame to Burning at its 7th frame, before its own 20 frames are over.
    // showEffects does not hide blast_ on Burning, so the ball can play out over the returning
    // flame.
    blast_->setScript(kBlastBack, [this] { iFlm->gotoAndStop(Burning); });
    for (const auto& p : {putOut_, MoreIgnEffect_, blast_}) iFlm->addChild(p);
    // The scripts have to be in place before the jump to Hidden below, since that jump relies on
    // them to hide the picture and its effects.
    for (int f = Hidden; f <= Stronger; ++f) iFlm->setScript(f, [this, f] { showEffects(f); });
    iFlm->gotoAndStop(Hidden);
    pan.addChild(iFlm);
}

// Brings the effects in line with a frame of iFlm. Tongues and smoke are restarted only if they
// were hidden, so going from Burning to Stronger leaves them running without a visible jump.
void FlameTool::showEffects(int frame) {
    iFlm->visible = frame != Hidden;
    const bool burning = frame == Burning || frame == Blast || frame == Stronger;
    for (const auto& group : {tongues_, smoke_})
        for (const auto& p : group) {
            if (burning && !p->visible) p->restart();
            if (!burning) p->visible = false;
        }
    auto runIf = [](const std::shared_ptr<ToolParticle>& p, bool on) {
        if (on && !p->visible) p->restart();
        if (!on) p->visible = false;
    };
    runIf(putOut_, frame == GoneOut);
    runIf(MoreIgnEffect_, frame == Stronger);
    // Restarts without looking at visibility, unlike the others, so a new blast begins from its
    // start even while an earlier ball is still showing.
    if (frame == Blast) blast_->restart();
}

const Clip* FlameTool::picture() const {
    return iFlm.get();
}

void FlameTool::setBenchFlag(bool on) {
    pan.myLab.iIgn(on);
}

// Places the picture before showing it, so the flame does not appear for a moment where it was
// last put away.
void FlameTool::d_ign(QPointF at) {
    pan.myLab.playSound("inmPreIgn");
    moveIgn(at);
    iFlm->gotoAndStop(Burning);
    mFlameStream.start(at.x());
}

void FlameTool::moveIgn(QPointF at) {
    iFlm->x = at.x();
    iFlm->y = at.y();
    mFlameStream.follow(at.x());
}

// Runs once a frame and not on moves, because a finger held still must go on heating. The tested
// point is 20 units above the finger, lower than the flame's base at 35.
void FlameTool::moveIgn2() {
    iBase* under = pan.myLab.iHitToolPointHeat(at() - QPointF(0, kHeatAbove));
    const ContactChange change = noteContact(under, ActionType::BURN);
    // What the last container made of the flame ends with the contact: the picture goes back to
    // Burning and that container's iBlasted is cleared.
    if (change.left) {
        iFlm->gotoAndStop(Burning);
        if (auto* container = dynamic_cast<iDevice*>(change.left)) container->iBlasted = false;
    }
    if (auto* container = dynamic_cast<iDevice*>(under)) container->iDoIgn(true);
    else if (auto* heater = dynamic_cast<iHeater*>(under))
        heater->iDoIgn(true);
}

void FlameTool::stopIgn() {
    mFlameStream.stop();
    iFlm->gotoAndStop(Hidden);
}

// Puts the flame out while the finger still holds the tool: the touch and the frame handler stay,
// so moveIgn2 goes on testing what is underneath. The frame check keeps repeated calls from
// entering GoneOut again.
void FlameTool::iStopIgn() {
    pan.myLab.iIgn(false);
    mFlameStream.stop();
    if (iFlm->currentFrame() != GoneOut) iFlm->gotoAndStop(GoneOut);
    showMark(false);
}

void FlameTool::iRelightIgn() {
    if (iFlm->currentFrame() == GoneOut) iFlm->gotoAndStop(Burning);
}

// Accepted only from Burning, so a request repeated during a blast does not restart it, and a
// flame that is out or stronger does not blast.
void FlameTool::iBlastIgn() {
    if (iFlm->currentFrame() == Burning) iFlm->gotoAndStop(Blast);
}

void FlameTool::iMoreIgn() {
    if (iFlm->currentFrame() == Burning) iFlm->gotoAndStop(Stronger);
}

/*
 * Turns the up and down movement of the holding finger into squeezing a dropper, and draws it.
 * iStart names the container and shows the gesture clip; from then on stage moves reach iGesture,
 * which picks the clip's frame and, past a threshold, takes liquid in or lets it out. isSucked and
 * the clip's frame together say which half of the gesture is due. The dropper keeps its liquid in
 * a model of its own, so it can be filled over one container and emptied over another.
 */
#include "bench/iDropper.h"

#include "bench/ActionType.h"
#include "bench/HitArea.h"
#include "bench/PourFlow.h"
#include "bench/iLab.h"
#include "bench/iPanLink.h"
#include "bench/iReport.h"
#include "bench/iSub.h"
#include "platform/gui/Clip.h"
#include "platform/gui/Stage.h"
#include "sim/cDevice.h"
#include "sim/cGroup.h"
#include "sim/cMatter.h"

#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace {

// Frames 1 to 12 press the bulb, 13 to 17 let it fill, 17 to 28 press it again and the rest
// release it.
constexpr int kActionFrames = 40;
constexpr int kSuckFrom = 13, kFullRest = 17, kDropFrom = 28;

bool showsVolume(const std::string& type) {
    return type == "Beaker1" || type == "Beaker2" || type == "Awl" || type == "Awl2" ||
           type == "Boiler" || type == "Boiler2";
}

} // namespace

iDropper::iDropper(std::shared_ptr<Box> model, iLab& lab, const std::string& name)
    : iBase(name, lab, std::move(model)), iSign(++iSignAll) {
    iKind = "iDropper";
    visible = false;
    touchEnabled = false;
    iShadow = std::make_shared<DisplayObject>("iShadow");
    addChild(iShadow);
    iD = std::make_shared<Clip>("iD", 1);
    iD->touchEnabled = false;
    Ball = std::make_shared<Clip>("Ball", 2);
    // Frame 2 of Ball means empty and frame 1 full; paintDropper reads it to decide whether to
    // draw liquid.
    Ball->gotoAndStop(2);
    iD->addChild(Ball);
    iD->setPainter([this](QPainter& p, int) { paintDropper(p, 0); }, QRectF(-22, -190, 44, 194));
    addChild(iD);
    iAction = std::make_shared<Clip>("iAction", kActionFrames);
    iAction->touchEnabled = false;
    iAction->visible = false;
    iAction->setPainter([this](QPainter& p, int frame) { paintDropper(p, frame); },
                        QRectF(-22, -190, 44, 194));
    // The clip holds these scripts, so they capture a raw pointer; a shared one would keep the
    // clip alive through itself. The stop on frame 1 catches a play that comes round to the start.
    iAction->setScript(kFullRest, [raw = iAction.get()] { raw->stop(); });
    iAction->setScript(1, [raw = iAction.get()] { raw->stop(); });
    addChild(iAction);
    iHitObj = makeHitArea("iHitObj", QRectF(-20, -190, 40, 194), false);
    addChild(iHitObj);
}

cDevice& iDropper::device() const {
    // Unchecked: the model given to the constructor must be a cDevice, although its type there is
    // Box.
    return static_cast<cDevice&>(*cDv);
}
cGroup& iDropper::contents() const {
    return *device().cMt;
}

std::optional<QColor> iDropper::liquidColour() const {
    constexpr double kClear = 0.5;  // the opacity below which a liquid shows as clear
    constexpr double kTinted = 0.1; // the tint above which a solution shows its colour
    const cGroup& held = contents();
    const cMatter *most = nullptr, *tinting = nullptr;
    // Starting at the threshold rules out weaker tints, and the strongest one above it wins.
    double tint = kTinted;
    for (const auto& m : held.cG()) {
        if (!m || !(m->cMass > 0)) continue;
        if (m->cState == 2 && (!most || m->cMass > most->cMass)) most = m.get();
        if (m->cState != 4) continue;
        const double own = iSub::tintOf(*m, held.cGetWater());
        if (own > tint) {
            tint = own;
            tinting = m.get();
        }
    }
    // Without a liquid record nothing is drawn, even if a solute is left.
    if (!most) return std::nullopt;
    // A coloured solution shows its solute's colour, as deep as its beaker shows it.
    if (tinting) {
        QColor tinted = QColor::fromRgb(static_cast<QRgb>(tinting->cSoluColor));
        // A tint of 0.6 gives an opacity of 0.7.
        tinted.setAlphaF(0.4 + 0.5 * tint);
        return tinted;
    }
    // A nearly clear liquid is painted pale blue, or the pipe would look empty.
    if (most->cAlp < kClear) return QColor(90, 174, 255, 170);
    QColor own = QColor::fromRgb(static_cast<QRgb>(most->cColor));
    own.setAlpha(210);
    return own;
}

// isSucked and the clip's frame are left alone, so a filled dropper goes on from where it was.
void iDropper::iStart(iBase& container) {
    leakToObj = &container;
    working_ = true;
    iAction->visible = true;
    iD->visible = false;
    listen();
}

void iDropper::iStop() {
    leakToObj = nullptr;
    working_ = false;
    iAction->visible = false;
    iD->visible = true;
}

void iDropper::listen() {
    Stage* stage = iLabs->stage();
    // Listens only once; if there is no stage yet, the next iStart tries again.
    if (listening_ || !stage) return;
    listening_ = true;
    // The stage may keep the listener longer than the dropper lives, so this is used only while
    // the weak pointer holds.
    std::weak_ptr<DisplayObject> self = weak_from_this();
    stage->on(TouchKind::Move, [this, self](const TouchEvent& e) {
        if (!self.expired() && working_ && e.id == iTouch) iGesture(e.stagePos.y());
    });
}

// Moves are ignored while the clip plays on by itself: frames 13 to 16 have isSucked set too early
// for the second branch, and frames from 28 on have it cleared too late for the first.
void iDropper::iGesture(double fingerY) {
    if (!isSucked && iAction->currentFrame() < kFullRest) {
        pre_y = y + kSuckLead;
        // Moving the finger up raises act, and so presses the bulb further.
        act = static_cast<int>(std::lround((pre_y - fingerY) / kSuckStep));
        if (act > kSuckSteps) {
            iAction->gotoAndPlay(kSuckFrom);
            isSucked = true;
            iTrySuck();
            Ball->gotoAndStop(1);
        } else {
            iAction->gotoAndStop(std::max(act, 1));
        }
    } else if (isSucked && iAction->currentFrame() >= kFullRest) {
        pre_y = y - 40;
        // Now moving down counts. A finger 30 below y gives 70 / 7 = 10, so frame 27; at 41 below,
        // 81 / 7 rounds to 12 and the drop falls.
        act = static_cast<int>(std::lround((fingerY - pre_y) / 7));
        if (act > 11) {
            iAction->gotoAndPlay(kDropFrom);
            isSucked = false;
            iTryLeak();
            Ball->gotoAndStop(2);
        } else {
            iAction->gotoAndStop(kFullRest + std::max(act, 0));
        }
    }
}

// The finger height at which iGesture starts to suck: act is rounded, so it exceeds kSuckSteps
// from half a step further on.
double iDropper::suckHeight() const {
    return y + kSuckLead - kSuckStep * (kSuckSteps + 0.5);
}

// iGesture counts the dropper as sucked even if nothing was taken; the pipe then shows no liquid.
void iDropper::iTrySuck() {
    if (!leakToObj) return;
    iBase& from = *leakToObj;
    if (showsVolume(from.iType) && iLabs->iPans) iLabs->iPans->showVolumeReadout(from);
    iLabs->myReport->NewAction(ActionType::SUCK, from.iUID);
    auto* source = dynamic_cast<cDevice*>(from.cDv.get());
    if (!source) return;
    PourFlow::give(PourFlow::portions(source->cMt->cStack, iTapTime, true), contents());
}

void iDropper::iTryLeak() {
    if (!leakToObj) return;
    iBase& to = *leakToObj;
    if (showsVolume(to.iType) && iLabs->iPans) iLabs->iPans->showVolumeReadout(to);
    auto* target = dynamic_cast<cDevice*>(to.cDv.get());
    if (!target || !to.isContainer()) return;
    const std::vector<PourFlow::Portion> drops =
        PourFlow::portions(contents().cStack, iTapTime, true);
    // An empty dropper makes no sound and no report entry.
    if (drops.empty()) return;
    iLabs->playSound("inmTap");
    iLabs->myReport->NewAction(ActionType::LEAK, to.iUID);
    PourFlow::give(drops, *target->cMt);
}

void iDropper::paintDropper(QPainter& p, int frame) const {
    // How far the bulb is pressed, 0 to 1, along the squeeze and release of the gesture.
    double squeeze = 0;
    // Frame 6 gives 0.5, frame 13 gives 0.8, frame 17 gives 0 and frame 31 gives 0.5. The resting
    // drawing passes frame 0 and stays unpressed.
    if (frame >= 1 && frame <= 12) squeeze = frame / 12.0;
    else if (frame > 12 && frame < kFullRest)
        squeeze = 1 - (frame - 12) / 5.0;
    else if (frame >= kFullRest && frame <= kDropFrom)
        squeeze = (frame - kFullRest) / 11.0;
    else if (frame > kDropFrom)
        squeeze = std::max(0.0, 1 - (frame - kDropFrom) / 6.0);
    const bool full = Ball->currentFrame() == 1;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // The glass pipe, narrowing to its tip at the origin.
    QPainterPath pipe;
    pipe.moveTo(-2, 0);
    pipe.lineTo(-6, -30);
    pipe.lineTo(-6, -128);
    pipe.lineTo(6, -128);
    pipe.lineTo(6, -30);
    pipe.lineTo(2, 0);
    pipe.closeSubpath();
    p.setPen(QPen(QColor(235, 242, 247, 230), 1.6));
    p.setBrush(QColor(255, 255, 255, 40));
    p.drawPath(pipe);
    if (const auto colour = full ? liquidColour() : std::nullopt) {
        // The level is fixed at -70, whatever the amount held.
        QPainterPath liquid;
        liquid.moveTo(-1.5, -2);
        liquid.lineTo(-4.8, -30);
        liquid.lineTo(-4.8, -70);
        liquid.lineTo(4.8, -70);
        liquid.lineTo(4.8, -30);
        liquid.lineTo(1.5, -2);
        liquid.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(*colour);
        p.drawPath(liquid);
    }
    p.setPen(QPen(QColor(255, 255, 255, 140), 1.2));
    p.drawLine(QPointF(-3.5, -34), QPointF(-3.5, -120));
    // The rubber bulb: the squeeze pinches its waist and lowers its top.
    const double waist = 14 * (1 - 0.65 * squeeze); // half-width at the pinch, stage units
    const double lobe = 14 * (1 - 0.15 * squeeze);  // half-width of the upper lobe
    const double top = -186 + 10 * squeeze;
    QPainterPath bulb;
    bulb.moveTo(-7, -134);
    bulb.cubicTo(-14, -138, -waist, -148, -waist, -156);
    bulb.cubicTo(-waist, -163, -lobe, -166, -lobe, -173);
    bulb.cubicTo(-lobe, top + 4, -lobe * 0.55, top, 0, top);
    bulb.cubicTo(lobe * 0.55, top, lobe, top + 4, lobe, -173);
    bulb.cubicTo(lobe, -166, waist, -163, waist, -156);
    bulb.cubicTo(waist, -148, 14, -138, 7, -134);
    bulb.closeSubpath();
    QRadialGradient rubber(-lobe * 0.3, -165, 30);
    rubber.setColorAt(0, QColor(236, 110, 96));
    rubber.setColorAt(1, QColor(150, 40, 36));
    p.setPen(QPen(QColor(90, 24, 22), 1));
    p.setBrush(rubber);
    p.drawRoundedRect(QRectF(-8, -136, 16, 10), 3, 3);
    p.drawPath(bulb);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 70));
    p.drawEllipse(QPointF(-lobe * 0.4, top + 14), lobe * 0.25, 7);
    p.restore();
}

void iDropper::iForget(iBase& gone) {
    iBase::iForget(gone);
    // Ends the gesture but keeps the liquid already held.
    if (leakToObj == &gone) iStop();
}

// The container view's pouring: the pouring position over a target, the pour handle that
// tips the vessel, the flow of matter each frame, and coming down again.
#include "bench/ActionType.h"
#include "bench/ContentsLayer.h"
#include "bench/PourFlow.h"
#include "bench/PourStream.h"
#include "bench/VesselArt.h"
#include "bench/VesselShape.h"
#include "bench/iDevice.h"
#include "bench/iLab.h"
#include "bench/iPanLink.h"
#include "bench/iReport.h"
#include "platform/gui/Stage.h"
#include "platform/gui/SvgArt.h"
#include "platform/sound/SoundPlayer.h"
#include "sim/cDevice.h"
#include "sim/cGroup.h"
#include "sim/cMatter.h"

#include <cmath>

namespace {

constexpr double kPourStart = -80; // degrees past which a tipped vessel pours
// At rest the labels sit at y -130; with the drawing lifted to -150 they ride up with it to -280.
constexpr double kLabelY = -130;
constexpr double kPourPlaceX = 80, kPourPlaceY = 5; // a pourer's place from its target's
// How far a target may stand from where the pour began and count as not moved: one held on a
// stand moves with the tilt.
constexpr double kTargetDrift = 20;

// One step of the approach to the pouring position: 30 % of the way plus 10, snapping
// within 5.
bool approach(double& value, double target) {
    // Aiming 10 past the target keeps the last steps from dwindling. From 0 to 100 the value goes
    // 33, 56.1, 72.3, 83.6, 91.5 and 97.1; that sixth call is within 5, so it snaps to 100 and
    // returns true.
    if (value < target - 5) value += (target + 10 - value) * 0.3;
    else if (value > target + 5)
        value -= (value + 10 - target) * 0.3;
    if (std::abs(value - target) <= 5) {
        value = target;
        return true;
    }
    return false;
}

} // namespace

// The knob rests at y 0 and rises into negative values. The control stays hidden until iMoveTo has
// fully lifted the drawing, and its visibility tells iLeak whether a funnel is being poured or is
// draining.
void iDevice::buildPourControl() {
    iPour = std::make_shared<DisplayObject>("iPour");
    iPour->touchEnabled = false;
    iPour->x = shape.glass.right() + 26;
    iPour->y = kPourLift - 8;
    auto track = std::make_shared<VesselArt>("track", "pourTrack", QSizeF(18, 134));
    track->y = -55;
    track->touchEnabled = false;
    iPour->addChild(track);
    btnPour = std::make_shared<VesselArt>("btnPour", "pourKnob", QSizeF(34, 34));
    btnPour->touchEnabled = true;
    btnPour->on(TouchKind::Begin, [this](const TouchEvent& e) {
        listenToStage();
        iPourTID = e.id;
        // A knob caught while springing back must stop, or the spring and the finger would both
        // set its y.
        cancel(handleHandler_);
        // Keeps the finger's offset from the knob, so the first move does not make the knob jump.
        handleGrab_ = btnPour->y - iPour->stageToLocal(e.stagePos).y();
    });
    iPour->addChild(btnPour);
    iPour->visible = false;
    addChild(iPour);
}

void iDevice::iMoveTo(iDevice& target) {
    iMovetoX = target.x + kPourPlaceX;
    iMovetoY = target.y + kPourPlaceY;
    iPouring = true;
    // Raising, coming down and an earlier approach would compete with the new step, so they are
    // stopped first.
    cancel(raiseHandler_);
    isLeging = false;
    cancel(downHandler_);
    cancel(moveHandler_);
    moveHandler_ = everyFrame([this] {
        bool lifted = false;
        // Aims 10 above the pouring height, since easing toward -150 itself would only creep
        // closer; from 0 it takes eight frames. Later frames are clamped again, so lifted stays
        // true while x and y catch up.
        iD->y += (kPourLift - 10 - iD->y) * 0.3;
        if (iD->y <= kPourLift) {
            iD->y = kPourLift;
            iPour->visible = true;
            lifted = true;
        }
        label->y = iD->y + kLabelY;
        // Both axes step before the test; calls inside the && would hold y back until x had
        // arrived.
        const bool atX = approach(x, iMovetoX);
        const bool atY = approach(y, iMovetoY);
        if (lifted && atX && atY) {
            moveHandler_ = 0;
            iLabs->iSortDepth(); // now in front of what it pours into
            return true;
        }
        return false;
    });
}

// The knob eases toward 4 so that it really crosses 0: from -109 it takes ten frames. The tilt
// follows, so a pour can go on until the angle is back at -80.
void iDevice::letGoOfHandle() {
    iPourTID = -1;
    cancel(handleHandler_);
    handleHandler_ = everyFrame([this] {
        double& handleY = btnPour->y;
        if (handleY < 0) handleY += (4 - handleY) * 0.3;
        const bool back = handleY >= 0;
        if (back) handleY = 0;
        setRotation(handleY * 1.1);
        if (back) handleHandler_ = 0;
        return back;
    });
}

void iDevice::iDragPour(const TouchEvent& event) {
    const double wanted = iPour->stageToLocal(event.stagePos).y() + handleGrab_;
    btnPour->x = 0;
    // The highest knob position, -109, gives a tilt of -119.9 degrees; pouring becomes possible
    // above about -72.7, where the tilt passes -80.
    btnPour->y = std::clamp(wanted, kHandleTop, 0.0);
    setRotation(btnPour->y * 1.1);
}

void iDevice::setRotation(double degrees) {
    for (DisplayObject* part : {Device_1.get(), Device_2.get(), Device_3.get(), Blurs.get()})
        part->rotation = degrees;
    // The holder turns about the same pivot that placeStream uses. The layers read the angle
    // through bodyTilt, so they are refreshed last.
    iCtn->tip(degrees, QPointF(Device_3->x, Device_3->y));
    iSubRefresh();
}

bool iDevice::pourTargetLost() const {
    if (!leakToObj) return false;
    if (!leakToObj->iLife) return true;
    if (!iPouring) return false; // a funnel draining into what its stand holds
    const auto* target = dynamic_cast<const iDevice*>(leakToObj);
    // The offsets cancel out, leaving how far the target has moved since iMoveTo: 12 across and 16
    // down make exactly 20, which still counts as in place.
    return (target && target->iIsLid) ||
           std::hypot(leakToObj->x + kPourPlaceX - iMovetoX,
                      leakToObj->y + kPourPlaceY - iMovetoY) > kTargetDrift;
}

// A lost target is dropped before the flow is decided, so flow, sound and stream end in the same
// call.
void iDevice::iLeak() {
    cGroup& mine = *device->cMt;
    // iIsLeak still holds the previous call's result here.
    mine.cIsPour = iIsLeak;
    device->cIsLeak = iIsLeak;
    if (pourTargetLost()) {
        iPutDown();
        // The target may have been paired with another pourer, so only a link back to this
        // container is cleared.
        if (auto* target = dynamic_cast<iDevice*>(leakToObj); target && target->leakMeObj == this)
            target->leakMeObj = nullptr;
        leakToObj = nullptr;
    }
    const bool draining = isFunnel() && !iPour->visible;
    const auto* target = dynamic_cast<const iDevice*>(leakToObj);
    const bool open = target && !target->iIsLid && !iIsLid;
    const bool pours = open && (rotation() < kPourStart || draining);
    bool flows = false;
    if (pours) {
        if (!iPouringReported && !isFunnel()) {
            iLabs->myReport->NewAction(ActionType::POUR, iUID, leakToObj->iUID);
            iPouringReported = true;
        }
        // The steeper the tilt, the faster the flow: -100 degrees gives 20, so iLeakTo gets 0.4. A
        // draining funnel gets a steady 0.2.
        const double n = draining ? 10 : -rotation() + kPourStart;
        flows = draining ? mine.cGetTotalLVol() > 0 : mine.cGetTotalMVol() > 0;
        if (flows) iLeakTo(n / 50);
    }
    // iLeakTo sets iIsLeak, so this runs once, on the first call without flow.
    if (!flows && iIsLeak) {
        iIsLeak = false;
        stopPourSound();
        movLeakObj->gotoAndStop(1);
    }
    // A draining funnel drips from its stem (movLeakObj), it pours no stream from its rim.
    movLeak->visible = iIsLeak && !iIsExp && !draining;
    if (movLeak->visible) placeStream();
}

void iDevice::iLeakTo(double volume) {
    auto* target = dynamic_cast<iDevice*>(leakToObj);
    if (!target) return;
    const bool filtering = isFunnel() && !iPour->visible;
    const cGroup& mine = *device->cMt;
    const int moved = PourFlow::move(mine, *target->device->cMt, volume, filtering);
    // Frame 1 is the stem without flow, so the result of the move is shifted by one.
    if (filtering && moved && movLeakObj->currentFrame() != moved + 1)
        movLeakObj->gotoAndStop(moved + 1);
    if (iLabs->iPans) iLabs->iPans->showVolumeReadout(*target);
    const auto& list = mine.cG();
    const int lastState = list.empty() ? 0 : list.back()->cState;
    const double loud = (-rotation() + kPourStart) / 50 * iValue;
    // The sound is chosen when the flow starts and kept until it stops; a last record in state 3
    // starts none.
    if (!iIsLeak) {
        iIsLeak = true;
        const char* key = lastState == 1                     ? "inmSLeak"
                          : lastState == 2 || lastState == 4 ? "inmLeak"
                                                             : nullptr;
        if (key) mSc = iLabs->playLoop(key, 99, iValue, iValueX);
    } else if (mSc >= 0) {
        iLabs->sound->setVolume(mSc, std::max(0.0, loud));
        iLabs->sound->setPan(mSc, iValueX);
    }
    // The stream takes the colour of what flows: a solution before a liquid before a solid.
    const cMatter* shown = nullptr;
    // Only a higher rank replaces the choice, so the first of equals wins. If nothing qualifies,
    // the stream keeps its last colour.
    auto rank = [](int state) { return state == 4 ? 3 : state == 2 ? 2 : state == 1 ? 1 : 0; };
    for (const auto& m : list)
        if (m->cMass > 0 && PourFlow::passes(m->cState, filtering) &&
            (!shown || rank(m->cState) > rank(shown->cState)))
            shown = m.get();
    if (shown) {
        const int rgb = shown->cState == 4 ? shown->cSoluColor : shown->cColor;
        QColor c = QColor::fromRgb(static_cast<QRgb>(rgb));
        c.setAlphaF(std::clamp(shown->cState == 4 ? shown->cAlp4 : shown->cAlp, 0.35, 1.0));
        movLeak->color = movLeakObj->color = c;
        movLeak->solid = shown->cState == 1;
    }
    // A tilt of -100 gives half strength.
    movLeak->strength = std::clamp((-rotation() + kPourStart) / 40, 0.15, 1.0);
}

void iDevice::placeStream() {
    auto* target = dynamic_cast<iDevice*>(leakToObj);
    if (!target) return;
    QTransform turn;
    turn.rotate(rotation());
    const QPointF pivot(Device_3->x, Device_3->y);
    const QPointF lipInDrawing = pivot + turn.map(shape.lip - pivot);
    movLeak->from = iD->localTransform().map(lipInDrawing);
    // Both ends must be in this view's coordinates, so the target's point goes through the stage.
    // With a glass top at -100 the stream ends at -40, below the rim.
    const QPointF mouth = target->localToStage(QPointF(0, target->shape.glass.top() * 0.4));
    movLeak->to = stageToLocal(mouth);
}

// iPouring stays true until the drawing has landed, so a second call on the way down carries on
// from the current height. Clearing leakToObj is left to the caller.
void iDevice::iPutDown() {
    if (!iPouring) return;
    // A finger still on the hidden handle tips the vessel no more.
    if (iPourTID >= 0) letGoOfHandle();
    iPour->visible = false;
    cancel(moveHandler_);
    cancel(downHandler_);
    downHandler_ = everyFrame([this] {
        const bool down = iD->y >= 0;
        if (!down) iD->y += (5 - iD->y) * 0.3;
        if (iD->y >= 0 || down) {
            iD->y = 0;
            iPouring = false;
            iPouringReported = false;
            downHandler_ = 0;
        }
        label->y = iD->y + kLabelY;
        return !iPouring;
    });
}

void iDevice::iPutDownQuick() {
    cancel(moveHandler_);
    cancel(downHandler_);
    iPour->visible = false;
    iPouring = false;
    iPouringReported = false;
    iD->y = 0;
    label->y = kLabelY;
    // The container takes over the drawing's lift: with y at 300 and iD at -150 the vessel is seen
    // at 150, and it stays there. This fits only a fully lifted drawing.
    y += kPourLift;
    if (btnPour->y != 0) {
        btnPour->y = 0;
        setRotation(0);
    }
}

void iDevice::stopPourSound() {
    if (mSc >= 0) iLabs->sound->stop(mSc);
    mSc = -1;
}

void iDevice::iForget(iBase& gone) {
    iBase::iForget(gone);
    if (iPotObj == &gone) iPotObj = nullptr;
    if (leakMeObj == &gone) leakMeObj = nullptr;
    if (leakToObj != &gone) return;
    // iPutDown reads nothing of the target, so it can run while that container is going away.
    iPutDown();
    leakToObj = nullptr;
}

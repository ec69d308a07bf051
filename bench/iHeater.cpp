/*
 * Runs a heater from its creation through dragging, linking and lighting to its removal. A press
 * starts the drag and lets go of any holder; the first move lifts the drawing, and the release
 * lowers it and looks for a stand or tripod to link to. Once a frame iProg applies the tilt, heats
 * the vessel the holder has set in leakToObj and tells the flame how high it may reach. isLeging
 * hands the drawing's position to the slide, so tilt and slide don't fight over it.
 */
#include "bench/iHeater.h"

#include "bench/ActionType.h"
#include "bench/HitArea.h"
#include "bench/iHeaterFlame.h"
#include "bench/iLab.h"
#include "bench/iPanLink.h"
#include "bench/iReport.h"
#include "platform/gui/Clip.h"
#include "platform/gui/Stage.h"
#include "platform/gui/SvgArt.h"
#include "sim/cDevice.h"

#include <cmath>

namespace {

constexpr double kShadowY = -9;
constexpr double kFootY = -4; // the drawing's bottom, stage units above the origin

struct HeaterLook {
    const char* element;
    QSizeF size;
    double flameY; // where the flame stands, stage units
};

// The flame stands slightly inside the drawing's top: at -83 for the lamp, 6 below its top at -89,
// and at -90 for the burner.
HeaterLook lookOf(int heaterType) {
    // Both fit under a tripod's gauze.
    if (heaterType == 1) return {"lamp", QSizeF(72, 85), kFootY - 85 + 6};
    return {"burner", QSizeF(78, 89), kFootY - 89 + 3};
}

std::shared_ptr<ArtObject> heaterArt(const char* name, const HeaterLook& look) {
    auto art = std::make_shared<ArtObject>(name, "heater", look.element, look.size);
    // Half the height above the foot, so that art of either size has its bottom at kFootY.
    art->y = kFootY - look.size.height() / 2;
    art->touchEnabled = false;
    return art;
}

} // namespace

iHeater::iHeater(std::shared_ptr<Box> model, iLab& lab, const std::string& name, int heaterType)
    : iBase(name, lab, std::move(model)), iHeaterType(heaterType),
      drag_(
          *this, [this] { iTouchMove(); }, [this] { iStopDrag(); }) {
    touchEnabled = false;
    iGenr = "Heater";
    buildDrawing();
    // Counts this heater in; iDelete counts it out again.
    iLabs->iDvNumSet(1);
    const std::string kind = heaterType == 1 ? "iHeater1" : "iHeater2";
    iUID = iLabs->iPans ? iLabs->iPans->GetUID(iType, kind)
                        : (heaterType == 1 ? "Alcohol lamp" : "Bunsen burner");
    showFrame(false);
    // Needs the parts made by buildDrawing, and also sets the volume and pan used by later sounds.
    applyDepth(y);
}

void iHeater::registerKinds() {
    for (int type : {1, 2})
        iLab::registerKind("iHeater" + std::to_string(type),
                           [type](const std::string& name, iLab& lab, std::shared_ptr<Box> m) {
                               return std::make_shared<iHeater>(std::move(m), lab, name, type);
                           });
}

double iHeater::flameAt(double maxCap, double heightAbove) {
    const double d = heightAbove - kBestHeight;
    // A bell curve around the best height: 1000 at 163 above a burner, about 717 at 263 or 63.
    // Being too close costs as much as being too far.
    return std::round(maxCap * std::exp(-d * d / 30000));
}

void iHeater::buildDrawing() {
    const HeaterLook look = lookOf(iHeaterType);
    iShadow = std::make_shared<ArtObject>("iShadow", "heater", "heaterShadow",
                                          QSizeF(look.size.width() * 1.1, 22));
    iShadow->y = kShadowY;
    iShadow->touchEnabled = false;
    addChild(iShadow);

    iD = std::make_shared<Clip>("iD", 4);
    iD->touchEnabled = false;
    Device = heaterArt("Device", look);
    Blurs = heaterArt("Blurs", look);
    Blurs->blur = 3;
    Blurs->alpha = 0;
    iFire = std::make_shared<iHeaterFlame>(iHeaterType);
    iFire->y = look.flameY;
    iD->addChild(Blurs);
    iD->addChild(Device);
    iD->addChild(iFire);
    addChild(iD);

    const QSizeF s = look.size;
    iHitObj = makeHitArea(
        "iHitObj", QRectF(-s.width() / 2, kFootY - s.height(), s.width(), s.height() + 8), true);
    iHitObj->on(TouchKind::Press, [this](const TouchEvent& e) { iDrag(e.id); });
    addChild(iHitObj);
    iHitObj2 = makeHitArea("iHitObj2", QRectF(-34, -24, 68, 24), false);
    addChild(iHitObj2);
    movLeak = std::make_shared<DisplayObject>("movLeak");
    movLeak->visible = false;
    addChild(movLeak);
}

void iHeater::showFrame(bool lit) {
    iD->gotoAndStop((iHeaterType == 1 ? 1 : 3) + (lit ? 1 : 0));
    iFire->visible = lit;
}

void iHeater::iDoIgn(bool on) {
    // Sound, report entry and frame change come only with a real change of state, so repeating the
    // same call does nothing more.
    if (!iIsIgn && on) {
        iLabs->myReport->NewAction(ActionType::IGNITE, iUID);
        iLabs->playSound("inmIgn", 0.4, iValueX);
        iLabs->playSound("inmIgn", 1, iValueX);
        showFrame(true);
    } else if (iIsIgn && !on) {
        iLabs->myReport->NewAction(ActionType::DISIGNITE, iUID);
        showFrame(false);
    }
    iIsIgn = on;
}

void iHeater::iDoIgn2() {
    iIsIgn = true;
    showFrame(true);
}

void iHeater::applyDepth(double depthY) {
    // The depth is a parameter because a linked heater takes its look from its holder's base, not
    // from its own y.
    const DepthLook look = iLab::changeScale(x, depthY, false);
    iD->scaleX = iD->scaleY = look.scale;
    iShadow->scaleX = iShadow->scaleY = look.scale;
    Device->tint = {look.darken, look.darken, look.darken};
    Blurs->tint = Device->tint;
    Blurs->alpha = look.blurOpacity;
    // The sharp and blurred copies are cross-faded, their opacities adding up to 1.
    Device->alpha = 1 - look.blurOpacity;
    // Smaller, more distant heaters are also made fainter: scale 0.8 gives 0.72.
    iD->alpha = look.scale < 0.9 ? (look.scale + 0.1) * 0.8 : 1;
    iValue = look.volume;
    iValueX = look.pan;
}

void iHeater::applyTilt() {
    const QPointF zax = iLabs->iProgZax(y);
    Zaxx = zax.x();
    Zaxy = zax.y();
    // A linked drawing stays where ref put it, and a sliding or lifted one belongs to
    // slideDrawing; the shadow follows the tilt in either case.
    if (!iIsLink && !isLeging) {
        iD->x = Zaxx;
        iD->y = Zaxy;
    }
    iShadow->x = Zaxx;
    iShadow->y = Zaxy + kShadowY;
}

void iHeater::iProg() {
    if (!iLife) return;
    applyTilt();
    if (iIsIgn) iHeatDv();
    placeFlameUnder(leakToObj && leakToObj->iLife ? leakToObj : nullptr);
}

void iHeater::placeFlameUnder(const iBase* vessel) {
    iHeaterFlame& flame = *iFire;
    if (!vessel) {
        flame.ceiling.reset();
        return;
    }
    // Goes through stage space because vessel and flame have different parents and scales.
    flame.ceiling = flame.stageToLocal(vessel->localToStage(QPointF())).y();
}

void iHeater::iHeatDv() {
    if (!leakToObj || !leakToObj->iLife) return;
    auto* device = dynamic_cast<cDevice*>(leakToObj->cDv.get());
    // y grows downwards, so a heater at 600 under a vessel at 437 is 163 below it and gives its
    // full temperature. A model that isn't a cDevice gets no heat.
    if (device) device->cHeat(flameAt(MaxCap(), y - leakToObj->y));
}

void iHeater::letGoOfHolder() {
    iIsLink = false;
    if (iLink) iLink->iDisLink(*this);
    iLink = nullptr;
}

void iHeater::iDrag(int /*touchId*/) {
    Stage* stage = iLabs->stage();
    if (!stage || !iLife) return;
    drag_.start(*stage);
    if (iLabs->iSelected() == this) iLabs->cancelAll();
    // Even a tap unlinks; iTestHit on release links the heater again if it still stands at a
    // holder.
    if (iLink) letGoOfHolder();
}

void iHeater::iTouchMove() {
    // Done once a drag, on its first move; iMove then stays set so that iStopDrag can tell a drag
    // from a tap.
    if (!iMove) {
        iLabs->cancelAll();
        slideDrawing(kRise);
        if (!iFirst && iLabs->iPans) {
            if (iLabs->iPans->trayPage() == 2) iLabs->iPans->doblack1();
            else if (iLabs->iPans->trayPage() == 3)
                iLabs->iPans->doblack2();
        }
    }
    // applyTilt leaves the drawing alone while it is lifted, so its sideways offset is kept up
    // here.
    iD->x = Zaxx;
    iMove = true;
    applyDepth(y);
}

void iHeater::slideDrawing(double lift) {
    Stage* stage = iLabs->stage();
    if (!stage) return;
    // A drag released early would otherwise leave the raising and the lowering handlers pulling
    // against each other.
    if (slide_) stage->removeFrameHandler(slide_);
    isLeging = true;
    // The handler may outlive the heater, so it checks this before touching any member.
    std::weak_ptr<DisplayObject> self = weak_from_this();
    slide_ = stage->runUntil([this, self, lift] {
        if (self.expired()) return true;
        // Worked out anew each frame, as the tilt may change on the way. With no tilt and a lift
        // of 10 the drawing goes to -3, -6, -9 and then snaps to -10.
        const double to = Zaxy - lift;
        const double step = iD->y > to ? -3 : 3;
        if (std::abs(iD->y - to) <= 3) {
            iD->y = to;
            isLeging = lift > 0; // still lifted while it is carried
            slide_ = 0;
            return true;
        }
        iD->y += step;
        return false;
    });
}

void iHeater::iStopDrag() {
    const bool moved = iMove;
    bool soundPlayed = false;
    if (moved) {
        slideDrawing(0);
        // A holder may have taken the heater during the drag; then no drop sound is played here.
        if (!iIsLink) {
            iLabs->playSound("inmDropHeater", iValue, iValueX);
            soundPlayed = true;
        }
    }
    iShadow->visible = true;
    iD->alpha = 1;
    iLabs->iSortDepth();
    if (iFirst) {
        if (iLabs->iPans) iLabs->iPans->iReset();
        // A new heater let go this high up is taken away again instead of being placed.
        if (y < 300) {
            iDelete(true);
            return;
        }
        if (!soundPlayed) iLabs->playSound("inmDropHeater", iValue, iValueX);
    } else if (!moved) {
        iLabs->iSelected(this);
    }
    // Without a move no slide was started to clear this flag, and the drawing would stop following
    // the tilt.
    if (!moved) isLeging = false;
    iTestHit();
    iFirst = false;
    iMove = false;
    // Checked last, after any link has been made, since linking may have to be undone by iDelete.
    if (x < 0 || x > 1024 || y < 0 || y > 768) iDelete(false);
}

void iHeater::iTestHit() {
    // A heater a tripod has already jumped onto stays where it is.
    if (iLink) return;
    if (iBase* holder = iLabs->iHitForHeater(*this)) iLabs->iLink(*holder, *this, 1);
}

void iHeater::ref(double holderY) {
    // Under a holder the drawing sits exactly on the heater's origin, without tilt or lift.
    iD->x = iD->y = 0;
    iShadow->x = 0;
    iShadow->y = kShadowY;
    applyDepth(holderY);
}

void iHeater::iSetDown() {
    iFirst = false;
    // Must come before applyTilt, which skips the drawing while this is set.
    isLeging = false;
    applyTilt();
    applyDepth(y);
}

void iHeater::iDelete(bool quiet) {
    // Makes a second call harmless, so the bench's count isn't lowered twice.
    if (!iLife) return;
    drag_.stop();
    // The holder is told while the heater is still on the bench, before iRemove.
    if (iLink) letGoOfHolder();
    iLabs->myReport->NewAction(ActionType::DELETE, iUID);
    iLabs->iDvNumSet(-1);
    iLabs->cancelAll();
    iLabs->iRemove(*this);
    if (quiet) iLabs->playSound("inmDelete", iValue, iValueX);
}

void iHeater::iForget(iBase& gone) {
    iBase::iForget(gone);
    // iProg reads this plain pointer every frame, so it must be dropped when its vessel goes.
    if (leakToObj == &gone) leakToObj = nullptr;
}

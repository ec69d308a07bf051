/*
 * Draws one matter record as a band in its container and keeps it in step with the record.
 * iRefresh checks life, remakes the look when the state code changes, then runs the steps for that
 * state; several of them use up a signal by resetting it in the record, so drawing changes the
 * record. DoSize picks the volume to show, advance moves the band towards it and fades it in, and
 * placeBands turns the shown volume into heights. leave ends it all and tells the container.
 */
#include "bench/iSub.h"

#include "bench/BubbleClip.h"
#include "bench/MistClip.h"
#include "bench/PrecipitateClip.h"
#include "bench/SubBand.h"
#include "bench/SubHost.h"
#include "bench/iFire.h"
#include "sim/cDomain.h"
#include "sim/cGroup.h"
#include "sim/cMatter.h"

#include <cmath>

namespace {

constexpr double kFullHeight = 85; // stage units of a full vessel
constexpr double kGasHeight = 220; // stage units, more than any vessel is high

} // namespace

// iName is read from cM because record has been moved from by then, so cM must stay declared
// before iName.
iSub::iSub(std::shared_ptr<cMatter> record, SubHost& container)
    : DisplayObject(record->cSignReturn()), cM(std::move(record)), iCtn(&container),
      iName(cM->cSignReturn()), iWdth(container.isTestTube() ? 40 : 94.55) {
    touchEnabled = false;
    sub_ = std::make_shared<DisplayObject>("Sub");
    subMuch_ = std::make_shared<DisplayObject>("SubMuch");
    lower_ = std::make_shared<SubBand>("bac3", SubBand::Part::Lower);
    body_ = std::make_shared<SubBand>("bac1", SubBand::Part::Body);
    upper_ = std::make_shared<SubBand>("bac2", SubBand::Part::Upper);
    surface_ = std::make_shared<SubSurfaceLine>();
    bubble_ = std::make_shared<BubbleClip>();
    precipitate_ = std::make_shared<PrecipitateClip>();
    mist_ = std::make_shared<MistClip>();
    for (const auto& band : {lower_, body_, upper_}) subMuch_->addChild(band);
    lower_->visible = upper_->visible = false; // the edges only place the body
    for (const DisplayObject::Ptr& part :
         {subMuch_, DisplayObject::Ptr(surface_), DisplayObject::Ptr(precipitate_),
          DisplayObject::Ptr(bubble_), DisplayObject::Ptr(mist_)})
        sub_->addChild(part);
    addChild(sub_);
    sub_->visible = false;
    iRefresh();
}

void iSub::iRefresh() {
    iScanLife();
    if (!iLife) return;
    if (iIsIgn && iF) iF->iProg();
    // Colour and pattern are taken from the record only when its state code changes. The tint of a
    // solution is set on each refresh instead, since it depends on the water.
    if (cM->cState != iPreState) {
        iShow();
        iPreState = cM->cState;
    }
    switch (cM->cState) {
    case 1:
        DoIf();
        DoSize();
        DoSurf(true);
        DoMist();
        break;
    case 2:
        // DoBubble changes what is visible without calling showIfSeen, so it comes before DoSize,
        // which ends in that call.
        DoBubble();
        DoSize();
        DoSurf(false);
        DoEva();
        break;
    case 3:
        DoIf();
        break;
    case 4:
        DoBubble();
        DoPrec();
        DoSize();
        DoSurf(false);
        tintSolution();
        break;
    default:
        break;
    }
}

void iSub::iShow() {
    const int state = cM->cState;
    const int was = frame_;
    BandLook look = body_->look;
    look.state = state;
    switch (state) {
    case 2:
        frame_ = 3;
        if (was != 3) bubble_->alpha = 0;
        look.color = static_cast<QRgb>(cM->cColor);
        look.pattern = static_cast<int>(cM->cPtn2);
        // A cAlp2 of 1 counts as not given: with cAlp 0.6 the liquid then gets 0.6, while a cAlp2
        // of 0.3 is used as it is.
        look.colorAlpha = cM->cAlp2 != 1 ? cM->cAlp2 : cM->cAlp;
        break;
    case 1:
        frame_ = 2;
        // A new solid grows in through DoSize instead of fading. cNew is still set here because
        // DoSize, which clears it, runs after iShow.
        if (was != 2 && !cM->cNew) fadeFrom(0);
        look.color = static_cast<QRgb>(cM->cColor);
        look.pattern = static_cast<int>(cM->cPtn1);
        look.colorAlpha = cM->cAlp;
        break;
    case 3:
        frame_ = 4;
        if (was != 4) fadeFrom(0);
        surface_->visible = false; // a gas has no surface
        look.color = static_cast<QRgb>(cM->cColor);
        look.colorAlpha = (cM->cColor & 0xFFFFFF) == 0xFFFFFF ? 0 : 0.2;
        body_->height = kGasHeight; // a gas fills the room above the rest, cut at the rim
        break;
    case 4:
        frame_ = 3;
        // Liquid and dissolved share frame 3, so a liquid that turns into a dissolved record does
        // not fade in again.
        if (was != 3) {
            bubble_->alpha = 0;
            fadeFrom(0);
        }
        look.color = static_cast<QRgb>(cM->cSoluColor);
        look.pattern = 1;
        break;
    default:
        frame_ = 1;
    }
    body_->look = look;
    surface_->color = look.color;
    showIfSeen();
}

void iSub::showIfSeen() {
    // A colourless gas or an empty band draws nothing: it stays out of the drawing pass. A
    // flame or a mist shows however little of the record there is.
    const bool flameOrMist = iIsIgn || mist_->visible;
    const bool seen =
        frame_ != 1 &&
        (body_->look.colorAlpha > 0 || flameOrMist || precipitate_->visible || bubble_->visible) &&
        (body_->height > 0 || frame_ == 4 || flameOrMist);
    if (sub_->visible != seen) sub_->visible = seen;
}

void iSub::fadeFrom(double start) {
    alpha = start;
    fading_ = true;
}

void iSub::advance() {
    if (fading_) {
        const double step = cM->cMix ? 0.03 : cM->cState == 4 ? 0.006 : 0.04;
        alpha = std::min(1.0, alpha + step);
        fading_ = alpha < 1;
    }
    if (!isAdding || !iLife) return;
    const double target = targetVol_;
    // Aiming 5 mL past the target lets the shrinking steps reach it; aimed at the target itself
    // they would only creep closer. From 0 towards 50 the volume goes 16.5, 28.05, 36.1 and so on,
    // and the seventh step passes 50 and is cut back to it.
    if (realSize < target) realSize += (target + 5 - realSize) * 0.3;
    if (realSize >= target) {
        realSize = target;
        last_vol = target;
        isAdding = false;
    }
    placeBands(isAdding ? realSize : target);
}

void iSub::DoSize() {
    double v = cM->cVol;
    if (cM->cState == 4) {
        const cMatter* water = iCtn->contents().cGetWater();
        v = water ? water->cVol : cM->cVol;
    }
    targetVol_ = v;
    if (cM->cNew) {
        isAdding = true;
        cM->cNew = false;
    } else if (v > last_vol + 10 && !isAdding) {
        // A rise of more than 10 mL grows in from the last settled volume, while smaller rises and
        // falls show at once. From 20 mL, 28 appears directly but 35 is grown to.
        isAdding = true;
        realSize = last_vol;
    }
    if (!isAdding) last_vol = v;
    placeBands(isAdding ? realSize : v);
}

void iSub::placeBands(double shownVolume) {
    // A full vessel's contents stand 85 high, or reach the rim of a shallower one.
    const double capacity = iCtn->capacity();
    const double full = std::min(kFullHeight, iCtn->insideDepth());
    // With a capacity of 250 and full at 85, 100 mL stands 100 / 250 * 85 = 34 units high. A
    // capacity of 0 gives no height instead of a division by zero.
    const double height = capacity > 0 ? std::round(shownVolume / capacity * full) : 0;
    const double tilt = iCtn->bodyTilt();
    // The level cuts a tilted vessel wider: at -45 degrees 94.55 becomes about 133.7. From -60
    // down the width stays at double, the value the cosine gives at -60, so it cannot grow without
    // bound near -90.
    const double width = tilt > -60 ? iWdth / std::cos(tilt * M_PI / 180) : 2 * iWdth;
    for (SubBand* band : {lower_.get(), body_.get(), upper_.get()}) band->width = width;
    body_->height = height;
    body_->y = -lower_->height;
    upper_->y = body_->y - height;
    surface_->width = width;
    surface_->y = body_->y - height;
    bubble_->width = precipitate_->width = mist_->width = width;
    bubble_->height = precipitate_->height = height;
    if (iF) iF->y = cM->cState == 3 ? 0 : surface_->y;
    showIfSeen();
}

void iSub::DoSurf(bool always) {
    surface_->visible = always || cM->cIsSurf;
}

void iSub::DoBubble() {
    if (cM->cMix || cM->cBubbleD) {
        bubble_->gotoAndStop(cM->cMix ? 2 : 1);
        bubble_->visible = true;
        bubble_->alpha = 1;
        cM->cBubbleD = false;
        return;
    }
    bubble_->visible = false;
}

void iSub::DoPrec() {
    if (!cM->cPrec) return;
    precipitate_->color = QColor::fromRgb(static_cast<QRgb>(cM->cPrecColor));
    // A repeated signal only recolours a precipitate already showing; restarting the clip would
    // throw it back to its start each time.
    if (!precipitate_->visible) precipitate_->gotoAndPlay(2);
    precipitate_->visible = true;
    cM->cPrec = false;
}

void iSub::DoMist() {
    if (!cM->cMist) return;
    mist_->color = QColor::fromRgb(static_cast<QRgb>(cM->cMistColor));
    mist_->gotoAndPlay(2);
    mist_->visible = true;
    cM->cMist = false;
    showIfSeen();
}

void iSub::DoEva() {
    if (cM->cEva > 0) {
        iCtn->doEffect(this, "Smoke");
        cM->cEva = 0;
        return;
    }
    iCtn->doEffect(this, "");
}

// The signal is used up here, so the flame lasts only while the record raises it again before the
// next refresh. A refresh that finds it down removes the flame. Colour, opacity and effect are
// read once, when the flame is lit.
void iSub::DoIf() {
    if (cM->cIsIgn && cM->cLife) {
        if (!iCtn->world().sIgn) return; // the signal stays set, nothing shows
        if (!iIsIgn) {
            iF = std::make_shared<iFire>();
            iF->color = QColor::fromRgb(static_cast<QRgb>(cM->cIgnCol));
            iF->alpha = cM->cIgnAlp >= 1 || cM->cIgnAlp <= 0 ? 1 : cM->cIgnAlp;
            iF->scaleY = 0.5;
            iF->y = cM->cState == 3 ? 0 : surface_->y;
            addChild(iF);
            showIfSeen();
            iCtn->doEffect(this, cM->cEff == 0 ? "Glow"
                                               : "E" + std::to_string(static_cast<int>(cM->cEff)));
        }
        iIsIgn = true;
        cM->cIsIgn = false;
        return;
    }
    if (!iIsIgn) return;
    removeChild(iF);
    iF.reset();
    iIsIgn = false;
    iCtn->doEffect(this, "");
}

void iSub::tintSolution() {
    body_->look.colorAlpha = tintOf(*cM, iCtn->contents().cGetWater());
    showIfSeen();
}

double iSub::tintOf(const cMatter& solute, const cMatter* water) {
    if ((solute.cSoluColor & 0xFFFFFF) == 0xFFFFFF) return 0;
    double saturated = 1; // how near saturation the solution is, 0 to 1
    // Without water or a solubility the solution counts as saturated. Otherwise 1 of solute in 100
    // of water with cSolu 20 gives 0.01 / 0.2 = 0.05, for which absorbed returns about 0.45 of
    // cAlp4.
    if (water && water->cVol > 0 && solute.cSolu > 0)
        saturated = std::min(1.0, solute.cVol / water->cVol / (solute.cSolu / 100));
    return solute.cAlp4 * absorbed(saturated);
}

double iSub::absorbed(double saturated) {
    // Light through a solution fades exponentially with its strength, so a few per cent of a
    // coloured salt already colours the water plainly and a saturated one is deepest.
    constexpr double kDepth = 12; // how many e-folds of light a saturated solution takes
    return (1 - std::exp(-kDepth * saturated)) / (1 - std::exp(-kDepth));
}

double iSub::iGetHt(int n) const {
    if (!iLife || cM->cState == 3 || cM->cState == 0) return 0;
    return n == 2 ? body_->height : body_->height / 2;
}

void iSub::iScanLife() {
    if (iLife && !cM->cLife) leave();
}

void iSub::iRemove() {
    if (iLife) leave();
}

// Both callers check iLife first, and it is cleared before the container is told, so a call back
// into iRemove from there does nothing.
void iSub::leave() {
    if (iF) {
        removeChild(iF);
        iF.reset();
    }
    // What it asked for stops with it.
    iCtn->doEffect(this, "");
    iIsIgn = false;
    fading_ = false;
    iLife = false;
    frame_ = 1;
    sub_->visible = false;
    iCtn->iRemove(iName);
}

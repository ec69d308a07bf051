/*
 * Runs a wipe of the bench with a handle, mClean, that doExp shows. Dragging the handle right
 * passes the steps to the lab's iCleanMove; Clean then starts a frame handler that glides on,
 * calls iClear and hides the handle through reset. touchId_ ties the drag to one finger, with -1
 * for none.
 */
#include "panel/CleanUp.h"

#include "bench/iBase.h"
#include "bench/iLab.h"
#include "panel/iPan.h"
#include "platform/gui/Stage.h"

#include <algorithm>

CleanUp::CleanUp(iPan& pan) : mClean(*pan.mClean), pan_(pan) {
    std::weak_ptr<bool> alive = alive_;
    pan_.iStage.on(TouchKind::Move, [this, alive](const TouchEvent& e) {
        if (!alive.expired() && e.id == touchId_) cleanmove(e);
    });
    pan_.iStage.on(TouchKind::End, [this, alive](const TouchEvent& e) {
        if (!alive.expired() && e.id == touchId_) cleanup(e);
    });
    mClean.on(TouchKind::Begin, [this](const TouchEvent& e) { cleandown(e); });
    reset();
}

// The stage may be gone already: the sweep and the listeners check `alive_` instead.
CleanUp::~CleanUp() = default;

void CleanUp::doExp(iBase& exploded) {
    mClean.visible = true;
    mClean.touchEnabled = true;
    // cleandown ignores presses on the object while the handle is hidden.
    exploded.on(TouchKind::Begin, [this](const TouchEvent& e) { cleandown(e); });
}

void CleanUp::cleandown(const TouchEvent& event) {
    if (!mClean.visible || !mClean.touchEnabled || dragging()) return;
    touchId_ = event.id;
    mcleanX = event.stagePos.x();
    minitcleanX = mClean.x;
}

void CleanUp::cleanmove(const TouchEvent& event) {
    const double px = event.stagePos.x();
    // The handle cannot go left of where this drag began.
    mClean.x = std::clamp(mClean.x + px - mcleanX, minitcleanX, kMaxX);
    if (mClean.x > minitcleanX) pan_.myLab.iCleanMove(px - mcleanX);
    mcleanX = px;
}

void CleanUp::cleanup(const TouchEvent& event) {
    touchId_ = -1;
    if (event.stagePos.x() > mcleanX) Clean();
}

void CleanUp::Clean() {
    // Blocks a new drag during the sweep.
    mClean.touchEnabled = false;
    if (!sweep_) sweep_ = pan_.iStage.addFrameHandler([this] { cleanevent(); });
}

void CleanUp::cleanevent() {
    mClean.x += (kSweepTo - mClean.x) * 0.2;
    // Each frame covers a fifth of what is left: 0.2, 0.36, then 0.488 of the way. The target is
    // approached and not reached, so kSweepDone must be below kSweepTo.
    const double step = (kSweepTo - cleaningx) * 0.2;
    pan_.myLab.iCleanMove(step);
    cleaningx += step;
    if (cleaningx <= kSweepDone) return;
    pan_.myLab.iClear(1);
    reset();
}

void CleanUp::reset() {
    if (sweep_) pan_.iStage.removeFrameHandler(sweep_);
    sweep_ = 0;
    touchId_ = -1;
    cleaningx = 0;
    mClean.visible = false;
    mClean.touchEnabled = true;
    mClean.x = kRestX;
}

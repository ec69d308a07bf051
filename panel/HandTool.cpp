/*
 * Runs the life of a tool held by one finger, from the press to the lift, and calls the derived
 * tool's hooks along the way. The stage's move and end events reach every tool, and each reacts
 * only to the finger it stored in start(). Lifting that finger and calling stop() both end in
 * finish(), which undoes what start() set up.
 */
#include "panel/HandTool.h"

#include "bench/iBase.h"
#include "bench/iLab.h"
#include "bench/iReport.h"
#include "panel/MenuClip.h"
#include "panel/iPan.h"
#include "platform/gui/Stage.h"

HandTool::HandTool(iPan& owner, std::string buttonName, std::string markName)
    : button(std::move(buttonName)), mark(std::move(markName)), pan(owner) {
    // The listeners stay registered with the stage, so they check this weak pointer before they
    // touch the tool, which may have been destroyed by then.
    std::weak_ptr<bool> alive = alive_;
    pan.iStage.on(TouchKind::Move, [this, alive](const TouchEvent& e) {
        if (!alive.expired()) onMove(e);
    });
    pan.iStage.on(TouchKind::End, [this, alive](const TouchEvent& e) {
        if (!alive.expired()) onEnd(e);
    });
}

// The stage may be gone already: frame handlers and listeners check `alive_` instead.
HandTool::~HandTool() = default;

// Gives null once the apparatus has been destroyed, as only a weak pointer to it is kept.
iBase* HandTool::contact() const {
    return dynamic_cast<iBase*>(contact_.lock().get());
}

void HandTool::start(const TouchEvent& event) {
    if (held()) return;
    if (excludes && excludes->held()) excludes->stop();
    pan.d_quit();
    pan.myLab.cancelAll();
    if (forgetsHighlight()) pan.forgetHighlight();
    // Finger, position and contact are set before begin(), since a tool may read touchId() there,
    // as the dropper does.
    touchId_ = event.id;
    at_ = event.stagePos;
    contact_.reset();
    showMark(true);
    setBenchFlag(true);
    begin(at_);
    if (wantsFrames())
        frameHandler_ = pan.iStage.addFrameHandler([this, alive = std::weak_ptr<bool>(alive_)] {
            if (!alive.expired() && held()) frame();
        });
}

void HandTool::stop() {
    if (held()) finish();
}

void HandTool::onMove(const TouchEvent& event) {
    if (!held() || event.id != touchId_) return;
    at_ = event.stagePos;
    move(at_);
}

void HandTool::onEnd(const TouchEvent& event) {
    if (!held() || event.id != touchId_) return;
    at_ = event.stagePos;
    finish();
}

void HandTool::finish() {
    // Comes first, while the finger and the contact are still known to the derived tool.
    end();
    if (frameHandler_) pan.iStage.removeFrameHandler(frameHandler_);
    frameHandler_ = 0;
    touchId_ = -1;
    contact_.reset();
    setBenchFlag(false);
    showMark(false);
    pan.restoreHighlight();
}

// Reports a change only, so an action is logged once per visit and not on every frame. Going from
// A straight to B gives entered B and left A; going from A to empty bench gives left A alone.
HandTool::ContactChange HandTool::noteContact(iBase* under, const char* action) {
    iBase* before = contact();
    if (under == before) return {};
    contact_ = under ? std::weak_ptr<DisplayObject>(under->weak_from_this())
                     : std::weak_ptr<DisplayObject>();
    if (under && action && under->isContainer()) pan.myLab.myReport->NewAction(action, under->iUID);
    return {under, before};
}

void HandTool::showMark(bool shown) {
    if (DisplayObject* marker = pan.iMenu->page("Tool")->child(mark)) marker->visible = shown;
}

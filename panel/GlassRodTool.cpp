/*
 * Carries the glass rod with the finger and, over a container, stands it there and turns sideways
 * movement into stirring. Each move finds the container, ends the stirring of one just left, then
 * feeds the finger's x to stir, whose answer switches the mixing and whose angle tilts the rod.
 */
#include "panel/GlassRodTool.h"

#include "bench/ActionType.h"
#include "bench/iDevice.h"
#include "bench/iLab.h"
#include "panel/GlassRod.h"
#include "panel/iPan.h"
#include "sim/cDevice.h"

GlassRodTool::GlassRodTool(iPan& owner)
    : HandTool(owner, "btnGl", "mGr"), iGr(std::make_shared<GlassRod>()) {
    iGr->visible = false;
    pan.addChild(iGr);
}

const Clip* GlassRodTool::picture() const {
    return iGr.get();
}

void GlassRodTool::describe(nlohmann::json& state) const {
    state["angle"] = stir.angle;
    state["stirring"] = stirring;
}

void GlassRodTool::setBenchFlag(bool on) {
    pan.myLab.iGr = on;
}

void GlassRodTool::d_gr(QPointF at) {
    upright();
    iGr->visible = true;
    iGr->x = at.x();
    iGr->y = at.y();
}

void GlassRodTool::moveGr(QPointF at) {
    // Looks 50 units below the finger. Apparatus that is not an iDevice becomes null here and is
    // treated like empty bench.
    auto* container =
        dynamic_cast<iDevice*>(pan.myLab.iHitToolPoint(QPointF(at.x(), at.y() + kReach)));
    const ContactChange change = noteContact(container, ActionType::STIR);
    if (change.left) {
        // The old container must stop mixing before the new one is handled, as one move can go
        // straight from one to the other.
        setStirring(change.left, false);
        upright();
    }
    if (!container) {
        iGr->x = at.x();
        iGr->y = at.y();
        return;
    }
    if (change.entered) iGr->Rotation->visible = true;
    // From here the rod is fixed to the container and no longer follows the finger, whose sideways
    // movement only tilts it.
    iGr->x = container->x + container->iD->x;
    iGr->y = container->y + kStand;
    setStirring(container, stir.move(at.x(), container->x));
    iGr->turn(stir.angle);
}

void GlassRodTool::setStirring(iBase* container, bool on) {
    if (auto* device = dynamic_cast<iDevice*>(container)) device->device->cMix(on);
    stirring = on;
}

// Upright and still, the hint hidden.
void GlassRodTool::upright() {
    stir.reset();
    iGr->turn(0);
    iGr->Rotation->visible = false;
}

void GlassRodTool::stopGr() {
    // contact() still answers here because HandTool::finish calls end() before it clears the
    // contact. Otherwise the container would go on mixing after the rod is gone.
    if (stirring) setStirring(contact(), false);
    upright();
    iGr->visible = false;
}

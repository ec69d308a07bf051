/*
 * Carries a thermometer picture with the finger and reads whatever container lies under it.
 * Touches only show, move or hide the picture; the reading is taken in the frame step, so it keeps
 * up with a changing temperature even while the finger rests.
 */
#include "panel/ThermometerTool.h"

#include "bench/ActionType.h"
#include "bench/iDevice.h"
#include "bench/iLab.h"
#include "panel/Thermometer.h"
#include "panel/ThermometerText.h"
#include "panel/iPan.h"
#include "platform/gui/TextField.h"

ThermometerTool::ThermometerTool(iPan& owner)
    : HandTool(owner, "btnTh", "mDt"), iDt(std::make_shared<Thermometer>()) {
    iDt->visible = false;
    pan.addChild(iDt);
}

const Clip* ThermometerTool::picture() const {
    return iDt.get();
}

void ThermometerTool::describe(nlohmann::json& state) const {
    state["text"] = text();
}

std::string ThermometerTool::text() const {
    return iDt->Value->visible ? iDt->txtVal->text().toStdString() : std::string{};
}

void ThermometerTool::setBenchFlag(bool on) {
    pan.myLab.iDt = on;
}

void ThermometerTool::d_dt(QPointF at) {
    iDt->visible = true;
    follow(at);
}

void ThermometerTool::follow(QPointF at) {
    iDt->x = at.x();
    iDt->y = at.y();
}

void ThermometerTool::moveDt() {
    // The test point is the picture's origin, where the finger is, not the bulb. The cast gives
    // null for no hit and for a hit that is no iDevice.
    auto* container = dynamic_cast<iDevice*>(pan.myLab.iHitTool(QPointF(iDt->x, iDt->y)));
    // Reported before the early return, so a null contact is passed on too.
    noteContact(container, ActionType::TESTDT);
    iDt->Value->visible = container != nullptr;
    if (!container) return;
    iDt->celsius = container->iGetTemp();
    iDt->txtVal->setText(QString::fromStdString(thermometerText(iDt->celsius)));
}

void ThermometerTool::stopDt() {
    iDt->Value->visible = false;
    iDt->visible = false;
}

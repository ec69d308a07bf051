#include "panel/ThermometerTool.h"

#include "bench/ActionType.h"
#include "bench/iDevice.h"
#include "bench/iLab.h"
#include "bench/iReport.h"
#include "panel/Thermometer.h"
#include "panel/ThermometerText.h"
#include "platform/gui/TextField.h"

ThermometerTool::ThermometerTool(iLab& bench) : myLab(bench), iDt(std::make_shared<Thermometer>()) {
    iDt->visible = false;
}

void ThermometerTool::d_dt(QPointF finger) {
    myLab.iDt = true;
    iDt->visible = true;
    follow(finger);
}

void ThermometerTool::follow(QPointF finger) {
    iDt->x = finger.x();
    iDt->y = finger.y();
}

void ThermometerTool::moveDt() {
    auto* container = dynamic_cast<iDevice*>(myLab.iHitTool(QPointF(iDt->x, iDt->y)));
    if (container != contact) iDting = false;
    contact = container;
    iDt->Value->visible = container != nullptr;
    if (!container) return;
    if (!iDting) {
        iDting = true;
        myLab.myReport->NewAction(ActionType::TESTDT, container->iUID);
    }
    iDt->celsius = container->iGetTemp();
    iDt->txtVal->setText(QString::fromStdString(thermometerText(iDt->celsius)));
}

void ThermometerTool::stopDt() {
    contact = nullptr;
    iDting = false;
    iDt->Value->visible = false;
    iDt->visible = false;
    myLab.iDt = false;
}

std::string ThermometerTool::text() const {
    return iDt->Value->visible ? iDt->txtVal->text().toStdString() : std::string{};
}

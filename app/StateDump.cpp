#include "app/StateDump.h"

#include "app/AppRoot.h"
#include "bench/iBase.h"
#include "bench/iDevice.h"
#include "bench/iLabelBg.h"
#include "bench/iLab.h"
#include "bench/iFml.h"
#include "bench/iControl.h"
#include "panel/ApparatusChooser.h"
#include "panel/ButtonSet.h"
#include "panel/SubstanceChooser.h"
#include "panel/iAms.h"
#include "panel/iPan.h"
#include "panel/panNote.h"
#include "platform/gui/TextField.h"
#include "bench/iReport.h"
#include "sim/Box.h"
#include "sim/cDevice.h"
#include "sim/cDeviceFigures.h"
#include "sim/cDomain.h"
#include "sim/cGroup.h"

namespace {

nlohmann::json settings(const cDomain& d) {
    return {{"cSpeed", d.cSpeed},     {"sTemp", d.sTemp},       {"sAtmN", d.sAtmN},
            {"sAtm", d.sAtm},         {"sAtmPct", d.sAtmPct},   {"sExp", d.sExp},
            {"sIgn", d.sIgn},         {"sFml", d.sFml},         {"sSound", d.sSound},
            {"sFilter", d.sFilter},   {"sIgnTemp", d.sIgnTemp}, {"sFrzTemp", d.sFrzTemp},
            {"sCircle", d.sCircle}};
}

// What a container view shows: pouring, tilt, lid and stoppers, effect and label lines.
void addContainerView(const iDevice& v, nlohmann::json& out) {
    nlohmann::json lines = nlohmann::json::array();
    if (v.label->isShow)
        for (const iLabelBg* line : v.label->lines())
            lines.push_back({{"name", line->nameText().toStdString()},
                             {"value", line->valueText().toStdString()}});
    out["pouring"] = v.iPouring;
    out["rotation"] = v.rotation();
    out["lid"] = v.iIsCap;
    out["stoppers"] = v.iLidNum;
    out["effect"] = v.iEffect;
    out["labels"] = lines;
}

nlohmann::json bench(const iLab& lab) {
    nlohmann::json list = nlohmann::json::array();
    for (const auto& v : lab.views()) {
        const auto* device = dynamic_cast<const cDevice*>(v->cDv.get());
        list.push_back({{"name", v->iName},
                        {"kind", v->iKind},
                        {"type", v->iType},
                        {"genre", v->iGenr},
                        {"uid", v->iUID},
                        {"x", v->x},
                        {"y", v->y},
                        {"alive", v->iLife},
                        {"exploded", v->iIsExp || (device && device->cMt->cIsExp)},
                        {"link", v->iLink ? nlohmann::json(v->iLink->iName) : nlohmann::json()}});
        if (const auto* container = dynamic_cast<const iDevice*>(v.get()))
            addContainerView(*container, list.back());
    }
    return list;
}

nlohmann::json containers(const iLab& lab) {
    nlohmann::json byName = nlohmann::json::object();
    for (const auto& v : lab.views())
        if (const auto* device = dynamic_cast<const cDevice*>(v->cDv.get()))
            byName[v->iName] = cDeviceFigures(*device);
    return byName;
}

nlohmann::json panel(const iPan& pan) {
    const SubstanceChooser& subs = *pan.subs;
    return {{"num", pan.num},
            {"menu", pan.menuPage()},
            {"tray", pan.trayPage()},
            {"equipStrip", pan.equip->strip->x},
            {"subStrip", subs.strip->x},
            {"tab", subs.iRankTp},
            {"tiles", subs.iEle.size()},
            {"note", subs.movNote->isOpen() ? subs.movNote->page() : std::string()},
            {"dragging", pan.iTap},
            {"amount", pan.Ams->visible ? pan.Ams->txtAmount->text().toStdString() +
                                              pan.Ams->txtAmount1->text().toStdString()
                                        : std::string()},
            {"iShowLabel", pan.iShowLabel},
            {"LabelType", pan.LabelType},
            {"iNewNum", pan.iNewNum},
            {"badge", pan.btnSet->NewNum->isShown() ? pan.btnSet->txtNum->text().toStdString()
                                                     : std::string{}}};
}

nlohmann::json overlay(const iControl& control) {
    return {{"page", control.page()},
            {"object", control.iDv ? nlohmann::json(control.iDv->iName) : nlohmann::json()},
            {"shown", control.iVisible}};
}

} // namespace

nlohmann::json stateDump(const AppRoot& root, long frame) {
    nlohmann::json out = {{"frame", frame}, {"built", root.Life}};
    if (!root.Life) return out;
    out["settings"] = settings(*root.myDomain);
    out["bench"] = bench(*root.myLab);
    const iBase* selected = root.myLab->iSelected();
    out["selected"] = selected ? nlohmann::json(selected->iName) : nlohmann::json();
    out["tilt"] = {root.myLab->rollingX, root.myLab->rollingY};
    out["containers"] = containers(*root.myLab);
    out["formulas"] = root.myLab->iFmls->iGetFml();
    out["panel"] = panel(*root.pPan);
    out["overlay"] = overlay(*root.myLab->iCtrl);
    out["report"] = root.myLab->myReport->DoReport();
    return out;
}

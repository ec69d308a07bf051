#include "app/StateDump.h"

#include "app/AppRoot.h"
#include "bench/iBase.h"
#include "bench/iLab.h"
#include "bench/iFml.h"
#include "panel/ButtonSet.h"
#include "panel/iPan.h"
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
    return {{"num", pan.num},
            {"menu", pan.menuPage()},
            {"tray", pan.trayPage()},
            {"iShowLabel", pan.iShowLabel},
            {"LabelType", pan.LabelType},
            {"iNewNum", pan.iNewNum},
            {"badge", pan.btnSet->NewNum->isShown() ? pan.btnSet->txtNum->text().toStdString()
                                                     : std::string{}}};
}

} // namespace

nlohmann::json stateDump(const AppRoot& root, long frame) {
    nlohmann::json out = {{"frame", frame}, {"built", root.Life}};
    if (!root.Life) return out;
    out["settings"] = settings(*root.myDomain);
    out["bench"] = bench(*root.myLab);
    out["tilt"] = {root.myLab->rollingX, root.myLab->rollingY};
    out["containers"] = containers(*root.myLab);
    out["formulas"] = root.myLab->iFmls->iGetFml();
    out["panel"] = panel(*root.pPan);
    out["report"] = root.myLab->myReport->DoReport();
    return out;
}

/*
 * Turns the running app into one JSON object by walking from the root to the domain, the lab's
 * views, the panel and the overlay. Small helpers each build one section, and stateDump puts the
 * sections together under fixed keys. What a view adds to its entry depends on its concrete type,
 * found by dynamic_cast, so a reader must expect some keys on some views only. Where a reference
 * to another view is empty, the key stays and holds null.
 */
#include "app/StateDump.h"

#include "app/AppRoot.h"
#include "bench/iBase.h"
#include "bench/iControl.h"
#include "bench/iDevice.h"
#include "bench/iDropper.h"
#include "bench/iFml.h"
#include "bench/iHeater.h"
#include "bench/iLab.h"
#include "bench/iLabelBg.h"
#include "bench/iReport.h"
#include "bench/iSteelRing.h"
#include "bench/iStructure.h"
#include "bench/iTube.h"
#include "panel/ApparatusChooser.h"
#include "panel/ButtonSet.h"
#include "panel/HandTool.h"
#include "panel/SubstanceChooser.h"
#include "panel/iAms.h"
#include "panel/iPan.h"
#include "panel/panNote.h"
#include "platform/gui/Clip.h"
#include "platform/gui/TextField.h"
#include "sim/Box.h"
#include "sim/cDevice.h"
#include "sim/cDeviceFigures.h"
#include "sim/cDomain.h"
#include "sim/cGroup.h"
#include "sim/cMatter.h"

namespace {

// Each inner pair starts with a string, so the nested braces become a JSON object and not an array
// of pairs.
nlohmann::json settings(const cDomain& d) {
    return {{"cSpeed", d.cSpeed},   {"sTemp", d.sTemp},       {"sAtmN", d.sAtmN},
            {"sAtm", d.sAtm},       {"sAtmPct", d.sAtmPct},   {"sExp", d.sExp},
            {"sIgn", d.sIgn},       {"sFml", d.sFml},         {"sSound", d.sSound},
            {"sFilter", d.sFilter}, {"sIgnTemp", d.sIgnTemp}, {"sFrzTemp", d.sFrzTemp},
            {"sCircle", d.sCircle}};
}

// What a container view shows: pouring, tilt, lid and stoppers, effect and label lines.
void addContainerView(const iDevice& v, nlohmann::json& out) {
    // Starts as an empty array, so a container whose label is hidden still has a "labels" key,
    // holding [].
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

// A null view gives JSON null, which a reader can tell from a view whose name is empty.
nlohmann::json viewName(const iBase* v) {
    return v ? nlohmann::json(v->iName) : nlohmann::json();
}

// A heater's flame and target, a holder's slots, a stand's ring and a tube's two ends.
void addHeaterOrHolder(const iBase& v, nlohmann::json& out) {
    // The tests are independent, not an else chain: a view gets the keys of every kind it matches,
    // and a view that matches none is left as it was.
    if (const auto* heater = dynamic_cast<const iHeater*>(&v)) {
        out["lit"] = heater->iIsIgn;
        out["target"] = viewName(heater->leakToObj);
    }
    // The two elements are a name or null each, so the braces make a two-element array. The order
    // is that of iLinkBox, and an empty slot keeps its place as null.
    if (v.isHolder()) out["slots"] = {viewName(v.iLinkBox[0].view), viewName(v.iLinkBox[1].view)};
    if (const auto* stand = dynamic_cast<const iStructure*>(&v)) out["ring"] = stand->iSr->height;
    if (const auto* tube = dynamic_cast<const iTube*>(&v)) {
        // An end's point is in the tube's own space, where it ignores how the tube is placed.
        // localToStage turns it into stage coordinates. An end joined to nothing still reports its
        // point, with a null view.
        auto end = [tube](const iBase* container, QPointF at) {
            const QPointF onStage = tube->localToStage(at);
            return nlohmann::json{{"view", viewName(container)},
                                  {"x", onStage.x()},
                                  {"y", onStage.y()}};
        };
        out["ends"] = {end(tube->iDv1, tube->firstEnd()), end(tube->iDv2, tube->secondEnd())};
        out["linking"] = tube->iLinking;
    }
}

nlohmann::json dropper(const iDropper& d) {
    nlohmann::json contents = nlohmann::json::array();
    // Null entries and matter whose cLife is off are passed over, so the array can be shorter than
    // cStack.
    for (const auto& m : d.contents().cStack)
        if (m && m->cLife)
            contents.push_back(
                {{"name", m->cName}, {"state", m->cState}, {"mass", m->cMass}, {"temp", m->cTemp}});
    return {{"name", d.iName},
            {"sucked", d.isSucked},
            {"frame", d.iAction->currentFrame()},
            {"over", viewName(d.leakToObj)},
            {"contents", contents}};
}

nlohmann::json bench(const iLab& lab) {
    nlohmann::json list = nlohmann::json::array();
    for (const auto& v : lab.views()) {
        // Null when the view's cDv is empty or is not a cDevice. The "exploded" test below relies
        // on this: it takes the view's own flag first and asks the matter only when there is a
        // device.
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
        // list.back() is the entry just pushed, so the type's own keys join the common ones. Both
        // calls must come before the next push_back, which may move the entries.
        if (const auto* container = dynamic_cast<const iDevice*>(v.get()))
            addContainerView(*container, list.back());
        addHeaterOrHolder(*v, list.back());
    }
    return list;
}

nlohmann::json containers(const iLab& lab) {
    nlohmann::json byName = nlohmann::json::object();
    // Views without a cDevice are left out. The key is the view's name, so of two views with the
    // same name the later one's figures stay.
    for (const auto& v : lab.views())
        if (const auto* device = dynamic_cast<const cDevice*>(v->cDv.get()))
            byName[v->iName] = cDeviceFigures(*device);
    return byName;
}

// Closed or hidden parts give an empty string here and not null: the note's page, the amount and
// the badge. The amount joins its two text fields with nothing between them, so "12" and "g" would
// read "12g".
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

// Every hand tool by its button: held, by which touch, over which apparatus, the picture's
// frame, and what the tool adds of its own.
nlohmann::json tools(const iPan& pan) {
    nlohmann::json byButton = nlohmann::json::object();
    for (const auto& [button, tool] : pan.tools) {
        // "touch" is read only while the tool is held and "frame" only when it has a picture;
        // otherwise each is null. describe then gets the object with these four keys already in
        // it.
        nlohmann::json state = {
            {"held", tool->held()},
            {"touch", tool->held() ? nlohmann::json(tool->touchId()) : nlohmann::json()},
            {"over", viewName(tool->contact())},
            {"frame", tool->picture() ? nlohmann::json(tool->picture()->currentFrame())
                                      : nlohmann::json()}};
        tool->describe(state);
        byButton[button] = state;
    }
    return byButton;
}

nlohmann::json overlay(const iControl& control) {
    // "object" is null when the overlay has no apparatus, while "page" and "shown" are present
    // either way.
    return {{"page", control.page()},
            {"object", control.iDv ? nlohmann::json(control.iDv->iName) : nlohmann::json()},
            {"shown", control.iVisible}};
}

} // namespace

nlohmann::json stateDump(const AppRoot& root, long frame) {
    nlohmann::json out = {{"frame", frame}, {"built", root.Life}};
    // Before the app is built the dump holds "frame" and "built" alone. Everything below
    // dereferences the domain, the lab and the panel, so this return must stay ahead of it.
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
    out["tools"] = tools(*root.pPan);
    // With no dropper out, the key is missing altogether, unlike "selected", which is then null.
    if (root.pPan->iDr) out["dropper"] = dropper(*root.pPan->iDr);
    out["report"] = root.myLab->myReport->DoReport();
    return out;
}

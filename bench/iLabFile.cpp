// The bench written as lab text and rebuilt from it.
#include "bench/iLab.h"

#include "bench/iBase.h"
#include "bench/iControl.h"
#include "bench/iDevice.h"
#include "bench/iFml.h"
#include "bench/iTube.h"
#include "db/Atmospheres.h"
#include "db/cDb.h"
#include "labfile/LabLoadable.h"
#include "labfile/LabText.h"
#include "sim/cDevice.h"
#include "sim/cDomain.h"
#include "sim/cGroup.h"
#include "sim/cMatter.h"

#include <algorithm>
#include <set>

namespace {

// The model kind and type a view kind is written with; none for kinds the text does not keep.
struct WrittenKind {
    const char* viewKind;
    const char* modelKind;
    const char* modelType; // none: the model's own type (containers)
};
constexpr WrittenKind kWritten[] = {
    {"iDevice", "cDevice", nullptr},   {"iHeater1", "cHeater", "Heater"},
    {"iHeater2", "cHeater", "Heater"}, {"iStructure", "cStructure", "SteelStand"},
    {"iTripod", "cTripod", "Tripod"},  {"iTube", "cTube", "Tube"},
};

const WrittenKind* writtenKindOf(const std::string& viewKind) {
    for (const WrittenKind& kind : kWritten)
        if (viewKind == kind.viewKind) return &kind;
    return nullptr;
}

constexpr double kKeptStep = 0.01; // °C: the text keeps temperatures to two decimals

// The first temperature the text keeps past `point`, and the last it keeps at or below it.
double keptAbove(double point) {
    const double kept = LabTextFormat::iRound(point);
    return kept > point ? kept : LabTextFormat::iRound(kept + kKeptStep);
}

double keptAtOrBelow(double point) {
    const double kept = LabTextFormat::iRound(point);
    return kept <= point ? kept : LabTextFormat::iRound(kept - kKeptStep);
}

// The temperature written for m: its own as the text keeps it, moved off a melting or boiling
// point into m's own state, since a matter read back on such a point takes the lower state and
// melting and boiling hold matter right there.
double writtenTemp(const cMatter& m) {
    const double kept = LabTextFormat::iRound(m.cTemp);
    switch (m.cState) {
    case 1:
        return std::min(kept, keptAtOrBelow(m.cMp));
    case 2: {
        const double lowest = keptAbove(m.cMp), highest = keptAtOrBelow(m.cBp);
        return lowest <= highest ? std::clamp(kept, lowest, highest) : kept;
    }
    case 3:
        return std::max(kept, keptAbove(m.cBp));
    default:
        return kept;
    }
}

std::vector<LabMatter> contentsOf(const iDevice& container) {
    std::vector<LabMatter> contents;
    // Traces that round to 0 g are left out: a load would sweep them at once.
    for (const auto& m : container.device->cMt->cStack)
        if (m && m->cLife && LabTextFormat::iRound(m->cMass) > 0)
            contents.push_back({m->cName, m->cMass, writtenTemp(*m), m->cDepth});
    return contents;
}

std::optional<LabRecord> recordOf(const iBase& v) {
    const WrittenKind* kind = writtenKindOf(v.iKind);
    if (!kind || !v.cDv) return std::nullopt;
    LabRecord r;
    r.name = v.iName;
    r.x = v.x;
    r.y = v.y;
    r.viewKind = v.iKind;
    r.modelType = kind->modelType ? kind->modelType : v.cDv->cType;
    r.modelKind = kind->modelKind;
    r.uid = v.iUID;
    if (const auto* container = dynamic_cast<const iDevice*>(&v)) {
        // A vessel pouring is written where it is drawn, lifted over the vessel it pours into.
        if (container->iPouring) r.y += iDevice::kPourLift;
        r.flag = container->iIsCap;
        r.contents = contentsOf(*container);
    } else if (const auto* heater = dynamic_cast<const Ignitable*>(&v)) {
        r.flag = heater->burning();
    }
    if (const auto* tube = dynamic_cast<const iTube*>(&v); tube && tube->iDv1 && tube->iDv2) {
        r.tube1 = tube->iDv1->iName;
        r.tube2 = tube->iDv2->iName;
    }
    return r;
}

} // namespace

std::string iLab::iCode() const {
    LabText lab;
    for (const auto& v : iBox_) {
        if (!v || !v->iLife || v->iIsExp) continue;
        if (auto record = recordOf(*v)) lab.records.push_back(std::move(*record));
    }
    lab.stripIds = iFmls->iGetFml();
    lab.stripCount = iFmls->iGetFmlN();
    lab.sTemp = cDm->sTemp;
    lab.sAtmN = cDm->sAtmN;
    lab.cSpeed = cDm->cSpeed;
    lab.sExp = cDm->sExp;
    return LabTextFormat::write(lab);
}

std::vector<std::string> iLab::iLoadMain(const std::string& text) {
    LabText lab = LabTextFormat::read(text);
    const LabBench bench{[this](const std::string& key) { return db->isPlainSubstance(key); },
                         [this](const std::string& type) { return db->cData.contains(type); },
                         [this](const std::string& name) {
                             const iBase* present = view(name);
                             return present && present->iLife ? present->iKind : std::string();
                         }};
    LabTextFormat::keepLoadable(lab, bench);
    std::vector<std::string> passedOver = std::move(lab.passedOver);
    if (lab.hasStrip) {
        iFmls->iLoad(lab.stripIds, lab.stripCount);
        // A reaction still running when the lab was saved is on the strip already.
        iFmlBox = lab.stripIds.empty() ? std::string() : lab.stripIds.back();
    }
    takeSettings(lab);
    std::vector<iBase*> loaded;
    for (const LabRecord& record : lab.records)
        if (iBase* v = loadRecord(record, passedOver)) loaded.push_back(v);
    finishLoad(loaded, passedOver);
    return passedOver;
}

void iLab::takeSettings(const std::string& text) {
    takeSettings(LabTextFormat::read(text));
}

void iLab::takeSettings(const LabText& lab) {
    if (lab.sTemp) cDm->sTemp = *lab.sTemp;
    // The atmosphere's gases come with its number, so that new vessels fill with its air.
    if (const auto preset = lab.sAtmN ? atmospherePreset(*lab.sAtmN) : std::nullopt) {
        cDm->sAtmN = preset->number;
        cDm->sAtm = preset->gases;
        cDm->sAtmPct = preset->fractions;
    } else if (lab.sAtmN) {
        cDm->sAtmN = *lab.sAtmN;
    }
    if (lab.cSpeed) cDm->cSpeed = *lab.cSpeed;
    if (lab.sExp) cDm->sExp = *lab.sExp;
}

iBase* iLab::loadRecord(const LabRecord& r, std::vector<std::string>& passedOver) {
    auto refuse = [&](const std::string& why) {
        passedOver.push_back("apparatus " + r.name + ": " + why);
        return nullptr;
    };
    if (!hasKind(r.viewKind)) return refuse("this bench has no view of the kind " + r.viewKind);
    auto contents = r.isContainer() ? cDm->cCreateGroup("G" + r.name) : nullptr;
    auto model = cDm->cCreate("D" + r.name, r.modelKind, contents, r.modelType);
    iBase* v = model ? iCreate(r.name, r.viewKind, model) : nullptr;
    if (!v) {
        if (model) cDm->cRemove2(model->cName);
        if (contents) cDm->cRemove2(contents->cName);
        return refuse("its model could not be made");
    }
    if (contents) fillContents(*contents, r);
    if (auto* container = dynamic_cast<iDevice*>(v); container && r.flag) container->iLidUp();
    if (r.isHeater() && r.flag) v->iDoIgn2();
    if (auto* tube = dynamic_cast<iTube*>(v)) {
        tube->iDvNm1 = r.tube1;
        tube->iDvNm2 = r.tube2;
    } else {
        v->iUID = r.uid;
    }
    v->x = r.x;
    v->y = r.y;
    return v;
}

void iLab::fillContents(cGroup& contents, const LabRecord& r) {
    // The stored contents hold the container's air: the room air a new model takes in goes.
    for (const auto& [position, air] : contents.cAddSubList) cDm->cRemove(air->registryKey());
    contents.cAddSubList.clear();
    std::vector<std::pair<std::shared_ptr<cMatter>, int>> made; // each with its stored layer
    std::set<int> waterLayers;
    for (const LabMatter& m : r.contents) {
        auto matter = cDm->cCreatMatter(m.name, m.mass, m.temp);
        if (!matter) continue;
        matter->cInitState();
        matter->cReAtt();
        if (matter->isWater()) waterLayers.insert(m.depth);
        made.emplace_back(matter, m.depth);
    }
    // In their stored order, so that records sharing a layer keep it; the layers are numbered
    // again as they are taken in. What was stored in the layer of liquid water was dissolved
    // in it, and stays so.
    int position = 0;
    for (const auto& [matter, depth] : made) {
        if (!matter->isWater() && matter->cSolu > 0 && waterLayers.contains(depth))
            matter->cFlowSolu(true);
        contents.cAddSub(matter, position++);
    }
    // In the stack at once, so that a save before the first step writes them.
    contents.cAddSubAll();
}

void iLab::finishLoad(const std::vector<iBase*>& loaded, std::vector<std::string>& passedOver) {
    auto isContainer = [this](const std::string& name) {
        const iBase* v = view(name);
        return v && v->iLife && v->isContainer();
    };
    // Stands and tripods first: a container or heater lands only on a holder already in its
    // place, and the text keeps the order the views were made in, not the order they stack.
    std::vector<iBase*> order = loaded;
    std::stable_partition(order.begin(), order.end(), [](const iBase* v) { return v->isHolder(); });
    for (iBase* v : order) {
        if (v->iKind != "iTube") {
            v->iTestHit();
            v->iSetDown();
            continue;
        }
        auto* tube = dynamic_cast<iTube*>(v);
        if (tube && tube->iDvNm1 != tube->iDvNm2 && isContainer(tube->iDvNm1) &&
            isContainer(tube->iDvNm2)) {
            v->iLinkUp();
            continue;
        }
        passedOver.push_back("tube " + v->iName + ": it names no pair of containers on the bench");
        cDm->cRemove2(v->cDv->cName);
        iRemove(*v);
    }
    iSortDepth();
}

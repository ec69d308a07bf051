/*
 * Steps one container of the simulation: its contents live in a cGroup, while the domain supplies
 * the atmosphere, the apparatus data and new matters. Each step compares the volume of the
 * contents with the capacity; a surplus spills from a free container or passes to linked ones, and
 * a free container with room is filled up with air. Only then do the contents exchange heat with
 * the container's temperature. Links are weak, so linked containers do not keep each other alive.
 */
#include "sim/cDevice.h"

#include "sim/ContainerView.h"
#include "sim/cDomain.h"
#include "sim/cGroup.h"
#include "sim/cMatter.h"

#include <algorithm>

namespace {

constexpr double kOpenDishRoom = 20;

} // namespace

cDevice::cDevice(std::shared_ptr<cGroup> contents, const std::string& type, cDomain& domain)
    : cMt(std::move(contents)), cFather(&domain) {
    // The order matters: cData is asked about this object once its type is set, and fillWithAir
    // reads the volume, temperature and atmosphere set before it.
    cKind = "cDevice";
    cType = type;
    cMt->cDv = this;
    cTemp = domain.sTemp;
    cMaxTemp = domain.cData(*this, "MaxTemp");
    cVol = domain.cData(*this, "Vol");
    cAtm = domain.sAtm;
    cAtmPct = domain.sAtmPct;
    fillWithAir();
}

bool cDevice::isFree() const {
    return !cLid && cType != "Dropper" && cLinkTo.empty() && !cIsLeak;
}

void cDevice::cExist() {
    // Passed on before the early return, so that the contents learn of the removal too.
    cMt->cLife = cLife;
    if (!cLife) return;
    cAtm = cFather->sAtm;
    cAtmPct = cFather->sAtmPct;

    const double v = cMt->cGetTotalVol();
    const double extra = isOpenDish() ? kOpenDishRoom : 0;
    // The margin of 10 keeps small changes from causing a spill or a refill. With a capacity of
    // 100, a closed shape spills above 110 and refills below 90; an open dish spills above 130 and
    // refills below 120.
    if (v > cVol + 10 + extra) {
        if (isFree()) overflow();
        if (!cLinkTo.empty()) transfer();
    } else if (v < cVol - 10 || (isOpenDish() && v < cVol + kOpenDishRoom)) {
        if (isFree()) fillWithAir();
    }

    cool();
    if (cMt->cMaxTemp > cMaxTemp) cMt->cIsExp = true;
}

void cDevice::fillWithAir() {
    // The constructor aside, cExist calls this just when room is above zero. Each gas starts with
    // no mass and gets its share as a volume: a room of 50 and a share of 0.2 give 10, which cFlow
    // turns into mass.
    const double room = cVol + (isOpenDish() ? kOpenDishRoom : 0) - cMt->cGetTotalVol();
    for (size_t i = 0; i < cAtm.size() && i < cAtmPct.size(); ++i) {
        auto gas = cFather->cCreatMatter(cAtm[i], 0, cTemp);
        if (!gas) continue;
        gas->cFlow(room * cAtmPct[i], FlowField::cVoltoMass);
        cMt->cAddSub(gas, 0);
    }
}

void cDevice::overflow() {
    // The top layer spills over. Stirred contents are all one layer, and only their gases go.
    const bool stirred = cMt->cIsMix;
    const int top = stirred ? 1 : 0;
    double topVol = 0;
    for (const cMatter* m : cMt->cGetSubAt(top))
        if (!stirred || m->cState == 3) topVol += m->cVol;
    // The share of the top layer that makes up the surplus: contents of 130 in a capacity of 100
    // with a top layer of 60 lose 30 / 60, or half of it. It is capped at the whole layer.
    const double fraction = std::min(1.0, (cMt->cGetTotalVol() - cVol) / topVol);
    if (stirred) cMt->cPopGasAtPct(top, fraction);
    else
        cMt->cPopSubAtPct(0, fraction);
}

void cDevice::transfer() {
    // Contents that have not stepped yet have counted no volume to weigh this one against,
    // so no gas passes to them.
    std::vector<std::shared_ptr<cDevice>> links;
    for (const auto& weak : cLinkTo)
        if (auto link = weak.lock(); link && link->cMt->cTime > 0) links.push_back(link);
    const double v = cMt->cGetTotalVol();
    double linkedVol = 0;
    for (const auto& link : links) linkedVol += link->cMt->cGetTotalVol();
    // The mean volume of this container and its links, less this one's capacity. With a capacity
    // of 100, contents of 160 and one link holding 100, it is 130 - 100 = 30, and the fraction
    // below is 1 - 30 / 60 = 0.5.
    const double average = (linkedVol + v) / static_cast<double>(links.size() + 1) - cVol;
    for (const auto& link : links) {
        if (!(v > link->cMt->cGetTotalVol() + 20)) continue;
        const double fraction = std::min(1 - average / (v - cVol), 1.0);
        if (!(fraction > 0)) continue;
        link->receive(cMt->cPopGasAtPct(0, fraction));
    }
}

void cDevice::receive(const std::vector<RemovedPart>& parts) {
    for (const RemovedPart& part : parts) {
        // The mixed gas takes the mass-weighted mean of the two temperatures.
        if (cMatter* same = cMt->firstLive(part.matter->cName, 3)) {
            cGroup::mixIn(*same, part.mass, part.temp);
            continue;
        }
        if (auto gas = cFather->cCreatMatter(part.matter->cName, part.mass, part.temp))
            cMt->cAddSub(gas, 1);
    }
}

void cDevice::cool() {
    cMt->cHeatLayers(cTemp, cMt->cCooledLayers());
}

double cDevice::cGetTemp() const {
    return cMt->cGetTemp();
}

double cDevice::cGetpH() const {
    return cMt->cGetpH();
}

void cDevice::cHeat(double target) {
    cMt->cHeatFromBelow(target);
}

void cDevice::cMix(bool on) {
    cMt->cMix(on);
}

void cDevice::cClear() {
    cMt->cClear();
}

// Returns the link's place in the list, which holds until cDisLink takes out an earlier one.
size_t cDevice::cLink(const std::shared_ptr<cDevice>& other) {
    cLinkTo.push_back(other);
    return cLinkTo.size() - 1;
}

bool cDevice::cHasLink(const ContainerView& view) const {
    const cDevice* device = view.cDv();
    return std::any_of(cLinkTo.begin(), cLinkTo.end(),
                       [device](const auto& weak) { return weak.lock().get() == device; });
}

void cDevice::cDisLink(size_t index) {
    if (index < cLinkTo.size()) cLinkTo.erase(cLinkTo.begin() + static_cast<std::ptrdiff_t>(index));
}

std::string cDevice::viewId() const {
    return iDv ? iDv->reportName() : std::string{};
}

// Container contents: heat exchange, heating a layer, the mean temperature and taking volume.
#include "sim/cDomain.h"
#include "sim/cGroup.h"
#include "sim/cMatter.h"

#include <algorithm>

void cGroup::cTryHeat(cMatter& a, cMatter& b) {
    if (a.cTemp != b.cTemp && a.cMass * b.cMass > 0) cTransHeat(a, b);
}

void cGroup::cTransHeat(cMatter& a, cMatter& b) {
    const double rate = cFather->cSpeed * cMixSpeed;
    const double toB = a.cH_R * (a.cTemp - b.cTemp) * rate;
    const double toA = b.cH_R * (b.cTemp - a.cTemp) * rate;
    a.cPreFlow(toA, b);
    b.cPreFlow(toB, a);
}

void cGroup::shareHeat(double joules, const std::vector<cMatter*>& matters) {
    double capacity = 0; // J/K
    for (const cMatter* m : matters)
        if (m->cMass > 0) capacity += m->cMass * m->cH_C / 1000;
    if (!(capacity > 0) || joules == 0) return;
    const double rise = joules / capacity;
    for (cMatter* m : matters)
        if (m->cMass > 0) m->cTemp += rise;
}

void cGroup::cTryThaw(cMatter& a, cMatter& b) {
    if (!a.cRow || a.cRow != b.cRow) return;
    if (a.cState == 1 && b.cState == 2) cThaw(a, b);
    else if (a.cState == 2 && b.cState == 1)
        cThaw(b, a);
}

void cGroup::cThaw(cMatter& solid, cMatter& liquid) {
    // A solid touching its own liquid draws the liquid toward the melting point: the heat
    // the liquid holds above it warms and then melts the solid; a solid colder than the
    // point freezes liquid onto itself, warmed by the latent heat set free.
    const double latent = solid.latentHeat(1, 2);
    if (!(latent > 0)) return;
    const double share = std::min(1.0, kContactRate * cFather->cSpeed * cMixSpeed);
    const double mp = solid.cMp;
    const double perKLiquid = liquid.cMass * liquid.cH_C / 1000; // J/K
    const double perKSolid = solid.cMass * solid.cH_C / 1000;
    const double given = share * std::max(0.0, liquid.cTemp - mp) * perKLiquid; // J
    const double deficit = std::max(0.0, mp - solid.cTemp) * perKSolid;         // J
    liquid.cTemp -= given / perKLiquid;
    const double warming = std::min(given, deficit);
    solid.cTemp += warming / perKSolid;
    const double melted = std::min(solid.cMass, (given - warming) / latent);
    if (melted > 0) {
        const double left = given - warming - melted * latent; // J once the solid is gone
        const double meltTemp = mp + left / (melted * solid.cH_C / 1000);
        liquid.cTemp = (liquid.cMass * liquid.cTemp + melted * meltTemp) / (liquid.cMass + melted);
        liquid.cMass += melted;
        solid.cMass -= melted;
        return;
    }
    if (liquid.cTemp > mp || deficit <= warming) return;
    const double frozen = std::min(liquid.cMass, share * (deficit - warming) / latent);
    if (!(frozen > 0)) return;
    const double total = solid.cMass + frozen;
    solid.cTemp =
        (solid.cMass * solid.cTemp + frozen * liquid.cTemp + frozen * latent * 1000 / solid.cH_C) /
        total;
    solid.cMass = total;
    liquid.cMass -= frozen;
}

cMatter* cGroup::cRunDepthAt(int depth) const {
    // The solvent of a layer takes the heat; what is dissolved in it follows by exchange.
    cMatter* first = nullptr;
    for (const auto& m : cStack) {
        if (m->cDepth != depth) continue;
        if (m->cState != 4) return m.get();
        if (!first) first = m.get();
    }
    return first;
}

void cGroup::cHeat(double target, int depth) {
    if (cMatter* m = cRunDepthAt(depth)) m->cPreFlow(0.1 * (target - m->cTemp), target);
}

double cGroup::cGetTemp() const {
    double total = 0;
    for (const auto& m : cStack) total += m->cMass;
    if (!(total > 0)) return 0;
    double temp = 0;
    for (const auto& m : cStack) temp += m->cMass / total * m->cTemp;
    return temp;
}

std::vector<RemovedPart> cGroup::cPopSubAtPct(int depth, double fraction) {
    std::vector<RemovedPart> removed;
    for (const auto& m : cStack) {
        if (m->cDepth != depth) continue;
        removed.push_back({m, fraction * m->cVol, m->cTemp, fraction * m->cMass});
        m->cFlow(fraction * m->cVol, FlowField::cVol);
    }
    return removed;
}

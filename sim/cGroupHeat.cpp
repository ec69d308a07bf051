// Container contents: heat exchange, heating a layer, the mean temperature and taking volume.
#include "sim/cDomain.h"
#include "sim/cGroup.h"
#include "sim/cMatter.h"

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

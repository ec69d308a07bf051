#include "bench/PourFlow.h"

#include "sim/cDomain.h"
#include "sim/cGroup.h"
#include "sim/cMatter.h"

#include <algorithm>

bool PourFlow::passes(int state, bool filtering) {
    return filtering ? state == 2 || state == 4 : state != 3;
}

int PourFlow::move(const cGroup& from, cGroup& to, cDomain& world, double volume, bool filtering) {
    int lastMoved = 0;
    const auto poured = from.cG(); // the records may change as they give
    for (const auto& m : poured) {
        if (!(m->cMass > 0) || !m->cLife || !PourFlow::passes(m->cState, filtering)) continue;
        const double available = m->cMass;
        const double wanted = m->cDensity * volume; // g
        cMatter* same = nullptr;
        for (const auto& t : to.cStack)
            if (t->cLife && t->cName == m->cName) {
                same = t.get();
                break;
            }
        if (same) {
            const double vol = available <= wanted ? available / m->cDensity : volume;
            const double before = same->cMass;
            m->cFlow(vol, FlowField::cVol);
            same->cFlow(-vol, FlowField::cVol);
            // What arrives mixes with what was there: the mass-weighted mean temperature.
            const double arrived = same->cMass - before;
            if (before + arrived > 0)
                same->cTemp = (before * same->cTemp + arrived * m->cTemp) / (before + arrived);
        } else {
            const double mass = std::min(available, wanted);
            const double temp = m->cTemp;
            m->cFlow(mass / m->cDensity, FlowField::cVol);
            if (auto arrived = world.cCreatMatter(m->cName, mass, temp)) to.cAddSub(arrived, 1);
        }
        lastMoved = m->cState;
    }
    return lastMoved;
}

/*
 * Works out what a volume takes from each record, then moves it. portions() only measures, and
 * give() changes both groups, so move() must finish the first before the second.
 */
#include "bench/PourFlow.h"

#include "sim/cGroup.h"
#include "sim/cMatter.h"

#include <algorithm>

bool PourFlow::passes(int state, bool filtering) {
    return filtering ? state == 2 || state == 4 : state != 3;
}

std::vector<PourFlow::Portion>
PourFlow::portions(const std::vector<std::shared_ptr<cMatter>>& records, double volume,
                   bool filtering) {
    auto gives = [&](const cMatter& m) {
        return m.cLife && m.cMass > 0 && passes(m.cState, filtering);
    };
    auto byVolume = [volume](const cMatter& m) { return std::min(m.cMass, m.cDensity * volume); };
    const auto water = std::find_if(records.begin(), records.end(),
                                    [&](const auto& m) { return m->isWater() && gives(*m); });
    // With 100 g of water at density 1, 10 mL gives a share of 0.1, so 5 g of solute gives 0.5 g.
    // gives() has ruled out zero mass, so the division holds.
    const double waterShare = water == records.end() ? 0 : byVolume(**water) / (*water)->cMass;
    std::vector<Portion> out;
    for (const auto& m : records) {
        if (!gives(*m)) continue;
        // Without water that passes, a solute is measured by its own density.
        const bool solute = m->cState == 4 && water != records.end();
        out.push_back({m, solute ? waterShare * m->cMass : byVolume(*m)});
    }
    return out;
}

void PourFlow::give(const std::vector<Portion>& portions, cGroup& to) {
    for (const Portion& p : portions) {
        cMatter& m = *p.matter;
        // The record may end at zero mass but is not removed here; later pours skip it.
        m.cMass = std::max(0.0, m.cMass - p.grams);
        m.cReAtt();
        to.cReceive(m, p.grams, m.cTemp);
    }
}

int PourFlow::move(const cGroup& from, cGroup& to, double volume, bool filtering) {
    // Every portion is measured before any is given: a solute's share follows the mass its
    // water had.
    const std::vector<Portion> poured = portions(from.cG(), volume, filtering);
    give(poured, to);
    return poured.empty() ? 0 : poured.back().matter->cState;
}

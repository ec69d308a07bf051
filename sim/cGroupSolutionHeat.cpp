// Container contents: the heat of solution, which what is dissolved holds as long as it stays
// dissolved and which changes as it dissolves more or its water comes or goes.
#include "sim/cGroup.h"
#include "sim/cMatter.h"

#include <algorithm>
#include <cmath>

double cGroup::solutionHeat(double perMillimole, double dissolved, double water) {
    // All of it in plenty of water, less as the water runs short (about a tenth less at ten
    // waters to one solute), none without water.
    if (!(dissolved > 0) || !(water > 0)) return 0;
    return 2 * perMillimole * dissolved * water / (water + dissolved);
}

void cGroup::settleSolutionHeat() {
    // The heat a solution holds follows from its solute and its water alone, so that
    // dissolving, coming out, diluting and boiling down, one way and back, make no heat. What
    // water that left paid already is not taken again, but it never sets heat free: a drop
    // under a gram pays out of the heat that cFlow gives it as if it weighed a gram.
    constexpr double kLeastHeat = 1e-6; // J; less waits until it has grown
    const cMatter* water = nullptr;
    std::optional<double> waters;    // mmol, looked for once a solute with such heat needs it
    double change = 0, perWater = 0; // J; J a millimole of water leaving
    for (const auto& m : cStack) {
        if (m->cState != 4 || m->cDisHeat == 0 || !m->cLife || !(m->cMass > 0)) continue;
        if (!waters) {
            water = cGetWater();
            waters = water ? water->millimoles() : 0;
        }
        const double solute = m->millimoles();
        const double holds = solutionHeat(m->cDisHeat, solute, *waters);
        if (*waters > 0)
            perWater += 2 * m->cDisHeat * solute * solute / std::pow(*waters + solute, 2);
        const double own = m->cSolHeat ? holds - *m->cSolHeat * m->cMass : 0;
        if (m->cSolHeat && std::abs(own) < kLeastHeat) continue;
        m->cSolHeat = holds / m->cMass;
        change += own;
    }
    const double freed = change < 0 ? std::min(0.0, change + prepaid_) : change;
    prepaid_ = 0;
    bindingWater_ = water;
    binding_ = water ? perWater * 1000 / water->cMm : 0;
    if (std::abs(freed) >= kLeastHeat) shareInSolution({}, freed);
}

void cGroup::shareInSolution(std::vector<cMatter*> parts, double joules) {
    if (joules == 0) return;
    // The parts and the solution share it: everything dissolved, and all the water that is
    // not steam, the ice it froze into as well. What lies beside the solution is left to take
    // its share by exchange: a heater keeps a boiling solution warm, and so pays for boiling it
    // down, but not the salt that settles under it. What comes out where no water is left
    // takes back alone what it set free, so that no heat is pumped from one record to others.
    for (const auto& m : cStack) {
        if (!m->cLife || !(m->cMass > 0)) continue;
        const bool inSolution = m->cState == 4 || (m->cState != 3 && m->cRow && m->cRow->isWater);
        const bool counted = std::find(parts.begin(), parts.end(), m.get()) != parts.end();
        if (inSolution && !counted) parts.push_back(m.get());
    }
    // Under a gram they take it as a gram would, as cFlow warms a record: the last milligrams
    // of a solution drying out took back what its water had carried off and went to -273 C.
    double grams = 0;
    for (const cMatter* m : parts) grams += std::max(0.0, m->cMass);
    shareHeat(joules * std::min(1.0, grams), parts);
}

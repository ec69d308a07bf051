// Container contents: a mixture made beforehand poured in.
#include "sim/cDomain.h"
#include "sim/cGroup.h"
#include "sim/cMatter.h"

#include <algorithm>

void cGroup::cAddMixture(const std::vector<std::pair<std::string, double>>& parts, double temp,
                         int position) {
    std::vector<std::shared_ptr<cMatter>> made;
    double water = 0, waters = 0; // g, mmol
    for (const auto& [key, grams] : parts)
        if (auto m = cFather->cCreatMatter(key, grams, temp)) {
            if (m->isWater()) {
                water += m->cMass;
                waters += m->millimoles();
            }
            made.push_back(std::move(m));
        }
    // What the mixture's own water takes up comes dissolved: its heat of solution was set free
    // when the mixture was made, and what more water sets free is still to come.
    auto dissolve = [waters](cMatter& solution) {
        solution.cFlowSolu(true);
        solution.cSolHeat =
            solutionHeat(solution.cDisHeat, solution.millimoles(), waters) / solution.cMass;
    };
    for (auto& m : made) {
        // Beyond what the water takes up it comes as it is.
        const double fits = m->isWater() ? 0 : std::min(m->cMass, water / 100 * m->cSolu);
        if (fits > 0 && fits < m->cMass) {
            m->cMass -= fits;
            m->cReAtt();
            if (auto solution = cFather->cCreatMatter(m->cName, fits, temp)) {
                dissolve(*solution);
                cAddSub(std::move(solution), position);
            }
        } else if (fits > 0) {
            dissolve(*m);
        }
        cAddSub(std::move(m), position);
    }
}

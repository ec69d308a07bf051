// Container contents: a mixture made beforehand poured in.
#include "sim/cDomain.h"
#include "sim/cGroup.h"
#include "sim/cMatter.h"

#include <algorithm>

void cGroup::cAddMixture(const std::vector<std::pair<std::string, double>>& parts, double temp,
                         int position) {
    std::vector<std::shared_ptr<cMatter>> made;
    double water = 0;
    for (const auto& [key, grams] : parts)
        if (auto m = cFather->cCreatMatter(key, grams, temp)) {
            if (m->isWater()) water += m->cMass;
            made.push_back(std::move(m));
        }
    for (auto& m : made) {
        // What the mixture's own water takes up comes dissolved: its heat of solution was set
        // free when the mixture was made. Beyond that it comes as it is.
        const double fits = m->isWater() ? 0 : std::min(m->cMass, water / 100 * m->cSolu);
        if (fits > 0 && fits < m->cMass) {
            m->cMass -= fits;
            m->cReAtt();
            if (auto solution = cFather->cCreatMatter(m->cName, fits, temp)) {
                solution->cFlowSolu(true);
                cAddSub(std::move(solution), position);
            }
        } else if (fits > 0) {
            m->cFlowSolu(true);
        }
        cAddSub(std::move(m), position);
    }
}

// Container contents: the pair walk with dilution, dissolving and reactions.
#include "db/cDb.h"
#include "sim/MatterLookup.h"
#include "sim/cDomain.h"
#include "sim/cGroup.h"
#include "sim/cMatter.h"
#include "sim/cReaction.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr long kFormulaQuietSteps = 30;

bool canDissolve(const cMatter& m) { return m.cState != 4 && m.cSolu > 0; }

} // namespace

void cGroup::cScan() {
    // Matters made during the walk are only queued, so the stack holds still.
    for (size_t i = 0; i < cStack.size(); ++i) {
        cMatter& a = *cStack[i];
        cTryDil(a);
        cTryDic(a);
        for (size_t j = i + 1; j < cStack.size(); ++j) {
            cMatter& b = *cStack[j];
            if (std::abs(b.cDepth - a.cDepth) > 1 || !(a.cMass > 0) || !(b.cMass > 0)) continue;
            if (!cIsPour) cTryDis(a, b);
            cTryReact(a, b);
            cTryHeat(a, b);
        }
    }
}

void cGroup::cTryDil(cMatter& m) {
    if (m.cState == 4) cDil(m);
}

void cGroup::cDil(cMatter& solute) {
    cMatter* water = cGetWater();
    double excess = solute.cMass;
    if (water) {
        const double limit = water->cMass / 100 * solute.cSolu;
        if (!(solute.cMass > limit + 0.001)) return;
        excess = solute.cMass - limit;
    }
    solute.cMass -= excess;
    auto undissolved = cFather->cCreatMatter(solute.cName, excess, solute.cTemp);
    if (!undissolved) return;
    undissolved->cFlowSolu(false);
    // Without water the solute comes out where it was.
    cAddSub(undissolved, water ? water->cNumber : solute.cNumber);
}

void cGroup::cTryDic(cMatter& m) {
    if (auto reaction = cTry(*cFather->cDbs, m, nullptr)) cReact(*reaction);
}

void cGroup::cTryDis(cMatter& a, cMatter& b) {
    if (b.isWater() && canDissolve(a)) cDis(a);
    else if (a.isWater() && canDissolve(b)) cDis(b);
}

void cGroup::cDis(cMatter& solute) {
    cMatter* water = cGetWater();
    if (!water) return;
    const double limit = water->cMass / 100 * solute.cSolu;
    double dissolved = 0;
    for (const auto& m : cStack)
        if (m->cState == 4 && m->cName == solute.cName) dissolved += m->cMass;
    if (!(dissolved < limit - cAppx)) return;
    const double amount = std::min(limit - 0.001 - dissolved, solute.cMass);
    solute.cMass -= amount;
    auto solution = cFather->cCreatMatter(solute.cName, amount, solute.cTemp);
    if (!solution) return;
    water->cFlow(solute.cDisHeat, FlowField::cEng);
    solution->cFlow(solute.cDisHeat, FlowField::cEng);
    solution->cFlowSolu(true);
    cAddSub(solution, water->cNumber);
}

void cGroup::cTryReact(cMatter& a, cMatter& b) {
    if (auto reaction = cTry(*cFather->cDbs, a, &b)) cReact(*reaction);
}

void cGroup::cReact(const cReaction& reaction) {
    const double rate = cFather->cSpeed * cMixSpeed;
    const double heat = reaction.cHR * rate;
    // No reactant gives more than it holds: the step's progress is capped by the scarcest.
    double progress = reaction.cSpeed * rate;
    for (size_t k = 0; k < 2; ++k) {
        const cMatter* r = reaction.cS[k];
        if (r && reaction.cN[k] > 0)
            progress = std::min(progress, std::max(0.0, r->cMass) * 1000 / r->cMm / reaction.cN[k]);
    }

    if (reaction.cExp) cIsExp = true;
    if (reaction.cGExp) cIsGExp = true;
    cIsDet = reaction.cDet;
    cIsLDet = reaction.cLDet;

    cMatter* precipitateHost = nullptr;
    cMatter* bubbleHost = nullptr;
    for (size_t k = 0; k < 2; ++k) {
        cMatter* r = reaction.cS[k];
        if (!r) continue;
        if (r->cState == 4) precipitateHost = r;
        if (r->cState == 2 || r->cState == 4) bubbleHost = r;
        if (reaction.cIgn && r->cState == 1) {
            r->cIsIgn = true;
            r->cIgnCol = reaction.cIgnCol;
            r->cIgnAlp = reaction.cIgnAlp;
            if (reaction.cEff) r->cEff = *reaction.cEff;
        }
        r->cFlow(-reaction.cN[k] * progress, FlowField::cMass);
        r->cFlow(heat, FlowField::cEng);
    }

    cMatter& first = *reaction.cS[0];
    cMatter* second = reaction.cS[1];
    const bool betweenGases = second && first.cState == 3 && second->cState == 3;
    for (size_t p = 0; p < reaction.cSP.size() && progress > 0; ++p) {
        const double made = reaction.cNP[p] * progress;
        if (cMatter* existing = firstLive(reaction.cSP[p])) {
            existing->cFlow(made, FlowField::cMass);
            existing->cFlow(heat, FlowField::cEng);
            if (existing->cState == 3 && bubbleHost) bubbleHost->cDoBubble(true);
            continue;
        }
        auto product = cFather->cCreatMatter(reaction.cSP[p], 0, first.cTemp);
        if (!product) continue;
        product->cFlow(made, FlowField::cMass);
        cAddSub(product, second ? std::max(first.cNumber, second->cNumber) : first.cNumber);
        const bool solid = product->cState == 1;
        if (precipitateHost && solid && product->cSolu <= 1)
            precipitateHost->cDoPrec(true, product->cColor);
        if (betweenGases && solid) product->cDoMist(true, product->cColor);
    }

    if (!cPreFml(reaction.cId)) cFather->cNoteFml(reaction.cId, viewId());
    cPreFmlAdd(reaction.cId);
}

bool cGroup::cPreFml(const std::string& id) const {
    auto it = cFmlBox.find(id);
    return it != cFmlBox.end() && cTime - it->second <= kFormulaQuietSteps;
}

void cGroup::cPreFmlAdd(const std::string& id) { cFmlBox[id] = cTime; }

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

bool canDissolve(const cMatter& m) {
    return m.cState != 4 && m.cSolu > 0;
}

} // namespace

void cGroup::cScan() {
    // Matters made during the walk are only queued, so the stack holds still. Each record
    // meets, in stack order, the records below it in its own layer and the two beside it
    // that it may dissolve in, react with or thaw against; then all touching records
    // exchange heat.
    scanWater_ = cGetWater();
    // Who meets whom follows from each place's substance, state, layer and solubility alone.
    if (placesChanged(scanLayout_)) planMeetings();
    rowIndexLive_ = true;
    // A record that has dissolved whole already, or been used up, is no longer there to react.
    auto there = [](const cMatter& m) { return m.cMass > 0; };
    for (size_t i = 0; i < cStack.size(); ++i) {
        cMatter& a = *cStack[i];
        cTryDil(a);
        if (there(a)) cTryDic(a);
        for (size_t k = meetingsFrom_[i]; k < meetingsFrom_[i + 1]; ++k) {
            cMatter& b = *cStack[meetings_[k]];
            if (!there(a) || !there(b)) continue;
            if (!cIsPour) cTryDis(a, b);
            if (there(a) && there(b)) cTryReact(a, b);
            cTryThaw(a, b);
        }
    }
    cExchangeHeat();
    cMixSolution();
    rowIndexLive_ = false;
    scanWater_ = nullptr;
}

namespace {

int layerOf(const cMatter& m) {
    return std::max(0, m.cDepth);
}

} // namespace

cGroup::ScanPlace cGroup::ScanPlace::of(const cMatter& m) {
    return {m.cRow, m.cState, layerOf(m), canDissolve(m)};
}

void cGroup::planMeetings() {
    indexBySubstance();
    meetings_.clear();
    meetingsFrom_.assign(1, 0);
    for (size_t i = 0; i < cStack.size(); ++i) {
        collectMeetings(i);
        meetingsFrom_.push_back(meetings_.size());
    }
}

void cGroup::indexBySubstance() {
    int highest = -1;
    for (const auto& m : cStack)
        if (m->cRow) highest = std::max(highest, m->cRow->index);
    const size_t rows = highest < 0 ? 0 : static_cast<size_t>(highest) + 1;
    firstOfRow_.assign(std::max(rows, firstOfRow_.size()), -1);
    nextOfRow_.assign(cStack.size(), -1);
    waters_.clear();
    for (size_t i = cStack.size(); i-- > 0;) {
        const cMatter& m = *cStack[i];
        if (m.isWater()) waters_.insert(waters_.begin(), i);
        if (!m.cRow || m.cRow->index < 0) continue;
        int& first = firstOfRow_[static_cast<size_t>(m.cRow->index)];
        nextOfRow_[i] = first;
        first = static_cast<int>(i);
    }
}

void cGroup::collectMeetings(size_t i) {
    const auto from = static_cast<std::ptrdiff_t>(meetings_.size());
    const cMatter& a = *cStack[i];
    const int layer = layerOf(a);
    auto meet = [&](size_t j) {
        if (j > i && std::abs(layerOf(*cStack[j]) - layer) <= 1) meetings_.push_back(j);
    };
    // A liquid that dissolves in water flows through a solid lying between the two and meets
    // the water wherever it is.
    auto meetWater = [&](size_t j, const cMatter& solute) {
        if (solute.cState == 2 && j > i) meetings_.push_back(j);
        else
            meet(j);
    };
    auto meetSubstance = [&](int row) {
        if (row < 0 || static_cast<size_t>(row) >= firstOfRow_.size()) return;
        for (int j = firstOfRow_[static_cast<size_t>(row)]; j >= 0;
             j = nextOfRow_[static_cast<size_t>(j)])
            meet(static_cast<size_t>(j));
    };
    if (a.cRow) {
        for (const int partner : a.cRow->partners) meetSubstance(partner);
        meetSubstance(a.cRow->index); // its own solid or melt
    }
    if (canDissolve(a))
        for (const size_t w : waters_) meetWater(w, a);
    if (a.isWater())
        for (size_t j = i + 1; j < cStack.size(); ++j)
            if (canDissolve(*cStack[j])) meetWater(j, *cStack[j]);
    const auto own = meetings_.begin() + from;
    std::sort(own, meetings_.end());
    meetings_.erase(std::unique(own, meetings_.end()), meetings_.end());
}

cMatter* cGroup::scanWater() {
    if (!scanWater_ || !(scanWater_->cMass > 0)) scanWater_ = cGetWater();
    return scanWater_;
}

void cGroup::cTryDil(cMatter& m) {
    if (m.cState == 4) cDil(m);
}

void cGroup::cDil(cMatter& solute) {
    cMatter* water = scanWater();
    double excess = solute.cMass;
    if (water) {
        const double limit = water->cMass / 100 * solute.cSolu;
        if (!(solute.cMass > limit + 0.001)) return;
        excess = solute.cMass - limit;
    }
    if (!(excess > 0)) return;
    solute.cMass -= excess;
    auto undissolved = cFather->cCreatMatter(solute.cName, excess, solute.cTemp);
    if (!undissolved) return;
    undissolved->cFlowSolu(false);
    // Coming out of solution takes back the heat of solution it held, from the same matters
    // that dissolving gave it to, so that dissolving and coming out again make no heat.
    shareInSolution({&solute, undissolved.get()}, -solute.cSolHeat.value_or(0) * excess);
    // What comes out joins the undissolved part already there, where that lies, as a
    // reaction's products join theirs; else it is a record of its own, and without water it
    // comes out where the solute was.
    if (joinKind(*undissolved, undissolved->cState, excess, undissolved->cTemp)) kill(*undissolved);
    else
        cAddSub(undissolved, water ? water->cNumber : solute.cNumber);
}

void cGroup::cTryDic(cMatter& m) {
    if (auto reaction = cTry(*cFather->cDbs, m, nullptr)) cReact(*reaction);
}

void cGroup::cTryDis(cMatter& a, cMatter& b) {
    if (b.isWater() && canDissolve(a)) cDis(a);
    else if (a.isWater() && canDissolve(b))
        cDis(b);
}

double cGroup::dissolvedMass(const cMatter& solute) const {
    double dissolved = 0;
    for (const auto& m : cStack)
        if (m->cState == 4 && m->cRow == solute.cRow) dissolved += m->cMass;
    return dissolved;
}

void cGroup::cDis(cMatter& solute) {
    cMatter* water = scanWater();
    if (!water) return;
    const double limit = water->cMass / 100 * solute.cSolu;
    const double dissolved = dissolvedMass(solute);
    if (!(dissolved < limit - cAppx)) return;
    const double amount = std::min(limit - 0.001 - dissolved, solute.cMass);
    if (!(amount > 0)) return;
    solute.cMass -= amount;
    auto solution = cFather->cCreatMatter(solute.cName, amount, solute.cTemp);
    if (!solution) return;
    solution->cFlowSolu(true);
    solution->cSolHeat = 0; // set free once it has joined its solution
    cAddSub(solution, water->cNumber);
}

void cGroup::cTryReact(cMatter& a, cMatter& b) {
    if (auto reaction = cTry(*cFather->cDbs, a, &b)) cReact(*reaction);
}

bool cGroup::explodes(const cReaction& reaction) const {
    // Hydrogen bubbling out of an acid into the air burns away as a trace; a bottle of it
    // mixed with air bursts.
    constexpr double kLowerExplosiveLimit = 0.04;
    if (!reaction.cExp) return false;
    const auto isGas = [](const cMatter* m) { return m && m->cState == 3; };
    if (!isGas(reaction.cS[0]) || !isGas(reaction.cS[1])) return true;
    double gas = 0;
    for (const auto& m : cStack)
        if (m->cState == 3 && m->cMass > 0) gas += m->millimoles();
    return std::all_of(reaction.cS.begin(), reaction.cS.end(), [&](const cMatter* m) {
        return m->millimoles() >= kLowerExplosiveLimit * gas;
    });
}

void cGroup::cReact(const cReaction& reaction) {
    const double rate = cFather->cSpeed * cMixSpeed;
    // No reactant gives more than it holds: the step's progress (mmol) is capped by the
    // scarcest, and never runs backwards.
    double progress = std::max(0.0, reaction.cSpeed * rate);
    for (size_t k = 0; k < 2; ++k) {
        const cMatter* r = reaction.cS[k];
        if (r && reaction.cN[k] > 0)
            progress = std::min(progress, std::max(0.0, r->cMass) * 1000 / r->cMm / reaction.cN[k]);
    }

    if (explodes(reaction)) {
        cIsExp = true;
        cIsGExp = cIsGExp || reaction.cGExp;
    }
    cIsDet = reaction.cDet;
    cIsLDet = reaction.cLDet;

    std::vector<cMatter*> takingPart;
    cMatter* precipitateHost = nullptr;
    cMatter* bubbleHost = nullptr;
    for (size_t k = 0; k < 2; ++k) {
        cMatter* r = reaction.cS[k];
        if (!r) continue;
        takingPart.push_back(r);
        if (r->cState == 4) precipitateHost = r;
        if (r->cState == 2 || r->cState == 4) bubbleHost = r;
        if (reaction.cIgn && r->cState == 1) {
            r->cIsIgn = true;
            r->cIgnCol = reaction.cIgnCol;
            r->cIgnAlp = reaction.cIgnAlp;
            if (reaction.cEff) r->cEff = *reaction.cEff;
        }
        r->cFlow(-reaction.cN[k] * progress, FlowField::cMass);
    }

    cMatter& first = *reaction.cS[0];
    cMatter* second = reaction.cS[1];
    const bool betweenGases = second && first.cState == 3 && second->cState == 3;
    for (size_t p = 0; p < reaction.cSP.size() && progress > 0; ++p) {
        const double made = reaction.cNP[p] * progress;
        // What is made joins a record of the phase it takes at the temperature of the first
        // reactant, so that it takes no latent heat it was not given.
        if (cMatter* existing = firstLiveInPhaseAt(reaction.cSP[p], first.cTemp)) {
            mixIn(*existing, made * existing->cMm / 1000, first.cTemp);
            existing->cReAtt();
            takingPart.push_back(existing);
            if (existing->cState == 3 && bubbleHost) bubbleHost->cDoBubble(true);
            continue;
        }
        auto product = cFather->cCreatMatter(reaction.cSP[p], 0, first.cTemp);
        if (!product) continue;
        product->cFlow(made, FlowField::cMass);
        takingPart.push_back(product.get());
        cAddSub(product, second ? std::max(first.cNumber, second->cNumber) : first.cNumber);
        const bool solid = product->cState == 1;
        if (precipitateHost && solid && product->cSolu <= 1)
            precipitateHost->cDoPrec(true, product->cColor);
        if (betweenGases && solid) product->cDoMist(true, product->cColor);
    }
    shareHeat(reaction.cHeat * progress, takingPart);

    if (!cPreFml(reaction.cId)) cFather->cNoteFml(reaction.cId, viewId());
    cPreFmlAdd(reaction.cId);
}

bool cGroup::cPreFml(const std::string& id) const {
    auto it = cFmlBox.find(id);
    return it != cFmlBox.end() && cTime - it->second <= kFormulaQuietSteps;
}

void cGroup::cPreFmlAdd(const std::string& id) {
    cFmlBox[id] = cTime;
}

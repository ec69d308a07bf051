// Container contents: the queue, the stack order and layers, totals and queries.
#include "sim/cGroup.h"

#include "sim/cDevice.h"
#include "sim/cDomain.h"
#include "sim/cMatter.h"

#include <algorithm>
#include <cmath>
#include <limits>

cGroup::cGroup(cDomain& domain) : cFather(&domain) {}

cGroup::~cGroup() {
    // Matters die with the contents that hold them.
    for (const auto& m : cStack)
        if (m->cLife) kill(*m);
}

void cGroup::cExist() {
    if (!cLife) return;
    cTime += 1;
    cScan();
    cAddSubAll();
    settleSolutionHeat();
    cQueue();
    cProgMatter();
    cStackShow = cStack;
}

void cGroup::cAddSub(std::shared_ptr<cMatter> matter, int position, bool isNew) {
    if (!matter) return;
    if (isNew) matter->cNew = true;
    cAddSubList.emplace_back(position, std::move(matter));
}

void cGroup::cAddSubAll() {
    cScanSubList();
    cCombine();
    cSweep();
    cSetDepth();
}

void cGroup::cScanSubList() {
    for (auto& [position, matter] : cAddSubList) {
        if (position < 0) continue;
        const auto at = std::min(static_cast<size_t>(position), cStack.size());
        cStack.insert(cStack.begin() + static_cast<std::ptrdiff_t>(at), std::move(matter));
    }
    cAddSubList.clear();
}

void cGroup::kill(cMatter& m) {
    const bool wasAlive = m.cLife;
    m.cDie();
    if (wasAlive) Dispose(m.registryKey());
}

void cGroup::Dispose(const std::string& registryKey) {
    cFather->cRemove(registryKey);
}

void cGroup::cCombine() {
    // Records of one substance and state become one wherever they stand, in the place of
    // the first of them. While every place holds the kind it held after the last merge, no
    // two records are of one kind.
    if (!placesChanged(combinedKinds_)) return;
    int highest = -1;
    for (const auto& m : cStack)
        if (m->cRow) highest = std::max(highest, m->cRow->index);
    const size_t slots = highest < 0 ? 0 : (static_cast<size_t>(highest) + 1) * kStates;
    if (firstOfKind_.size() < slots) firstOfKind_.resize(slots, -1);
    size_t kept = 0;
    for (std::shared_ptr<cMatter>& m : cStack) {
        const std::optional<size_t> at = m->cRow ? keptOfKind(*m, kept) : std::nullopt;
        if (!at) {
            cStack[kept++] = std::move(m);
            continue;
        }
        std::shared_ptr<cMatter>& first = cStack[*at];
        merge(*first, *m);
        if (!first->cLife) std::swap(first, m);
    }
    cStack.resize(kept);
    for (const auto& m : cStack)
        if (const std::optional<size_t> slot = kindSlot(*m)) firstOfKind_[*slot] = -1;
    placesChanged(combinedKinds_);
}

cGroup::Kind cGroup::Kind::of(const cMatter& m) {
    return {m.cRow, m.cState};
}

std::optional<size_t> cGroup::kindSlot(const cMatter& m) {
    if (!m.cRow || m.cRow->index < 0 || m.cState < 0 || m.cState >= kStates) return std::nullopt;
    return static_cast<size_t>(m.cRow->index * kStates + m.cState);
}

std::optional<size_t> cGroup::keptOfKind(const cMatter& m, size_t kept) {
    // Found by row index and state; a row from another table, or a state out of range, is
    // looked for among the kept ones.
    if (const std::optional<size_t> at = kindSlot(m)) {
        int& slot = firstOfKind_[*at];
        if (slot < 0) {
            slot = static_cast<int>(kept);
            return std::nullopt;
        }
        const cMatter& first = *cStack[static_cast<size_t>(slot)];
        if (first.cRow == m.cRow) return static_cast<size_t>(slot);
    }
    for (size_t k = 0; k < kept; ++k)
        if (cStack[k]->cRow == m.cRow && cStack[k]->cState == m.cState) return k;
    return std::nullopt;
}

void cGroup::merge(cMatter& a, cMatter& b) {
    // The survivor is the one with the smaller serial as text; a record that died this step
    // and waits to be swept never survives, or it would hold mass no flow can move.
    const bool keepFirst = a.cLife != b.cLife ? a.cLife : a.cSign < b.cSign;
    cMatter& survivor = keepFirst ? a : b;
    cMatter& other = keepFirst ? b : a;
    const double total = a.cMass + b.cMass;
    // Same substance and state, so the same specific heat: the mass-weighted mean
    // conserves the energy of the two.
    const bool weighable = a.cMass >= 0 && b.cMass >= 0 && total > 0;
    survivor.cTemp =
        weighable ? (a.cMass * a.cTemp + b.cMass * b.cTemp) / total : (a.cTemp + b.cTemp) / 2;
    if (survivor.cIsSolu)
        survivor.cSolHeat = weighSolutionHeat(a.cSolHeat, a.cMass, b.cSolHeat, b.cMass);
    survivor.cMass = total;
    kill(other);
}

void cGroup::cSweep() {
    // Traces below kTraceMass that found no record of their kind leave, their mass counted.
    std::erase_if(cStack, [this](const std::shared_ptr<cMatter>& m) {
        if (m->cMass >= kTraceMass) return false;
        if (m->cMass > 0) cDropped += m->cMass;
        kill(*m);
        return true;
    });
}

void cGroup::cSetDepth() {
    int counter = -1;
    const cMatter* previous = nullptr;
    cMatter* water = cGetWater();
    const int waterWas = water ? water->cDepth : 0;
    for (const auto& m : cStack) {
        if (cIsMix) {
            m->cDepth = 1;
            continue;
        }
        m->cIsSurf = false;
        if (m->cState == 4) {
            if (water) m->cDepth = water->cDepth;
            continue;
        }
        // A solid and its own melt beside it are one melting layer.
        const bool melting = previous && previous->cRow == m->cRow &&
                             previous->cState + m->cState == 3 && previous->cState != m->cState;
        const bool newLayer = m->cState == 2 || !previous || m->cState != previous->cState;
        if (newLayer && !melting) ++counter;
        m->cDepth = counter;
        previous = m.get();
    }
    // What is dissolved lies in its water's layer as this pass numbered it, also when it came
    // before the water in the pass.
    if (water && water->cDepth != waterWas)
        for (const auto& m : cStack)
            if (m->cState == 4) m->cDepth = water->cDepth;
    if (cStack.empty()) return;
    auto surface = std::find_if(cStack.begin() + 1, cStack.end(),
                                [](const auto& m) { return m->cState == 2; });
    (surface != cStack.end() ? *surface : cStack.front())->cIsSurf = true;
}

void cGroup::cQueue() {
    // The least density below each index: a record no denser than it swaps with nothing.
    lightestBelow_.resize(cStack.size() + 1);
    lightestBelow_[cStack.size()] = std::numeric_limits<double>::infinity();
    // Measured again from `deepest` up to `from` once the records between them moved.
    auto measure = [&](size_t from, size_t deepest) {
        for (size_t k = deepest + 1; k-- > from;)
            lightestBelow_[k] = std::min(lightestBelow_[k + 1], cStack[k]->cDensity);
    };
    if (!cStack.empty()) measure(0, cStack.size() - 1);
    for (size_t i = 0; i < cStack.size(); ++i) {
        if (!(cStack[i]->cDensity > lightestBelow_[i + 1])) continue;
        size_t deepest = i;
        for (size_t j = i + 1; j < cStack.size(); ++j) {
            if (!(cStack[i]->cDensity > cStack[j]->cDensity)) continue;
            std::swap(cStack[i], cStack[j]);
            deepest = j;
            const cMatter& rose = *cStack[i];
            cMatter& sank = *cStack[j];
            const bool gasThroughLiquid = rose.cState == 3 && sank.cState == 2;
            const bool gasThroughSolution = rose.cState == 3 && sank.cState == 4;
            if (gasThroughLiquid || gasThroughSolution) sank.cDoBubble(true);
            if (sank.cState != 4) break;
        }
        measure(i, deepest);
    }
}

void cGroup::cProgMatter() {
    // Every dissolved record reads the solution volume: measured once for all of them while
    // they step, and again once they all have their new volumes.
    solVol_ = cGetSolVol();
    for (size_t i = 0; i < cStack.size(); ++i) {
        cMatter& m = *cStack[i];
        m.cNumber = static_cast<int>(i);
        m.cIsMix = cIsMix;
        m.cExist(*this);
        if (bearsOnTheGlass(m)) cMaxTemp = std::max(cMaxTemp, m.cTemp);
    }
    solVol_.reset();
    const double solutionVol = cGetSolVol();
    for (const auto& m : cStack)
        if (m->cState == 4) m->cSetMol(solutionVol);
    cTotalVol = cTotalMVol = cTotalLVol = 0;
    for (const auto& m : cStack) {
        if (m->cState != 3) cTotalMVol += m->cVol;
        if (m->cState == 2 || m->cState == 4) cTotalLVol += m->cVol;
        const bool dissolvedLiquid = m->cState == 4 && m->cStateInit == 2;
        if (!dissolvedLiquid) cTotalVol += m->cVol;
    }
}

bool cGroup::bearsOnTheGlass(const cMatter& m) {
    // A vapour is held at its boiling point however cool the liquid it rose from: a trace of
    // zinc vapour at 907 C over zinc melted at 700 C does not heat the glass to 907 C. Nor
    // does a drop under a milligram, like the one such a vapour condenses back into.
    constexpr double kLeastHeating = 0.001; // g
    return m.cMass >= kLeastHeating && (m.cState != 3 || m.cTemp > m.cBp);
}

void cGroup::cClear() {
    for (const auto& m : cStack) kill(*m);
    cStack.clear();
}

void cGroup::cMix(bool on) {
    cIsMix = on;
    cMixSpeed = on ? 1.5 : 1;
}

std::vector<cMatter*> cGroup::cGetSubAt(int depth) const {
    std::vector<cMatter*> layer;
    for (const auto& m : cStack)
        if (m->cDepth == depth) layer.push_back(m.get());
    return layer;
}

int cGroup::cGetMaxDepth() const {
    int deepest = 0;
    for (const auto& m : cStack) deepest = std::max(deepest, m->cDepth);
    return deepest;
}

cMatter* cGroup::cGetWater() const {
    for (const auto& m : cStack)
        if (m->isWater() && m->cLife && m->cMass > 0) return m.get();
    return nullptr;
}

double cGroup::cGetSolVol() const {
    if (solVol_) return *solVol_;
    double vol = 0;
    for (const auto& m : cStack)
        if (m->cState == 4 || m->isWater()) vol += m->cVol;
    return vol;
}

double cGroup::cGetpH() const {
    // Hydrogen and hydroxide ions of every solute, netted with water's own ion product.
    double hydrogen = 0, hydroxide = 0;
    bool counted = false;
    for (const auto& m : cStack) {
        if (m->cState != 4) continue;
        const bool bearsConstant = m->cMH != 0 || m->cKH != 0 || m->cMOH != 0 || m->cKOH != 0;
        counted = counted || bearsConstant;
        if (!(m->cMol > 0)) continue;
        hydrogen += m->cMol * m->cMH + std::sqrt(m->cMol * m->cKH);
        hydroxide += m->cMol * m->cMOH + std::sqrt(m->cMol * m->cKOH);
    }
    if (!counted) return 7;
    constexpr double kWater = 1e-14;
    const double excess = std::abs(hydrogen - hydroxide);
    const double dominant = (excess + std::sqrt(excess * excess + 4 * kWater)) / 2;
    const double h = hydrogen >= hydroxide ? dominant : kWater / dominant;
    return -std::log10(h);
}

namespace {

// Rounds to the given number of decimals, halves going up (-12.35 gives -12.3).
double roundHalfUp(double value, int decimals) {
    const double scale = std::pow(10.0, decimals);
    // A small nudge keeps decimal halves that binary cannot hold from falling below the half.
    return std::floor(value * scale + 0.5 + 1e-9) / scale;
}

} // namespace

nlohmann::json cGroup::cShow(size_t index, const std::string& field) const {
    if (index >= cStackShow.size()) return nullptr;
    const cMatter& m = *cStackShow[index];
    nlohmann::json value = m.field(field);
    if (!value.is_number()) return value;
    const double v = value.get<double>();
    if (v > 0) {
        const bool amount = field == "cMol" || field == "cMolar";
        if (v < 0.1) return field == "cMass" ? "<0.1" : "≈0";
        return roundHalfUp(v, amount ? 2 : 1);
    }
    if (field == "cMol" && m.cState != 4) return "-";
    return roundHalfUp(v, 1);
}

cMatter* cGroup::firstLive(const std::string& name, int state) const {
    for (const auto& m : cStack)
        if (m->cLife && (state == kAnyState || m->cState == state) && m->cName == name)
            return m.get();
    return nullptr;
}

cMatter* cGroup::firstLiveInPhaseAt(const std::string& name, double temp) const {
    // On the melting or boiling point either neighbouring phase will do.
    auto takes = [temp](const cMatter& m) {
        const int phase = m.cStateInit;
        if (temp < m.cMp) return phase == 1;
        if (temp == m.cMp) return phase == 1 || phase == 2;
        if (temp < m.cBp) return phase == 2;
        if (temp == m.cBp) return phase == 2 || phase == 3;
        return phase == 3;
    };
    for (const auto& m : cStack)
        if (m->cLife && m->cName == name && takes(*m)) return m.get();
    return nullptr;
}

cMatter* cGroup::firstLiveOfKind(const cMatter& like, int state) const {
    if (!rowIndexLive_ || !like.cRow || like.cRow->index < 0) return firstLive(like.cName, state);
    const auto row = static_cast<size_t>(like.cRow->index);
    if (row >= firstOfRow_.size()) return nullptr;
    for (int j = firstOfRow_[row]; j >= 0; j = nextOfRow_[static_cast<size_t>(j)]) {
        cMatter* m = cStack[static_cast<size_t>(j)].get();
        if (m->cLife && (state == kAnyState || m->cState == state) && m->cName == like.cName)
            return m;
    }
    return nullptr;
}

cMatter* cGroup::joinKind(const cMatter& like, int state, double amount, double temp) const {
    cMatter* kin = firstLiveOfKind(like, state);
    if (kin) mixIn(*kin, amount, temp);
    return kin;
}

void cGroup::mixIn(cMatter& kin, double amount, double temp, std::optional<double> solutionHeat) {
    // Same substance, same heat capacity: the mass-weighted mean keeps the energy. A record
    // holding nothing, used up earlier in the step, has no temperature of its own to keep.
    const double total = kin.cMass + amount;
    if (kin.cIsSolu)
        kin.cSolHeat = weighSolutionHeat(kin.cSolHeat, kin.cMass, solutionHeat, amount);
    if (kin.cMass > 0 && total > 0) kin.cTemp = (kin.cMass * kin.cTemp + amount * temp) / total;
    else
        kin.cTemp = temp;
    kin.cMass = total;
}

std::optional<double> cGroup::weighSolutionHeat(std::optional<double> a, double massA,
                                                std::optional<double> b, double massB) {
    // A record that takes what its solution holds makes the two do so.
    if (!a || !b) return std::nullopt;
    const double total = massA + massB;
    return total > 0 ? (massA * *a + massB * *b) / total : *a;
}

void cGroup::cReceive(const cMatter& like, double grams, double temp) {
    if (!(grams > 0)) return;
    if (cMatter* kin = firstLive(like.cName, like.cState)) {
        mixIn(*kin, grams, temp, like.cSolHeat);
        kin->cReAtt();
        return;
    }
    auto made = cFather->cCreatMatter(like.cName, grams, temp);
    if (!made) return;
    if (like.cIsSolu) made->cFlowSolu(true);
    made->cSolHeat = like.cSolHeat;
    made->cEnterState(like.cStateInit);
    cAddSub(std::move(made), 1);
}

std::string cGroup::viewId() const {
    return cDv ? cDv->viewId() : std::string{};
}

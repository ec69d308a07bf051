// Container contents: heat exchange, heating a layer, the mean temperature and taking volume.
#include "sim/cDomain.h"
#include "sim/cGroup.h"
#include "sim/cMatter.h"

#include <algorithm>

namespace {

int layerOf(const cMatter& m) {
    return std::max(0, m.cDepth);
}

// What is dissolved takes the warmth of its solution (cMixSolution), which exchanges heat
// through its water.
bool exchangesHeat(const cMatter& m) {
    return m.cMass > 0 && m.cH_C > 0 && m.cState != 4;
}

// Share (0 to 1) of the full rate at which a record exchanges heat: a trace under a milligram,
// such as the vapour evaporation holds at its boiling point over a melt, passes heat in
// proportion to its mass, for it holds next to none to give.
double exchangeWeight(const cMatter& m) {
    constexpr double kFullExchange = 0.001; // g
    return m.cMass >= kFullExchange ? 1 : m.cMass / kFullExchange;
}

} // namespace

void cGroup::cExchangeHeat() {
    // Each pair of touching records (one layer, or two beside each other) passes cH_R of the
    // giver per °C of difference a step. Summed by layer, a record's inflow is the pairs'
    // sum from the temperatures at the start of the exchange, in one pass over the stack.
    int deepest = 0;
    for (const auto& m : cStack) deepest = std::max(deepest, layerOf(*m));
    layerHeat_.assign(static_cast<size_t>(deepest) + 3, {}); // layer d at d + 1
    for (const auto& m : cStack) {
        if (!exchangesHeat(*m)) continue;
        layerHeat_[static_cast<size_t>(layerOf(*m)) + 1].add(*m);
    }
    // What each layer touches: itself and the layers beside it.
    touchingHeat_.assign(layerHeat_.size(), {});
    for (size_t d = 1; d + 1 < layerHeat_.size(); ++d)
        for (size_t near = d - 1; near <= d + 1; ++near) touchingHeat_[d].add(layerHeat_[near]);
    const double speed = cFather->cSpeed;
    const double rate = speed * cMixSpeed * speed;
    // A record is not carried past the mean of what it touches: if any would be, every flow
    // is scaled down alike, so that what is given is what is taken.
    double scale = 1;
    heatInflow_.assign(cStack.size(), 0);
    for (size_t i = 0; i < cStack.size(); ++i) {
        const cMatter& m = *cStack[i];
        if (!exchangesHeat(m)) continue;
        const LayerHeat& around = touchingHeat_[static_cast<size_t>(layerOf(m)) + 1];
        // A pair passes the product of the two weights times cH_R, the same both ways.
        const double weight = exchangeWeight(m);
        const double own = m.cH_R * weight;
        const double touchingRate = around.rate - own;
        const double capacity = std::max(m.cMass, 1.0) * m.cH_C / 1000;  // J/K, as cFlow warms
        const double approach = rate * weight * touchingRate / capacity; // gap closed a step
        if (approach > 1) scale = std::min(scale, 1 / approach);
        // Settled: everything it touches is at its temperature, so no heat moves.
        if (around.coldest == m.cTemp && around.warmest == m.cTemp) continue;
        const double touchingRateTemp = around.rateTemp - own * m.cTemp;
        heatInflow_[i] = rate * weight * (touchingRateTemp - m.cTemp * touchingRate);
    }
    for (size_t i = 0; i < cStack.size(); ++i) {
        const double inflow = heatInflow_[i] * scale;
        if (inflow == 0) continue;
        cMatter& m = *cStack[i];
        m.cEva = inflow * speed;
        m.cFlow(inflow, FlowField::cEng);
    }
}

void cGroup::cMixSolution() {
    // A solution is one liquid: its solutes are as warm as its water. Water under a gram is
    // warmed by cFlow as a gram, keeping only its own share of what it took in; the solution
    // keeps what a gram of it, or all of it when lighter, would: the heater warms a solution
    // through its water.
    cMatter* water = scanWater_;
    if (!water) return;
    double capacity = 0, heat = 0; // mJ/K, and mJ
    auto inSolution = [water](const cMatter& m) {
        return (m.cState == 4 || &m == water) && m.cMass > 0 && m.cH_C > 0;
    };
    bool even = true, solutes = false;
    for (const auto& m : cStack)
        if (inSolution(*m)) {
            capacity += m->cMass * m->cH_C;
            heat += m->cMass * m->cH_C * m->cTemp;
            even = even && m->cTemp == water->cTemp;
            solutes = solutes || m.get() != water;
        }
    if (!solutes || !(capacity > 0)) return;
    if (water->cMass < 1) {
        const double took = water->cUnheldHeat / (1 - water->cMass); // J, as by a gram
        const double solutionShare = std::min(1.0, capacity / water->cH_C);
        heat += took * (solutionShare - water->cMass) * 1000;
    }
    // One temperature already: left as it is, not moved by rounding.
    if (even && water->cUnheldHeat == 0) return;
    water->cUnheldHeat = 0;
    const double temp = heat / capacity;
    for (const auto& m : cStack)
        if (inSolution(*m)) m->cTemp = temp;
}

void cGroup::LayerHeat::add(const cMatter& m) {
    const double own = m.cH_R * exchangeWeight(m);
    rate += own;
    rateTemp += own * m.cTemp;
    coldest = std::min(coldest, m.cTemp);
    warmest = std::max(warmest, m.cTemp);
}

void cGroup::LayerHeat::add(const LayerHeat& other) {
    rate += other.rate;
    rateTemp += other.rateTemp;
    coldest = std::min(coldest, other.coldest);
    warmest = std::max(warmest, other.warmest);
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
    if (cMatter* m = cRunDepthAt(depth)) warmToward(*m, target);
}

void cGroup::warmToward(cMatter& m, double target) {
    m.cPreFlow(0.1 * (target - m.cTemp), target);
}

cMatter* cGroup::heatedFromBelowAt(int depth) const {
    // What lies on the glass takes the heater's heat, a gas only where nothing else does:
    // stirred contents are all one layer, their gases first.
    cMatter* first = cRunDepthAt(depth);
    if (first && first->cState == 3 && cIsMix) {
        const auto onTheGlass = std::find_if(cStack.begin(), cStack.end(), [depth](const auto& m) {
            return m->cDepth == depth && (m->cState == 1 || m->cState == 2);
        });
        if (onTheGlass != cStack.end()) first = onTheGlass->get();
    }
    // In a layer where a solid lies beside its own melt, the larger of the two takes the
    // heater's heat: a film of melt warmed in its place would leave the solid unmelted.
    if (!first || (first->cState != 1 && first->cState != 2)) return first;
    for (const auto& m : cStack) {
        const bool ownMeltOrSolid = m->cRow == first->cRow && m->cState + first->cState == 3;
        if (m->cDepth == depth && ownMeltOrSolid && m->cLife)
            return m->cMass > first->cMass ? m.get() : first;
    }
    return first;
}

cGroup::HeatedBottom cGroup::heatedBottom() const {
    HeatedBottom b;
    b.depth = cGetMaxDepth();
    b.lowest = heatedFromBelowAt(b.depth);
    cMatter* over = b.depth > 0 ? heatedFromBelowAt(b.depth - 1) : nullptr;
    const bool settledOrLiquid = b.lowest && (b.lowest->cState == 1 || b.lowest->cState == 2);
    if (settledOrLiquid && over && over->cState == 2) b.soaking = over;
    return b;
}

void cGroup::cHeatFromBelow(double target) {
    const HeatedBottom b = heatedBottom();
    if (!b.soaking) {
        if (b.lowest) warmToward(*b.lowest, target);
        return;
    }
    // A liquid over a settled solid soaks it down to the glass and is warmed; the solid is
    // warmed too when it outweighs the liquid: wet crystals in a dish, a bed of solids under
    // a film of melt. A pinch of powder under more liquid follows the liquid by exchange. A
    // liquid over another is warmed with it across all of their wide face: water over
    // mercury, sodium over its molten oxide.
    double below = 0, liquid = 0;
    for (const auto& m : cStack) {
        if (m->cDepth == b.depth) below += m->cMass;
        if (m->cDepth == b.depth - 1) liquid += m->cMass;
    }
    warmToward(*b.soaking, target);
    if (b.lowest->cState == 2 || below >= liquid) warmToward(*b.lowest, target);
}

int cGroup::cCooledLayers() const {
    const HeatedBottom b = heatedBottom();
    return b.soaking ? b.depth - 1 : b.depth;
}

void cGroup::cHeatLayers(double target, int layers) {
    // The records cRunDepthAt picks, found in one pass: a layer's first solvent, else its
    // first record.
    if (layers <= 0) return;
    layerSolvent_.assign(static_cast<size_t>(layers), nullptr);
    layerFirst_.assign(static_cast<size_t>(layers), nullptr);
    for (const auto& m : cStack) {
        if (m->cDepth < 0 || m->cDepth >= layers) continue;
        const auto depth = static_cast<size_t>(m->cDepth);
        if (!layerFirst_[depth]) layerFirst_[depth] = m.get();
        if (!layerSolvent_[depth] && m->cState != 4) layerSolvent_[depth] = m.get();
    }
    for (size_t depth = 0; depth < layerFirst_.size(); ++depth) {
        cMatter* m = layerSolvent_[depth] ? layerSolvent_[depth] : layerFirst_[depth];
        if (m) warmToward(*m, target);
    }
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
    return popAtPct(depth, fraction, false);
}

std::vector<RemovedPart> cGroup::cPopGasAtPct(int depth, double fraction) {
    return popAtPct(depth, fraction, true);
}

std::vector<RemovedPart> cGroup::popAtPct(int depth, double fraction, bool gasOnly) {
    std::vector<RemovedPart> removed;
    for (const auto& m : cStack) {
        if (m->cDepth != depth || (gasOnly && m->cState != 3)) continue;
        m->cReAtt(); // its volume as its mass is now: a join this step may have added to it
        removed.push_back({m, fraction * m->cVol, m->cTemp, fraction * m->cMass});
        m->cFlow(fraction * m->cVol, FlowField::cVol);
    }
    return removed;
}

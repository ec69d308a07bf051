#include "sim/cMatter.h"

#include "db/Substance.h"
#include "sim/MatterLookup.h"
#include "sim/cDomain.h"
#include "sim/cGroup.h"

#include <algorithm>
#include <cmath>

cMatter::cMatter(const std::string& name, double mass, double temp, cDomain& domain)
    : cFather(&domain) {
    cInit(name, mass, temp);
}

void cMatter::cInit(const std::string& name, double mass, double temp) {
    cIsMix = cBubbleD = cPrec = cIsIgn = false;
    cState = cStateInit = 0;
    cIgnAlp = 0;
    cIgnCol = 0;
    cName = name;
    cMass = mass;
    cTemp = temp;
    cLife = true;
    cIsSurf = false;
    cRead(*cFather->cDbs, *this, 1);
    cInitState();
    cRead(*cFather->cDbs, *this, 2);
    cVol = cMass / cDensity;
}

std::string cMatter::cAllReturn() const {
    return cName + "_" + std::to_string(cState);
}

std::string cMatter::registryKey() const {
    return cName + "_" + cSign;
}

double cMatter::speed() const {
    return cFather->cSpeed;
}

void cMatter::cDoPrec(bool on, int color) {
    cPrec = on;
    cPrecColor = color;
}

void cMatter::cDoMist(bool on, int color) {
    cMist = on;
    cMistColor = color;
}

void cMatter::cDie() {
    cMass = 0;
    cLife = false;
}

void cMatter::cInitState() {
    // Exactly on the melting or boiling point a new matter takes the lower neighbouring
    // state; a matter that already had a state keeps it there.
    if (cTemp > cBp) cStateInit = 3;
    else if (cMp < cTemp && cTemp < cBp)
        cStateInit = 2;
    else if (cTemp < cMp)
        cStateInit = 1;
    else if (cStateInit == 0 && cTemp == cMp)
        cStateInit = 1;
    else if (cStateInit == 0 && cTemp == cBp)
        cStateInit = 2;
    cState = cIsSolu ? 4 : cStateInit;
}

void cMatter::cReAtt() {
    // Pass 2 of cRead, read straight from the row: this runs after every flow.
    if (cRow) readState(*this, *cRow);
    cVol = cMass / cDensity;
}

void cMatter::cFlow(double amount, FlowField field) {
    if (cLife) {
        switch (field) {
        case FlowField::cMass:
            cMass += amount * cMm / 1000;
            break;
        case FlowField::cVol:
            cMass = std::max(0.0, cMass - amount * cDensity);
            break;
        case FlowField::cVoltoMass:
            cMass = amount * cDensity;
            break;
        case FlowField::cEng: {
            cPower = amount;
            // A warmed liquid spends part of the inflow on evaporating.
            const double kept = cState == 2 && amount > 0 ? amount - cEvp(amount) : amount;
            const double m = cMass < 1 ? 1 : cMass;
            cTemp += 1000 * kept / (m * cH_C);
            if (cMass < 1) cUnheldHeat += kept * (1 - std::max(0.0, cMass));
            break;
        }
        }
    }
    cReAtt();
}

void cMatter::cFlowSolu(bool dissolved) {
    if (cLife) {
        cIsSolu = dissolved;
        if (!dissolved) cSolHeat.reset();
        cInitState();
    }
    cReAtt();
}

void cMatter::cPreFlow(double amount, const cMatter& other) {
    const double inM = amount * speed();
    cEva = inM * speed();
    if (inM == 0) return; // a paused lab exchanges no heat
    const double m = cMass < 0.1 ? 0.1 : cMass;
    const double c1 = m * cH_C;
    const double c2 = other.cMass * other.cH_C;
    // Whether the inflow would carry this matter past the other, each warmed (or cooled) by
    // it: cTemp + 1000 inM / c1 beyond other.cTemp + 1000 inM / c2, multiplied through by
    // c1 c2 > 0 to spare the divisions of the busiest loop of the simulation.
    const double ahead = (cTemp - other.cTemp) * c1 * c2 + 1000 * inM * (c2 - c1);
    const bool overshoots = inM > 0 ? ahead > 0 : ahead < 0;
    // Past the other, only the energy that brings the two to one temperature flows.
    const double flow = overshoots ? (other.cTemp - cTemp) / 1000 * c1 * c2 / (c1 + c2) : inM;
    cFlow(flow, FlowField::cEng);
}

void cMatter::cPreFlow(double amount, double target) {
    const double inM = amount * speed();
    const double m = cMass < 1 ? 1 : cMass;
    const double e = cState == 3 ? inM * 0.01 : inM;
    cEva = e;
    const double d = 1000 * e / (m * cH_C);
    const bool passes = inM > 0 ? cTemp + d > target : cTemp + d < target;
    if (passes) cTemp = target;
    else
        cFlow(e, FlowField::cEng);
}

void cMatter::cSetState() {
    if (cIsSolu || !cLife) return;
    if (cTemp > cBp && cStateInit != 3) {
        cTransform(false, 3, cBp);
    } else if (cMp < cTemp && cTemp < cBp) {
        if (cStateInit == 3) cTransform(true, 2, cBp);
        else if (cStateInit == 1)
            cTransform(false, 2, cMp);
    } else if (cTemp < cMp && cStateInit != 1) {
        cTransform(false, 1, cMp);
    }
}

double cMatter::latentHeat(int from, int to) const {
    if (!cRow) return 0;
    const int low = std::min(from, to), high = std::max(from, to);
    double heat = 0;
    if (low == 1 && high >= 2) heat += cRow->fusionHeat;
    if (low <= 2 && high == 3) heat += cRow->vaporisationHeat;
    return heat;
}

void cMatter::cTransform(bool aboveSelf, int targetState, double transition) {
    if (!(cMass > 0)) return;
    // The heat held beyond the transition point turns matter at the latent heat; what the
    // whole record cannot use warms (or cools) the part that changed, never further past the
    // point than the record was. The heat held is what the record's mass shows, and what
    // this step's inflows gave or took from a record under 1 g beyond that (cFlow warms or
    // cools it as a gram), counted toward the point it crossed.
    const double capacity = cMass * cH_C / 1000; // J/K
    const double beyond = cTemp - transition;    // K, positive when heated past the point
    const double unheld = beyond > 0 ? cUnheldHeat : -cUnheldHeat; // J
    const double energy = std::max(0.0, std::abs(beyond) * capacity + unheld);
    // A solution's water that boils away pays what the solution's heat of solution falls by:
    // a strong solution boils harder. Its water freezing out leaves that to the solution.
    const double binding = cG && targetState == 3 ? cG->waterBinding(*this) : 0; // J/g
    const double latent = latentHeat(cStateInit, targetState) + binding;
    const double amount = latent > 0 ? std::min(cMass, energy / latent) : cMass;
    if (!(amount > 0)) {
        // What it gave or took this step leaves it no heat past the point.
        cTemp = transition;
        return;
    }
    if (binding > 0) cG->prepaySolutionHeat(amount * binding);
    const double left = energy - amount * latent;
    const double warming = std::min(left / (amount * cH_C / 1000), std::abs(beyond)); // K
    const double changedTemp = transition + (left > 0 ? std::copysign(warming, beyond) : 0);
    if (amount >= cMass && !cG->firstLiveOfKind(*this, targetState)) {
        // Turning wholly with no record of the new state to join, the record changes itself.
        cTemp = changedTemp;
        cEnterState(targetState);
        return;
    }
    cMass -= amount;
    cTemp = transition;
    // A melt or a frozen part goes right beside its record, the two one melting layer.
    const bool besideSelf = aboveSelf || cStateInit + targetState == 3;
    const int position = besideSelf ? cNumber : std::max(0, cNumber - 1);
    joinSibling(targetState, amount, changedTemp, position);
}

void cMatter::joinSibling(int state, double amount, double temp, int position) {
    if (cG->joinKind(*this, state, amount, temp)) return;
    if (auto made = cFather->cCreatMatter(cName, amount, temp)) {
        made->cEnterState(state);
        cG->cAddSub(made, position);
    }
}

void cMatter::cEnterState(int state) {
    cStateInit = state;
    cState = cIsSolu ? 4 : state;
    cReAtt();
}

double cMatter::cEvp(double energy) {
    if (!cG || !cRow || cRow->neverBoils() || !(cMass > 0) || !(cBp > cMp)) return 0;
    // The nearer the boiling point, the larger the share of the inflow that evaporates.
    const double nearness = std::clamp((cTemp - cMp) / (cBp - cMp), 0.0, 1.0);
    const double share = kEvaporationShare * nearness * nearness;
    // A gram of vapour costs its latent heat, its warming to the boiling point and, from a
    // solution's water, what the solution's heat of solution falls by, J/g.
    const double binding = cG->waterBinding(*this);
    const double perGram =
        cRow->vaporisationHeat + cH_C * std::max(0.0, cBp - cTemp) / 1000 + binding;
    if (!(perGram > 0)) return 0;
    const double amount = std::min(cMass, share * energy / perGram);
    const bool trace = amount < cGroup::kTraceMass && !cG->firstLiveOfKind(*this, 3);
    if (!(amount > 0) || trace) return 0;
    cMass -= amount;
    cG->prepaySolutionHeat(amount * binding);
    joinSibling(3, amount, cBp, cNumber);
    return amount * perGram;
}

void cMatter::cScanLife() {
    if (!cLife) return;
    const bool spent = cState == 3 ? cMass <= 0 : cMass <= cAppx;
    if (!spent) return;
    cLife = false;
    cMass = 0;
    if (cG) cG->Dispose(registryKey());
}

void cMatter::cExist(cGroup& contents) {
    cG = &contents;
    cScanLife();
    cSetState();
    cUnheldHeat = 0;
    cReAtt();
    cAppx = cFather->sFilter;
    cMix = contents.cIsMix;
    if (cState == 4) cSetMol(contents.cGetSolVol());
    cMolar = cMass / cMm;
    if (cTemp < -273) cTemp = -273;
}

void cMatter::cSetMol(double solutionVol) {
    cMol = solutionVol > 0 ? cMass / cMm / (solutionVol / 1000) : 0;
}

nlohmann::json cMatter::field(std::string_view name) const {
    if (name == "cMass") return cMass;
    if (name == "cVol") return cVol;
    if (name == "cMolar") return cMolar;
    if (name == "cTemp") return cTemp;
    if (name == "cMol") return cMol;
    if (name == "cDensity") return cDensity;
    if (name == "cMm") return cMm;
    if (name == "cState") return cState;
    if (name == "cDepth") return cDepth;
    if (name == "cName") return cName;
    if (name == "cRName") return cRName;
    if (name == "cSign") return cSign;
    return nullptr;
}

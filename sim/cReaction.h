#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

class cMatter;
struct ReactionRow;

// One reaction found for one step: the reactant matters as the scan paired them and what the
// table row says the step does.
class cReaction {
  public:
    // The reaction of row between first and second (none for a one-substance reaction).
    cReaction(cMatter& first, cMatter* second, const ReactionRow& row);

    // The reactants as the scan paired them, and the row's coefficient of each.
    std::array<cMatter*, 2> cS = {nullptr, nullptr};
    std::array<double, 2> cN = {0, 0};
    // Progress per step at speed 1, millimoles per unit of coefficient.
    double cSpeed = 0;
    // Heat per step at speed 1 given to every reactant and product, J.
    double cHR = 0;
    // Heat set free per millimole of progress, J: the row's enthalpy dH (kJ/mol of the
    // reaction as written, negative when it gives heat) when it has one; otherwise the
    // heat cHR that every reactant and product takes at the row's full rate, over that rate.
    double cHeat = 0;
    // Effects: an explosion, a gas explosion, a detonation effect, the other detonation effect.
    bool cExp = false, cGExp = false, cDet = false, cLDet = false;
    // Solid reactants burn visibly, with this flame colour (24-bit RGB) and opacity (0 to 1,
    // above 1 fully opaque).
    bool cIgn = false;
    int cIgnCol = 0;
    double cIgnAlp = 0;
    // A special burning effect, 1 or 2.
    std::optional<double> cEff;
    // The reaction identifier: the reactant keys in character order joined by "_".
    std::string cId;
    // The products' keys and coefficients, in row order.
    std::vector<std::string> cSP;
    std::vector<double> cNP;
    // The row's reaction kind.
    std::string cTp;
};

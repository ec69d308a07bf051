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
    cReaction(cMatter& first, cMatter* second, const ReactionRow& row);

    std::array<cMatter*, 2> cS = {nullptr, nullptr};
    std::array<double, 2> cN = {0, 0};
    double cSpeed = 0;
    double cHR = 0;
    // Heat set free per millimole of progress, J: the row's enthalpy dH (kJ/mol of the
    // reaction as written, negative when it gives heat) when it has one; otherwise the
    // heat cHR that every reactant and product takes at the row's full rate, over that rate.
    double cHeat = 0;
    bool cExp = false, cGExp = false, cDet = false, cLDet = false;
    bool cIgn = false;
    int cIgnCol = 0;
    double cIgnAlp = 0;
    std::optional<double> cEff;
    std::string cId;
    std::vector<std::string> cSP;
    std::vector<double> cNP;
    std::string cTp;
};

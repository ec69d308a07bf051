#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

// One row of the reaction table: the row as stored and its fields decoded for the lookup and
// for applying a reaction step.
struct ReactionRow {
    nlohmann::json row;
    std::string key;

    std::vector<std::string> cA;  // reactants
    std::vector<std::string> cP;  // products, in the order they are made
    std::vector<double> cNP;      // coefficient of each product
    double cS[2] = {0, 0};        // required states, in key order
    double tempLow = 0, tempHigh = 0;
    double cHR = 0, cSpeed = 0;
    std::string Type;
    bool cIgn = false, cExp = false, cGExp = false, cDet = false, cLDet = false;
    int cIgnCol = 0;
    double cIgnAlp = 0;
    std::optional<double> cEff;
    int multi = 0;

    static ReactionRow decode(const std::string& key, nlohmann::json row);

    // Coefficient of a substance in this row (its field named by the key), 0 when absent.
    double coefficient(const std::string& substance) const;
};

#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

// One row of the reaction table: the row as stored and its fields decoded for the lookup and
// for applying a reaction step.
struct ReactionRow {
    // The row as stored, and its key (the reaction identifier, "_2" for a second variant).
    nlohmann::json row;
    std::string key;

    std::vector<std::string> cA; // reactants
    std::vector<std::string> cP; // products, in the order they are made
    std::vector<double> cNP;     // coefficient of each product
    double cS[2] = {0, 0};       // required states, in key order
    // The temperature window, °C, exclusive at both ends.
    double tempLow = 0, tempHigh = 0;
    // Heat per step at speed 1, J; progress per step at speed 1, millimoles per coefficient.
    double cHR = 0, cSpeed = 0;
    // The kind of reaction, and its effects: flames, explosion, gas explosion, detonations.
    std::string Type;
    bool cIgn = false, cExp = false, cGExp = false, cDet = false, cLDet = false;
    // Flame colour, 24-bit RGB, and opacity (0 to 1, above 1 fully opaque).
    int cIgnCol = 0;
    double cIgnAlp = 0;
    std::optional<double> cEff;
    // 2 when a second variant row (key + "_2") serves states that do not fit this one.
    int multi = 0;

    static ReactionRow decode(const std::string& key, nlohmann::json row);

    // Coefficient of a substance in this row (its field named by the key), 0 when absent.
    double coefficient(const std::string& substance) const;
};

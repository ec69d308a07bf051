#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// One row of the substance table: the row as stored (every field by its table name) and the
// values the simulation reads every step, decoded once.
struct Substance {
    nlohmann::json row;
    int index = -1; // dense number of the row, used by the reaction lookup
    // Indexes of the substances some reaction row pairs this one with, sorted (a list, so
    // that its size follows the reaction table, not the substance table).
    std::vector<int> partners;
    // Whether some reaction row takes this substance alone.
    bool reactsAlone = false;

    // Melting and boiling point, °C; molar mass, g/mol; solubility, g per 100 g of water;
    // specific heat, J per kg and °C; heat of dissolving, J per step.
    double mp = 0, bp = 0, mm = 0, solu = 0, h_c = 0, h_d = 0;
    // Latent heats in J/g: the row's h_f and h_v, else Richards's rule (9.5 J/(mol·K) times
    // the melting point in K) and Trouton's rule (88 J/(mol·K) times the boiling point in K).
    double fusionHeat = 0, vaporisationHeat = 0;
    // Opacity, 0 to 1.
    std::optional<double> alp;
    std::array<std::optional<double>, 5> ds;   // by state code; [0] unused
    std::array<std::optional<int>, 5> col;     // col0 ... col4
    std::array<std::optional<double>, 5> alps; // alp1 ... alp4 by state code; [0] unused
    std::optional<double> ptn1, ptn2;
    double KOH = 0, KH = 0, MOH = 0, MH = 0; // at most one non-zero, see decode
    bool isMixture = false;
    bool isWater = false; // the solvent of the whole simulation
    // densityOf and colorOf for every state, resolved once (matters re-read them every step).
    std::array<double, 5> density{};
    std::array<std::optional<int>, 5> color;

    static Substance decode(nlohmann::json row);

    // The parts of `grams` of a preset mixture by its recipe (mix and mixr): substance key and
    // grams; none for a plain substance.
    std::vector<std::pair<std::string, double>> mixtureParts(double grams) const;

    // A plain substance the simulation can divide by: a positive, finite molar mass and heat
    // capacity. Mixtures have neither and are usable as recipes.
    bool isUsable() const {
        return isMixture || (std::isfinite(mm) && mm > 0 && std::isfinite(h_c) && h_c > 0);
    }

    // Melting or boiling points of 10000 °C and more stand for "never".
    static constexpr double kNever = 10000;
    bool neverBoils() const { return bp >= kNever; }

    // Whether some reaction row pairs this substance with other: a pair that never reacts
    // is ruled out without the reaction lookup.
    bool mayReactWith(const Substance& other) const {
        return other.index >= 0 &&
               std::binary_search(partners.begin(), partners.end(), other.index);
    }

    // Density of a state: the row's own value, else the defaults of solids, liquids and gases.
    double densityOf(int state) const;
    // Colour of a state: its own colour, else col0; none when the row has neither.
    std::optional<int> colorOf(int state) const;
    // State at temperature t: 1, 2 or 3, and 0 exactly at the melting or boiling point
    // (and for rows without them).
    int stateAt(double t) const;
};

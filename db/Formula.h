#pragma once

#include <map>
#include <optional>
#include <string>

// Atom counts of a chemical formula such as "Fe(NO3)3" or "C12H22O11".
using AtomCounts = std::map<std::string, double>;

// The atoms of a formula; none when it is not one (an unknown element, a stray character).
std::optional<AtomCounts> parseFormula(const std::string& formula,
                                       const std::map<std::string, double>& atomicWeights);

double formulaMass(const AtomCounts& atoms, const std::map<std::string, double>& atomicWeights);

#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

// The rows of a cloud answer: "~"-separated columns turned into table rows.

// A finite number read from a column, blanks around it allowed; none for an empty column or
// one that does not read as a finite number.
std::optional<double> cloudNumber(const std::string& text);

// The substance row of the columns, marked isNew (substanceRowProblem tells whether it can
// be used).
nlohmann::json cloudSubstanceRow(const std::vector<std::string>& columns);

// The reaction row of the columns, with nm set to its key.
nlohmann::json cloudReactionRow(const std::vector<std::string>& columns);

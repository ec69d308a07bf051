#pragma once

#include "db/ReactionRow.h"
#include "db/Substance.h"

#include <functional>
#include <optional>
#include <string>

// The check every substance and reaction row passes before it enters the tables, whether it
// comes from the cloud, from the store at start or is looked at by `corvane-db check`.

// The longest substance key.
constexpr size_t kMaxSubstanceKey = 32;

// Why the substance row cannot be used under the key, or nothing when it can: a key of 1 to
// 32 visible ASCII characters; finite numbers; for a plain substance a molar mass and a heat
// capacity above 0 and a melting point not above the boiling point (equal for substances
// that sublime).
std::optional<std::string> substanceRowProblem(const std::string& key, const Substance& row);

// Why the reaction row cannot be used, or nothing when it can: a key of visible ASCII
// characters no longer than two substance keys with their separators; one or two reactants
// and at least one product, each a plain substance by `isSubstance`; finite numbers; a known
// state for each reactant.
std::optional<std::string>
reactionRowProblem(const ReactionRow& row,
                   const std::function<bool(const std::string&)>& isSubstance);

// Whether a required state is one the table knows (solid, liquid, gas, dissolved, or the
// half states between them).
bool isTableState(double state);

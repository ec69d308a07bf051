/*
 * Looks over the loaded substance and reaction tables and lists in words what is wrong, changing
 * nothing in them. checkSubstances and checkReactions walk the tables and pass one list of
 * problems to the helpers, which add to it and let the walk go on, so one row can appear several
 * times. They start from the row checks and add further ones: molar mass against the formula,
 * recipe sums, balanced atoms, and keys that agree with the row. A name that cannot be read as a
 * formula is passed over, not reported.
 */
#include "db/TableCheck.h"

#include "db/Atmospheres.h"
#include "db/BuiltinTables.h"
#include "db/Formula.h"
#include "db/RowCheck.h"
#include "db/RowField.h"
#include "db/cDb.h"

#include <cmath>
#include <numeric>
#include <set>
#include <sstream>

namespace {

using Weights = std::map<std::string, double>;

// Built at the first call and kept, so the element table is read once.
const Weights& atomicWeights() {
    static const Weights weights = builtinTable("elements.json").get<Weights>();
    return weights;
}

// None stands both for an unknown key and for a name that is not a formula, so callers cannot tell
// the two apart.
std::optional<AtomCounts> atomsOf(const cDb& db, const std::string& key) {
    auto it = db.SDb.find(key);
    if (it == db.SDb.end()) return std::nullopt;
    return parseFormula(rowFieldOr(it->second.row, "htmlnm", key), atomicWeights());
}

std::string number(double v) {
    std::ostringstream out;
    out << v;
    return out.str();
}

void checkMolarMass(const std::string& key, const Substance& s,
                    std::vector<std::string>& problems) {
    if (rowFieldOr(s.row, "tp", 0) == 4) return; // dyes are named, not written as formulas
    const auto atoms = parseFormula(rowFieldOr(s.row, "htmlnm", key), atomicWeights());
    if (!atoms) return;
    const double expected = formulaMass(*atoms, atomicWeights());
    // Half a per cent either way is allowed: an expected 18.015 accepts about 17.93 to 18.10.
    if (std::abs(s.mm - expected) > 0.005 * expected)
        problems.push_back("substance " + key + ": mm " + number(s.mm) +
                           " differs from the formula's " + number(expected));
}

void checkMixture(const cDb& db, const std::string& key, const Substance& s,
                  std::vector<std::string>& problems) {
    const auto mix = rowFieldOr(s.row, "mix", std::vector<std::string>{});
    const auto mixr = rowFieldOr(s.row, "mixr", std::vector<double>{});
    // A list with an entry of the wrong type is read as empty, so beside a sound list it shows up
    // here as a difference in length.
    if (mix.size() != mixr.size())
        problems.push_back("mixture " + key + ": mix and mixr differ in length");
    for (const auto& component : mix)
        if (!db.isPlainSubstance(component))
            problems.push_back("mixture " + key + ": component " + component + " is no substance");
    const double sum = std::accumulate(mixr.begin(), mixr.end(), 0.0);
    // The small allowance absorbs binary rounding, as fractional percentages need not add up to
    // exactly 100.
    if (std::abs(sum - 100) > 1e-9)
        problems.push_back("mixture " + key + ": mixr sums to " + number(sum));
}

// A latent heat the row gives must be a positive number of J/g.
void checkLatentHeats(const std::string& key, const Substance& s,
                      std::vector<std::string>& problems) {
    for (const char* field : {"h_f", "h_v"}) {
        // decode quietly uses the rule when h_f or h_v is not a positive number, so the stored
        // field is tested here, not the decoded heat.
        if (!s.row.contains(field)) continue;
        const auto heat = rowField<double>(s.row, field);
        if (!heat || !(*heat > 0))
            problems.push_back("substance " + key + ": " + field + " must be a positive number");
    }
}

// The sources named beside corrected values: texts, each for a field the row has.
void checkSources(const std::string& where, const nlohmann::json& row,
                  std::vector<std::string>& problems) {
    if (!row.contains("src")) return;
    const auto& sources = row.at("src");
    if (!sources.is_object()) {
        problems.push_back(where + "src must name fields with their sources");
        return;
    }
    for (const auto& [field, source] : sources.items()) {
        if (!row.contains(field))
            problems.push_back(where + "src names " + field + ", which is absent");
        if (!source.is_string() || source.get<std::string>().empty())
            problems.push_back(where + "the source of " + field + " must be a text");
    }
}

void checkAtmospheres(const cDb& db, std::vector<std::string>& problems) {
    // Presets are numbered from 1, and the first number without one ends the loop.
    for (int n = 1; auto preset = atmospherePreset(n); ++n) {
        const std::string where = "atmosphere " + preset->name + ": ";
        for (const auto& gas : preset->gases)
            if (!db.isPlainSubstance(gas)) problems.push_back(where + gas + " is no substance");
        const double sum = std::accumulate(preset->fractions.begin(), preset->fractions.end(), 0.0);
        // The presets round their fractions, to a per cent or two.
        if (preset->fractions.size() != preset->gases.size() || std::abs(sum - 1) > 0.02)
            problems.push_back(where + "the fractions sum to " + number(sum));
    }
}

// Sums the atoms of each side, coefficient times formula, and compares them. For 2 H2 + O2 = 2 H2O
// both sides hold H 4 and O 2.
void checkBalance(const cDb& db, const ReactionRow& r, std::vector<std::string>& problems) {
    AtomCounts left, right;
    std::set<std::string> both;
    for (const auto& k : r.cA)
        for (const auto& p : r.cP)
            if (k == p) both.insert(k);
    auto add = [&](AtomCounts& side, const std::string& key) {
        // A row has one coefficient per key, so a substance on both sides cancels out. Skipping it
        // also lets the rest be compared when its name is no formula.
        if (both.contains(key)) return true;
        const auto atoms = atomsOf(db, key);
        if (!atoms) return false;
        for (const auto& [element, n] : *atoms) side[element] += n * r.coefficient(key);
        return true;
    };
    // One substance without a readable formula ends the check, since a partial sum would report a
    // false imbalance.
    for (const auto& k : r.cA)
        if (!add(left, k)) return;
    for (const auto& p : r.cP)
        if (!add(right, p)) return;
    // A coefficient of 0 leaves elements with a count of 0, which would upset the comparison of
    // sizes below.
    std::erase_if(left, [](const auto& e) { return e.second == 0; });
    std::erase_if(right, [](const auto& e) { return e.second == 0; });
    bool balanced = left.size() == right.size();
    // Equal sizes, and each left element found on the right, mean the same elements on both sides.
    // contains is tested first so that right[element] does not insert a missing one.
    for (const auto& [element, n] : left)
        balanced = balanced && right.contains(element) && std::abs(right[element] - n) < 1e-9;
    if (!balanced) problems.push_back("reaction " + r.key + ": atoms do not balance");
}

void checkReactionRow(const cDb& db, const ReactionRow& r, std::vector<std::string>& problems) {
    const std::string where = "reaction " + r.key + ": ";
    const auto isSubstance = [&db](const std::string& key) { return db.isPlainSubstance(key); };
    // The row check stops at its first problem but the tests below still run, so they must cope
    // with an empty cA or cP.
    if (auto problem = reactionRowProblem(r, isSubstance)) problems.push_back(where + *problem);
    if (r.cP.size() > 5) problems.push_back(where + "cP must name 1 to 5 keys");
    // coefficient answers 0 for a missing field just as for a stored 0, so presence is tested on
    // the row itself.
    for (const auto& names : {r.cA, r.cP})
        for (const auto& k : names)
            if (!r.row.contains(k)) problems.push_back(where + "no coefficient for " + k);
    if (r.cA.size() == 1 && r.cS[1] != 0)
        problems.push_back(where + "cS holds a second state for one reactant");
    // Also catches a row without a proper Temp, whose window was decoded as 0 to 0.
    if (!(r.tempLow < r.tempHigh)) problems.push_back(where + "Temp is not ordered");
    if (r.cSpeed < 0.0005 || r.cSpeed > 1) problems.push_back(where + "cSpeed out of range");
    if (r.cHR < -0.3 || r.cHR > 5) problems.push_back(where + "cHR out of range");
    static const std::set<std::string> kinds{"s", "d", "sr", "dr", "re"};
    if (!kinds.contains(r.Type)) problems.push_back(where + "Type '" + r.Type + "' is unknown");
    if (r.row.contains("dH") && !rowField<double>(r.row, "dH"))
        problems.push_back(where + "dH must be a number of kJ/mol");
    checkSources(where, r.row, problems);
    checkBalance(db, r, problems);
}

// Puts two reactants in byte order, whichever way cA names them: NaOH and HCl give "HCl_NaOH". The
// list must not be empty.
std::string pairKeyOf(const std::vector<std::string>& reactants) {
    if (reactants.size() == 1) return reactants[0];
    const auto& [a, b] = std::minmax(reactants[0], reactants[1]);
    return a + "_" + b;
}

} // namespace

std::vector<std::string> checkSubstances(const cDb& db) {
    std::vector<std::string> problems;
    for (const auto& [key, s] : db.SDb) {
        if (auto problem = substanceRowProblem(key, s))
            problems.push_back("substance " + key + ": " + *problem);
        // decode recognises water by nm and not by the key, so the two must agree.
        if (rowFieldOr(s.row, "nm", std::string{}) != key)
            problems.push_back("substance " + key + ": nm differs from the key");
        if (s.isMixture) checkMixture(db, key, s, problems);
        else
            checkMolarMass(key, s, problems);
        checkLatentHeats(key, s, problems);
        checkSources("substance " + key + ": ", s.row, problems);
    }
    for (const auto& refused : db.refusedStoredRows)
        problems.push_back("stored cloud row " + refused.key + ": " + refused.why);
    for (const char* required : {"H2O", "O2", "N2", "CO2", "Ar", "Ne", "He", "H2", "Cl2"})
        if (!db.isPlainSubstance(required))
            problems.push_back(std::string("required substance ") + required + " is missing");
    // The atmospheres are mixtures of the table's gases.
    checkAtmospheres(db, problems);
    return problems;
}

std::vector<std::string> checkReactions(const cDb& db) {
    std::vector<std::string> problems;
    for (const auto& [key, r] : db.RDb) {
        checkReactionRow(db, r, problems);
        // A reaction of one reactant has the substance's key, which may itself end in "_2", so the
        // ending is cut only when the whole key is no plain substance: "HCl_NaOH_2" gives
        // "HCl_NaOH".
        const bool secondVariant = key.ends_with("_2") && !db.isPlainSubstance(key);
        const std::string base = secondVariant ? key.substr(0, key.size() - 2) : key;
        // The size test keeps an empty cA, already reported by the row check, away from pairKeyOf.
        if (r.cA.size() >= 1 && pairKeyOf(r.cA) != base)
            problems.push_back("reaction " + key + ": key does not match cA");
        // The link between variants is checked from both ends: a "_2" row needs a first row with
        // multi 2, and a row with multi 2 needs its "_2" row.
        if (secondVariant) {
            auto first = db.RDb.find(base);
            if (first == db.RDb.end() || first->second.multi != 2)
                problems.push_back("reaction " + key + ": its first variant lacks multi 2");
        } else if (r.multi == 2 && !db.RDb.contains(key + "_2")) {
            problems.push_back("reaction " + key + ": multi 2 without a second variant");
        } else if (r.row.contains("multi") && r.multi != 2) {
            problems.push_back("reaction " + key + ": multi must be 2");
        }
    }
    return problems;
}

/*
 * Decides whether a decoded row can be used, answering with the first problem found as a text, or
 * with none. Both row checks begin with the key and the row's shape and go on to its values, and
 * later steps lean on earlier ones. Ranges are tested on the decoded values, so defaults filled in
 * by decoding count, while finiteness is tested on the stored fields.
 */
#include "db/RowCheck.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <sstream>

namespace {

// Longest reaction key: two substance keys joined by "_", and "_2" for a second variant.
constexpr size_t kMaxReactionKey = 2 * kMaxSubstanceKey + 3;

bool isVisibleAscii(const std::string& text) {
    // Bytes of 0x80 and up fail whether char is signed or not, being either negative or above
    // 0x7F. The space, 0x20, fails too.
    return std::all_of(text.begin(), text.end(), [](char c) { return c > 0x20 && c < 0x7F; });
}

std::optional<std::string> keyProblem(const std::string& key, size_t longest) {
    if (key.empty()) return "the key is empty";
    if (key.size() > longest)
        return "the key is longer than " + std::to_string(longest) + " characters";
    if (!isVisibleAscii(key)) return "the key holds a character that is not visible ASCII";
    return std::nullopt;
}

std::string number(double v) {
    std::ostringstream out;
    out << v;
    return out.str();
}

// The first field of a row's numbers that is not finite.
std::optional<std::string> nonFinite(const nlohmann::json& row) {
    if (!row.is_object()) return std::nullopt;
    for (const auto& [field, value] : row.items()) {
        if (value.is_number_float() && !std::isfinite(value.get<double>())) return field;
        if (value.is_array())
            for (const auto& item : value)
                if (item.is_number_float() && !std::isfinite(item.get<double>())) return field;
    }
    return std::nullopt;
}

} // namespace

bool isTableState(double state) {
    static const std::set<double> states{1, 1.5, 2, 2.5, 3, 3.5, 4};
    return states.contains(state);
}

std::optional<std::string> substanceRowProblem(const std::string& key, const Substance& s) {
    if (auto problem = keyProblem(key, kMaxSubstanceKey)) return problem;
    if (!s.row.is_object()) return "the row is not a set of fields";
    if (auto field = nonFinite(s.row)) return *field + " is not a finite number";
    // A preset mixture is a recipe without a molar mass or heat capacity of its own, so the tests
    // below would refuse it.
    if (s.isMixture) return std::nullopt;
    if (!(s.mm > 0)) return "the molar mass mm " + number(s.mm) + " is not above 0";
    if (!(s.h_c > 0)) return "the heat capacity h_c " + number(s.h_c) + " is not above 0";
    // A matter's volume is its mass over its density, which must be above 0 in every state.
    for (int state = 1; state <= 4; ++state)
        if (!(s.density[state] > 0))
            return "the density ds" + std::to_string(state) + " " + number(s.density[state]) +
                   " is not above 0";
    if (s.mp > s.bp)
        return "the melting point " + number(s.mp) + " is above the boiling point " + number(s.bp);
    return std::nullopt;
}

std::optional<std::string>
reactionRowProblem(const ReactionRow& r,
                   const std::function<bool(const std::string&)>& isSubstance) {
    if (auto problem = keyProblem(r.key, kMaxReactionKey)) return problem;
    if (!r.row.is_object()) return "the row is not a set of fields";
    if (r.cA.empty() || r.cA.size() > 2) return "it must name 1 or 2 reactants";
    if (r.cP.empty()) return "it names no product";
    for (const auto& names : {r.cA, r.cP})
        for (const auto& name : names)
            if (!isSubstance(name)) return name + " is no substance of the table";
    // This comes before the state test because a std::set lookup takes NaN for a match, each
    // comparison with it being false.
    if (auto field = nonFinite(r.row)) return *field + " is not a finite number";
    // cS has two places, and the size test on cA above keeps k within them. An absent state was
    // decoded as 0, which is no table state.
    for (size_t k = 0; k < r.cA.size(); ++k)
        if (!isTableState(r.cS[k])) return "the state " + number(r.cS[k]) + " is unknown";
    return std::nullopt;
}

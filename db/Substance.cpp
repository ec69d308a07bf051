/*
 * Decodes a stored substance row once into typed values, then answers for its state, density,
 * colour and recipe. The order in decode matters: plain numbers come first, then the latent heats
 * derived from them, then the fields per state, and last the density and color tables, which
 * densityOf and colorOf fill from those fields. Absent numbers become 0 or an empty optional, and
 * judging them is left to the row checks.
 */
#include "db/Substance.h"

#include "db/RowField.h"

namespace {

std::string suffixed(const char* base, int n) {
    return base + std::to_string(n);
}

constexpr double kKelvin = 273.15;
constexpr double kRichards = 9.5; // entropy of fusion, J/(mol·K)
constexpr double kTrouton = 88;   // entropy of vaporisation, J/(mol·K)

// A latent heat in J/g: the row's own, else the rule's entropy times the transition point.
double latentHeat(const nlohmann::json& row, const char* field, double entropy, double point,
                  double mm) {
    if (auto own = rowField<double>(row, field); own && *own > 0) return *own;
    // A melting point of 0 °C and 18 g/mol give 9.5 * 273.15 / 18, about 144 J/g. A molar mass of
    // 0 gives infinity or NaN, which the next line turns into 0.
    const double rule = entropy * (point + kKelvin) / mm;
    return std::isfinite(rule) && rule > 0 ? rule : 0;
}

} // namespace

Substance Substance::decode(nlohmann::json taken) {
    Substance s;
    s.row = std::move(taken);
    const nlohmann::json& row = s.row;
    s.isMixture = row.contains("mix");
    s.isWater = rowFieldOr<std::string>(row, "nm", "") == "H2O";
    s.mp = rowField<double>(row, "mp").value_or(0);
    s.bp = rowField<double>(row, "bp").value_or(0);
    s.mm = rowField<double>(row, "mm").value_or(0);
    s.solu = rowField<double>(row, "solu").value_or(0);
    s.h_c = rowField<double>(row, "h_c").value_or(0);
    s.h_d = rowField<double>(row, "h_d").value_or(0);
    // Needs mp, bp and mm already read, as the rule works from them.
    s.fusionHeat = latentHeat(row, "h_f", kRichards, s.mp, s.mm);
    s.vaporisationHeat = latentHeat(row, "h_v", kTrouton, s.bp, s.mm);
    s.alp = rowField<double>(row, "alp");
    for (int n = 0; n <= 4; ++n) {
        s.col[n] = rowField<int>(row, suffixed("col", n).c_str());
        if (n == 0) continue;
        s.ds[n] = rowField<double>(row, suffixed("ds", n).c_str());
        s.alps[n] = rowField<double>(row, suffixed("alp", n).c_str());
    }
    s.ptn1 = rowField<double>(row, "ptn1");
    s.ptn2 = rowField<double>(row, "ptn2");
    // Only the first present constant of MOH, MH, KOH, KH counts.
    if (auto v = rowField<double>(row, "MOH")) s.MOH = *v;
    else if (auto v = rowField<double>(row, "MH"))
        s.MH = *v;
    else if (auto v = rowField<double>(row, "KOH"))
        s.KOH = *v;
    else if (auto v = rowField<double>(row, "KH"))
        s.KH = *v;
    // Runs after ds and col are read, since both functions look there before falling back.
    for (int state = 0; state <= 4; ++state) {
        s.density[state] = s.densityOf(state);
        s.color[state] = s.colorOf(state);
    }
    return s;
}

// State 0 has no ds value of its own and takes the same 0.001 as a gas.
double Substance::densityOf(int state) const {
    if (state >= 1 && state <= 4 && ds[state]) return *ds[state];
    switch (state) {
    case 1:
        return 1.5;
    case 2:
    case 4:
        return 1.1;
    default:
        return 0.001;
    }
}

std::optional<int> Substance::colorOf(int state) const {
    if (state >= 0 && state <= 4 && col[state]) return col[state];
    return col[0];
}

// With points of 0 and 100, -5 gives 1, 20 gives 2 and 120 gives 3. Where both points are equal,
// as for a subliming substance, 2 is never returned.
int Substance::stateAt(double t) const {
    if (isMixture) return 0;
    if (t > bp) return 3;
    if (mp < t && t < bp) return 2;
    if (t < mp) return 1;
    return 0;
}

std::vector<std::pair<std::string, double>> Substance::mixtureParts(double grams) const {
    const auto mix = row.value("mix", nlohmann::json::array());
    const auto ratio = row.value("mixr", nlohmann::json::array());
    std::vector<std::pair<std::string, double>> parts;
    // Entry i of mixr is the percentage of entry i of mix: 25 with 20 grams gives 5 grams. A pair
    // with a wrong type is dropped and its share is not spread over the others, so the parts can
    // add up to less than grams.
    for (size_t i = 0; i < mix.size() && i < ratio.size(); ++i)
        if (mix[i].is_string() && ratio[i].is_number())
            parts.emplace_back(mix[i].get<std::string>(), ratio[i].get<double>() / 100 * grams);
    return parts;
}

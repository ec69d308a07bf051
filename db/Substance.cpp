#include "db/Substance.h"

#include "db/RowField.h"

namespace {

std::string suffixed(const char* base, int n) { return base + std::to_string(n); }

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
    else if (auto v = rowField<double>(row, "MH")) s.MH = *v;
    else if (auto v = rowField<double>(row, "KOH")) s.KOH = *v;
    else if (auto v = rowField<double>(row, "KH")) s.KH = *v;
    for (int state = 0; state <= 4; ++state) {
        s.density[state] = s.densityOf(state);
        s.color[state] = s.colorOf(state);
    }
    return s;
}

double Substance::densityOf(int state) const {
    if (state >= 1 && state <= 4 && ds[state]) return *ds[state];
    switch (state) {
    case 1: return 1.5;
    case 2:
    case 4: return 1.1;
    default: return 0.001;
    }
}

std::optional<int> Substance::colorOf(int state) const {
    if (state >= 0 && state <= 4 && col[state]) return col[state];
    return col[0];
}

int Substance::stateAt(double t) const {
    if (isMixture) return 0;
    if (t > bp) return 3;
    if (mp < t && t < bp) return 2;
    if (t < mp) return 1;
    return 0;
}

#include "db/ReactionRow.h"

ReactionRow ReactionRow::decode(const std::string& key, const nlohmann::json& row) {
    ReactionRow r;
    r.row = row;
    r.key = key;
    r.cA = row.value("cA", std::vector<std::string>{});
    r.cP = row.value("cP", std::vector<std::string>{});
    for (const auto& p : r.cP) r.cNP.push_back(r.coefficient(p));
    const auto states = row.value("cS", std::vector<double>{});
    for (size_t k = 0; k < 2 && k < states.size(); ++k) r.cS[k] = states[k];
    const auto window = row.value("Temp", std::vector<double>{});
    if (window.size() == 2) {
        r.tempLow = window[0];
        r.tempHigh = window[1];
    }
    r.cHR = row.value("cHR", 0.0);
    r.cSpeed = row.value("cSpeed", 0.0);
    r.Type = row.value("Type", std::string{});
    r.cIgn = row.contains("cIgn");
    r.cExp = row.contains("cExp");
    r.cGExp = row.contains("cGExp");
    r.cDet = row.contains("cDet");
    r.cLDet = row.contains("cLDet");
    r.cIgnCol = row.value("cIgnCol", 0);
    r.cIgnAlp = row.value("cIgnAlp", 0.0);
    if (row.contains("cEff") && row["cEff"].is_number()) r.cEff = row["cEff"].get<double>();
    r.multi = row.value("multi", 0);
    return r;
}

double ReactionRow::coefficient(const std::string& substance) const {
    auto it = row.find(substance);
    return it != row.end() && it->is_number() ? it->get<double>() : 0.0;
}

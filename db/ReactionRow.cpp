/*
 * Decodes a stored reaction row into typed fields, with a default where a field is absent or of
 * the wrong type, so a bad row is still decoded and left for the row check to judge. The row is
 * kept whole because coefficient looks up substance keys in it.
 */
#include "db/ReactionRow.h"

#include "db/RowField.h"

ReactionRow ReactionRow::decode(const std::string& key, nlohmann::json taken) {
    ReactionRow r;
    r.row = std::move(taken);
    const nlohmann::json& row = r.row;
    r.key = key;
    r.cA = rowFieldOr(row, "cA", std::vector<std::string>{});
    r.cP = rowFieldOr(row, "cP", std::vector<std::string>{});
    // coefficient reads r.row, so the row must be moved in before this loop.
    for (const auto& p : r.cP) r.cNP.push_back(r.coefficient(p));
    const auto states = rowFieldOr(row, "cS", std::vector<double>{});
    for (size_t k = 0; k < 2 && k < states.size(); ++k) r.cS[k] = states[k];
    const auto window = rowFieldOr(row, "Temp", std::vector<double>{});
    // Without exactly two numbers the window stays 0 to 0, which is empty because both ends are
    // exclusive.
    if (window.size() == 2) {
        r.tempLow = window[0];
        r.tempHigh = window[1];
    }
    r.cHR = rowFieldOr(row, "cHR", 0.0);
    r.cSpeed = rowFieldOr(row, "cSpeed", 0.0);
    r.Type = rowFieldOr(row, "Type", std::string{});
    // Presence alone sets these flags, so a field holding false or 0 sets them too.
    r.cIgn = row.contains("cIgn");
    r.cExp = row.contains("cExp");
    r.cGExp = row.contains("cGExp");
    r.cDet = row.contains("cDet");
    r.cLDet = row.contains("cLDet");
    r.cIgnCol = rowFieldOr(row, "cIgnCol", 0);
    r.cIgnAlp = rowFieldOr(row, "cIgnAlp", 0.0);
    r.cEff = rowField<double>(row, "cEff");
    r.multi = rowFieldOr(row, "multi", 0);
    return r;
}

double ReactionRow::coefficient(const std::string& substance) const {
    auto it = row.find(substance);
    return it != row.end() && it->is_number() ? it->get<double>() : 0.0;
}

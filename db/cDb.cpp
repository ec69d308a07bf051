#include "db/cDb.h"

#include "db/BuiltinTables.h"
#include "db/RowField.h"
#include "sim/cDomain.h"
#include "sim/cMatter.h"
#include "sim/cReaction.h"

#include <cmath>

cDb::cDb(cDomain& domain) : cDb(domain, nullptr, std::cerr) {}

cDb::cDb(cDomain& domain, LocalStore& store, std::ostream& messages)
    : cDb(domain, &store, messages) {}

cDb::cDb(cDomain& domain, LocalStore* store, std::ostream& messages)
    : cDm(&domain), store_(store), messages_(messages) {
    // First, so that matters can be made while the database loads.
    domain.cDbs = this;
    const auto apparatus = builtinTable("apparatus.json");
    for (const auto& [type, row] : apparatus.items()) cData[type] = row;
    const auto reactions = builtinTable("reactions.json");
    for (const auto& [key, row] : reactions.items()) RDb[key] = ReactionRow::decode(key, row);
    const auto substances = builtinTable("substances.json");
    for (const auto& [key, row] : substances.items()) SDb[key] = Substance::decode(row);
    // Mixtures after the cloud rows: they may hold substances that only the cloud brought.
    cCloudLoad();
    cCloudLoadr();
    reindex();
    cReadSave();
    cLoadVersion();
}

void cDb::putSubstance(const std::string& key, const nlohmann::json& row) {
    // The row object is replaced in place, so matters that point at it stay valid.
    SDb[key] = Substance::decode(row);
    reindex();
}

void cDb::putReaction(const std::string& key, const nlohmann::json& row) {
    RDb[key] = ReactionRow::decode(key, row);
    reindex();
}

bool cDb::isPlainSubstance(const std::string& key) const {
    auto it = SDb.find(key);
    return it != SDb.end() && !it->second.isMixture;
}

double cDb::apparatusField(const std::string& type, const std::string& field) const {
    auto it = cData.find(type);
    if (it == cData.end()) return 0;
    return rowFieldOr(it->second, field.c_str(), 0.0);
}

bool cDb::cRead(cMatter& m, int pass) const {
    if (pass != 1) return m.cRow && readState(m, *m.cRow);
    auto it = SDb.find(m.cName);
    if (it == SDb.end()) return false;
    const Substance& s = it->second;
    m.cRow = &s;
    m.cBp = s.bp;
    m.cMp = s.mp;
    m.cMm = s.mm;
    m.cRName = rowFieldOr(s.row, "htmlnm", m.cName);
    m.cH_C = s.h_c;
    m.cSolu = s.solu;
    m.cAlp = s.alp.value_or(0);
    if (s.ptn1) m.cPtn1 = *s.ptn1;
    if (s.ptn2) m.cPtn2 = *s.ptn2;
    if (s.alps[2]) m.cAlp2 = *s.alps[2];
    m.cMOH = s.MOH;
    m.cMH = s.MH;
    m.cKOH = s.KOH;
    m.cKH = s.KH;
    m.cDisHeat = 0;
    if (s.solu > 0) {
        m.cDisHeat = s.h_d;
        m.cSoluColor = s.col[4].value_or(s.col[0].value_or(0xFFFFFF));
        m.cAlp4 = s.alps[4].value_or(0);
    }
    return true;
}


nlohmann::json cDb::cLoad(const std::string& key, const std::string& question) const {
    auto it = SDb.find(key);
    if (it == SDb.end()) return 0;
    const Substance& s = it->second;
    const int state = s.stateAt(cDm->sTemp);
    if (question == "cState") return state;
    if (question == "cDensity") return s.density[static_cast<size_t>(state)];
    if (question == "Alp") {
        if (state >= 1 && s.alps[state]) return *s.alps[state];
        return s.alp ? nlohmann::json(*s.alp) : nlohmann::json();
    }
    if (question == "Col") {
        const auto col = s.colorOf(state);
        return col ? nlohmann::json(*col) : nlohmann::json();
    }
    auto field = s.row.find(question);
    return field == s.row.end() ? nlohmann::json() : *field;
}

int cDb::substanceIndex(const std::string& key) const {
    auto it = SDb.find(key);
    return it == SDb.end() ? -1 : it->second.index;
}

std::optional<cDb::PairKey> cDb::parseReactionKey(const std::string& key) const {
    // A key is one substance key, or two joined by "_", either followed by "_2" for the
    // second variant. Substance keys may hold "_" themselves, so every split is tried.
    auto parse = [this](const std::string& text, int variant) -> std::optional<PairKey> {
        if (int single = substanceIndex(text); single >= 0) return PairKey{single, -1, variant};
        for (size_t at = text.find('_'); at != std::string::npos; at = text.find('_', at + 1)) {
            const int a = substanceIndex(text.substr(0, at));
            const int b = substanceIndex(text.substr(at + 1));
            if (a >= 0 && b >= 0) return PairKey{a, b, variant};
        }
        return std::nullopt;
    };
    if (key.size() > 2 && key.ends_with("_2"))
        if (auto second = parse(key.substr(0, key.size() - 2), 1)) return second;
    return parse(key, 0);
}

uint64_t cDb::pairOf(int first, int second) {
    return (static_cast<uint64_t>(static_cast<uint32_t>(first)) << 32) |
           static_cast<uint32_t>(second + 1);
}

void cDb::reindex() {
    int index = 0;
    for (auto& [key, s] : SDb) s.index = index++;
    for (auto& byPair : reactionsByPair_) {
        byPair.clear();
        byPair.reserve(RDb.size());
    }
    for (const auto& [key, row] : RDb)
        if (const auto parsed = parseReactionKey(key))
            reactionsByPair_[parsed->variant][pairOf(parsed->first, parsed->second)] = &row;
}

const ReactionRow* cDb::lookup(const cMatter& first, const cMatter* second, int variant) const {
    const auto& byPair = reactionsByPair_[variant];
    const auto found = byPair.find(pairOf(first.cRow->index, second ? second->cRow->index : -1));
    return found == byPair.end() ? nullptr : found->second;
}

namespace {

bool fits(int state, double wanted) { return std::abs(state - wanted) < 1; }

} // namespace

std::optional<cReaction> cDb::cTry(cMatter& a, cMatter* b, int variant) const {
    variant = variant > 0 ? 1 : 0;
    // The row is keyed by the names in character order, which is the order of the rows.
    if (!a.cRow || (b && !b->cRow)) return std::nullopt;
    const bool swapped = b && b->cRow->index < a.cRow->index;
    const cMatter& first = swapped ? *b : a;
    const cMatter* second = swapped ? &a : b;
    const ReactionRow* row = lookup(first, second, variant);
    if (!row) return std::nullopt;

    const bool statesFit =
        fits(first.cState, row->cS[0]) && (!second || fits(second->cState, row->cS[1]));
    if (!statesFit) {
        if (row->multi == 2 && variant == 0) return cTry(a, b, 1);
        return std::nullopt;
    }

    auto inWindow = [row](const cMatter& m) {
        return row->tempLow < m.cTemp && m.cTemp < row->tempHigh;
    };
    bool tempsFit = inWindow(first);
    if (second) {
        // Beside a non-gas, a gas is not held to the window.
        const bool firstGas = first.cState == 3, secondGas = second->cState == 3;
        if (firstGas != secondGas) tempsFit = inWindow(firstGas ? *second : first);
        else tempsFit = tempsFit && inWindow(*second);
    }
    if (!tempsFit) return std::nullopt;
    return cReaction(a, b, *row);
}

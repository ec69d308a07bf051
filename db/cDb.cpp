/*
 * Fills the tables and finds the reaction that one or two substances undergo. The constructor lays
 * the stored cloud rows over the built-in ones, indexes the result, and then loads the mixtures
 * and the version. reindex numbers the substances of SDb and files the reactions of RDb under
 * pairs of those numbers; reactionNow searches that index, so a change to either map needs a
 * reindex before the next lookup.
 */
#include "db/cDb.h"

#include "db/BuiltinTables.h"
#include "db/RowField.h"

#include <cmath>

cDb::cDb(TableWorld& world) : cDb(world, nullptr, std::cerr) {}

cDb::cDb(TableWorld& world, LocalStore& store, std::ostream& messages)
    : cDb(world, &store, messages) {}

cDb::cDb(TableWorld& world, LocalStore* store, std::ostream& messages)
    : cDm(&world), store_(store), messages_(messages) {
    // First, so that matters can be made while the database loads.
    world.useTables(*this);
    const auto apparatus = builtinTable("apparatus.json");
    for (const auto& [type, row] : apparatus.items()) cData[type] = row;
    const auto reactions = builtinTable("reactions.json");
    for (const auto& [key, row] : reactions.items()) RDb[key] = ReactionRow::decode(key, row);
    const auto substances = builtinTable("substances.json");
    for (const auto& [key, row] : substances.items()) SDb[key] = Substance::decode(row);
    // Mixtures after the cloud rows: they may hold substances that only the cloud brought.
    cCloudLoad();
    // After the substances, since a reaction row is checked against SDb and may name a substance
    // that only the cloud brought.
    cCloudLoadr();
    // Once for both loads, which write to the maps without indexing.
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

// cState, cDensity, Alp and Col are worked out for the state at room temperature; any other
// question reads the row's own column. A column the row lacks gives a JSON null, unlike the 0 for
// an unknown key.
nlohmann::json cDb::cLoad(const std::string& key, const std::string& question) const {
    auto it = SDb.find(key);
    if (it == SDb.end()) return 0;
    const Substance& s = it->second;
    const int state = s.stateAt(cDm->roomTemperature());
    if (question == "cState") return state;
    if (question == "cDensity") return s.density[static_cast<size_t>(state)];
    if (question == "Alp") {
        // State 0, and a state without a value of its own, fall back to the row's single one.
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
        // "A_B_C" is tried as A with B_C, then as A_B with C; the first split with two known sides
        // wins.
        for (size_t at = text.find('_'); at != std::string::npos; at = text.find('_', at + 1)) {
            const int a = substanceIndex(text.substr(0, at));
            const int b = substanceIndex(text.substr(at + 1));
            if (a >= 0 && b >= 0) return PairKey{a, b, variant};
        }
        return std::nullopt;
    };
    // "X_2" is read as variant 1 of X first. When X does not resolve, the whole key is tried as
    // variant 0, so a substance key that itself ends in "_2" still works.
    if (key.size() > 2 && key.ends_with("_2"))
        if (auto second = parse(key.substr(0, key.size() - 2), 1)) return second;
    return parse(key, 0);
}

// The first index fills the upper 32 bits and second + 1 the lower ones, so a missing second (-1)
// becomes 0: (3, -1) and (3, 0) have lower halves 0 and 1 and stay apart.
uint64_t cDb::pairOf(int first, int second) {
    return (static_cast<uint64_t>(static_cast<uint32_t>(first)) << 32) |
           static_cast<uint32_t>(second + 1);
}

void cDb::reindex() {
    std::vector<Substance*> byIndex;
    byIndex.reserve(SDb.size());
    for (auto& [key, s] : SDb) {
        // The map runs in key order, so comparing two indexes later compares the keys.
        s.index = static_cast<int>(byIndex.size());
        s.partners.clear();
        s.reactsAlone = false;
        byIndex.push_back(&s);
    }
    for (auto& byPair : reactionsByPair_) {
        byPair.clear();
        byPair.reserve(RDb.size());
    }
    for (const auto& [key, row] : RDb)
        if (const auto parsed = parseReactionKey(key)) {
            // Points at the row inside RDb, which std::map leaves in place until it is erased. The
            // pair is filed as the key spells it, while reactionNow asks with the lower index
            // first, so a key has to name its substances in key order.
            reactionsByPair_[parsed->variant][pairOf(parsed->first, parsed->second)] = &row;
            if (parsed->second < 0) {
                byIndex[static_cast<size_t>(parsed->first)]->reactsAlone = true;
                continue;
            }
            byIndex[static_cast<size_t>(parsed->first)]->partners.push_back(parsed->second);
            byIndex[static_cast<size_t>(parsed->second)]->partners.push_back(parsed->first);
        }
    for (Substance* s : byIndex) {
        // A pair with both variants lists each partner twice, and unique drops only neighbours, so
        // the sort comes first.
        std::sort(s->partners.begin(), s->partners.end());
        s->partners.erase(std::unique(s->partners.begin(), s->partners.end()), s->partners.end());
    }
}

const ReactionRow* cDb::lookup(const Substance& first, const Substance* second, int variant) const {
    const auto& byPair = reactionsByPair_[variant];
    const auto found = byPair.find(pairOf(first.index, second ? second->index : -1));
    return found == byPair.end() ? nullptr : found->second;
}

namespace {

// A half value accepts both neighbours: 1.5 is 0.5 away from states 1 and 2, while 1 takes only
// state 1, as 0 and 2 are exactly 1 away.
bool fits(int state, double wanted) {
    return std::abs(state - wanted) < 1;
}

} // namespace

const ReactionRow* cDb::reactionNow(const Reactant& a, const Reactant* b, int variant) const {
    variant = variant > 0 ? 1 : 0;
    // The row is keyed by the names in character order, which is the order of the rows.
    const bool swapped = b && b->row.index < a.row.index;
    const Reactant& first = swapped ? *b : a;
    const Reactant* second = swapped ? &a : b;
    const ReactionRow* row = lookup(first.row, second ? &second->row : nullptr, variant);
    if (!row) return nullptr;

    const bool statesFit =
        fits(first.state, row->cS[0]) && (!second || fits(second->state, row->cS[1]));
    if (!statesFit) {
        // Only variant 0 goes on to the second one, so the recursion ends after one step. A
        // temperature that misses the window does not lead here.
        if (row->multi == 2 && variant == 0) return reactionNow(a, b, 1);
        return nullptr;
    }

    auto inWindow = [row](const Reactant& r) {
        // Both ends are open: a temperature equal to a bound does not fit.
        return row->tempLow < r.temp && r.temp < row->tempHigh;
    };
    bool tempsFit = inWindow(first);
    if (second) {
        // Beside a non-gas, a gas is not held to the window.
        const bool firstGas = first.state == 3, secondGas = second->state == 3;
        // With a window of 60 to 100, a gas at 20 beside a liquid at 80 fits, as only the 80 is
        // tested; two gases, or two non-gases, both have to be inside.
        if (firstGas != secondGas) tempsFit = inWindow(firstGas ? *second : first);
        else
            tempsFit = tempsFit && inWindow(*second);
    }
    return tempsFit ? row : nullptr;
}

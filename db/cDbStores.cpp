// The parts of cDb that read and write the local store.
#include "db/cDb.h"

#include "db/CloudRowFormat.h"
#include "db/RowCheck.h"
#include "db/RowField.h"
#include "platform/store/LocalStore.h"

namespace {

using nlohmann::json;

// A stored [key, grams, °C] triple, when it is one.
struct Triple {
    std::string key;
    double mass = 0, temp = 0;
};

// Looks at the first three items only, so a longer array passes and its rest is ignored.
std::optional<Triple> tripleOf(const json& item) {
    if (!item.is_array() || item.size() < 3 || !item[0].is_string() || !item[1].is_number() ||
        !item[2].is_number())
        return std::nullopt;
    return Triple{item[0].get<std::string>(), item[1].get<double>(), item[2].get<double>()};
}

// A stored mixture entry with a matter for each of its triples whose key is a substance.
StoredMixture mixtureOf(const json& entry, TableWorld& world) {
    StoredMixture mixture;
    mixture.nm = rowFieldOr<std::string>(entry, "nm", "");
    mixture.nm2 = rowFieldOr<std::string>(entry, "nm2", "");
    mixture.ctn = rowFieldOr<std::string>(entry, "ctn", "");
    if (auto id = entry.find("id"); id != entry.end() && id->is_number())
        mixture.id = id->get<int>();
    mixture.mixn = rowField<std::string>(entry, "mixn");
    const auto mix = entry.find("mix");
    // Without a list the mixture still loads, with its names but no matters.
    if (mix == entry.end() || !mix->is_array()) return mixture;
    for (const auto& item : *mix) {
        // A key that the table no longer has makes no matter; the rest still loads.
        const auto triple = tripleOf(item);
        if (!triple) continue;
        if (auto matter = world.makeMatter(triple->key, triple->mass, triple->temp))
            mixture.mix.push_back(std::move(matter));
    }
    return mixture;
}

} // namespace

void cDb::cReadSave() {
    if (!store_) return;
    const json mixtures = store_->value(kMixtureStore, "MDb");
    if (!mixtures.is_object() && !mixtures.is_array()) return;
    // The store may hold an object or an array; items() names array entries by position, so the
    // first one is kept under "0".
    for (const auto& [name, entry] : mixtures.items()) {
        // An empty place, such as a gap in an array, is no mixture and does not count in MDbN.
        if (entry.is_null()) continue;
        // Every entry counts for the numbering, even one that cannot be read.
        ++MDbN;
        if (entry.is_object()) MDb[name] = mixtureOf(entry, *cDm);
    }
}

void cDb::cSaveMixture(const std::string& key) {
    auto it = MDb.find(key);
    if (!store_ || it == MDb.end()) return;
    const StoredMixture& mixture = it->second;
    json triples = json::array();
    for (const auto& m : mixture.mix) {
        // Asked anew at each save, so the entry holds what the world tells of the matter now, not
        // what was loaded.
        const MatterAmount amount = cDm->amountOf(*m);
        // The three values in braces become one inner array, the form that tripleOf accepts.
        triples.push_back({amount.key, amount.grams, amount.celsius});
    }
    json entry = {{"nm", mixture.nm},
                  {"nm2", mixture.nm2},
                  {"id", mixture.id},
                  {"ctn", mixture.ctn},
                  {"mix", triples}};
    if (mixture.mixn) entry["mixn"] = *mixture.mixn;
    // Entries that this run could not read stay as they were.
    json all = store_->value(kMixtureStore, "MDb");
    // An array cannot take a name as its key, so it becomes an object first. Entry 2 moves to "2",
    // the name cReadSave gave it, and so keeps its place under the same key.
    if (all.is_array()) {
        json byIndex = json::object();
        for (size_t i = 0; i < all.size(); ++i) byIndex[std::to_string(i)] = all[i];
        all = std::move(byIndex);
    }
    if (!all.is_object()) all = json::object();
    all[key] = std::move(entry);
    store_->set(kMixtureStore, "MDb", all);
    store_->flush(kMixtureStore);
}

// Leaves the indexes as they are, so a call outside the constructor needs a reindex after it; the
// same holds for cCloudLoadr.
void cDb::cCloudLoad() {
    if (!store_) return;
    const json rows = store_->values(kCloudSubstanceStore);
    for (const auto& [field, row] : rows.items()) {
        const auto key = rowFieldOr<std::string>(row, "nm", field);
        Substance substance = Substance::decode(row);
        // A row passed over leaves the built-in row of its key, if there is one, in force.
        if (auto problem = substanceRowProblem(key, substance)) passOver(key, *problem);
        else
            SDb[key] = std::move(substance);
    }
}

void cDb::cCloudLoadr() {
    if (!store_) return;
    const json rows = store_->values(kCloudReactionStore);
    for (const auto& [field, row] : rows.items()) {
        const auto key = rowFieldOr<std::string>(row, "nm", field);
        ReactionRow reaction = ReactionRow::decode(key, row);
        if (auto problem = reactionProblem(reaction)) passOver(key, *problem);
        else
            RDb[key] = std::move(reaction);
    }
}

void cDb::passOver(const std::string& key, const std::string& why) {
    messages_ << "corvane: the stored cloud row " << key << " is passed over: " << why << "\n";
    refusedStoredRows.push_back({key, why});
}

void cDb::cSaveVersion(const std::string& version) {
    cCloudVersion = version;
    if (!store_) return;
    store_->set(kCloudVersionStore, "versions", version);
    store_->flush(kCloudVersionStore);
}

// A version stored as a number is taken as its JSON text, 12 as "12". Any other kind leaves
// cCloudVersion unset, and the next request then asks with "null".
void cDb::cLoadVersion() {
    if (!store_) return;
    const json version = store_->value(kCloudVersionStore, "versions");
    if (version.is_string()) cCloudVersion = version.get<std::string>();
    else if (version.is_number())
        cCloudVersion = version.dump();
}

bool cDb::cAddReq(const std::vector<std::string>& columns) {
    const json row = cloudSubstanceRow(columns);
    const std::string key = row["nm"];
    // A value here is the problem found. The check comes before any change, so a refused row
    // leaves both table and store untouched.
    if (substanceRowProblem(key, Substance::decode(row))) return false;
    putSubstance(key, row);
    keep(kCloudSubstanceStore, key, row);
    return true;
}

bool cDb::cAddReqR(const std::vector<std::string>& columns) {
    const json row = cloudReactionRow(columns);
    const std::string key = row["nm"];
    ReactionRow reaction = ReactionRow::decode(key, row);
    if (reactionProblem(reaction)) return false;
    RDb[key] = std::move(reaction);
    // The new row cannot be found by reactionNow until its pair is in the index.
    reindex();
    keep(kCloudReactionStore, key, row);
    return true;
}

void cDb::cPutUpdate(CloudRowBatch& rows) {
    for (auto& substance : rows.substances) {
        // Copied out first, since the move below takes the row that holds it.
        const std::string key = substance.row.at("nm");
        // The row object is replaced in place, so matters that point at it stay valid.
        SDb[key] = std::move(substance);
    }
    for (auto& reaction : rows.reactions) {
        const std::string key = reaction.key;
        RDb[key] = std::move(reaction);
    }
    rows.substances.clear();
    rows.reactions.clear();
    // Once for the whole batch and after both maps are filled, so that a reaction of a substance
    // from the same update finds its index.
    reindex();
}

// next counts through both lists as if they were one: with 3 substances and 2 reactions, 0 to 2
// are the substances, and 3 and 4 are reactions 0 and 1. The rows are only set here; cKeepUpdate
// starts the write.
bool cDb::cKeepUpdateRows(const CloudUpdate& keys, size_t& next,
                          std::chrono::steady_clock::duration budget) {
    const auto start = std::chrono::steady_clock::now();
    const size_t substances = keys.substances.size();
    const size_t rows = substances + keys.reactions.size();
    // The clock is read before each row, so one slow row can overrun the budget, and a budget of
    // zero would never get on.
    for (; store_ && next < rows && std::chrono::steady_clock::now() - start < budget; ++next) {
        if (next < substances) {
            const std::string& key = keys.substances[next];
            // at throws for a key the table lacks, so cPutUpdate has to have run with these rows
            // first.
            store_->set(kCloudSubstanceStore, key, SDb.at(key).row);
        } else {
            const std::string& key = keys.reactions[next - substances];
            store_->set(kCloudReactionStore, key, RDb.at(key).row);
        }
    }
    return !store_ || next >= rows;
}

void cDb::cKeepUpdate(const std::string& version, std::function<void(bool written)> written) {
    cCloudVersion = version;
    if (!store_) {
        // With no store there is nothing to wait for, so the outcome is told as written before
        // this returns.
        if (written) written(true);
        return;
    }
    // The version with its rows, so that a kill leaves both or neither.
    store_->set(kCloudVersionStore, "versions", version);
    // Takes along the rows set by cKeepUpdateRows, which has to have returned true by now: with
    // the new version saved but some rows not handed over, the next start would not ask for those
    // rows again.
    store_->flushTogetherInBackground(
        {kCloudSubstanceStore, kCloudReactionStore, kCloudVersionStore}, std::move(written));
}

bool cDb::cFinishWrites(bool wait) {
    if (!store_) return false;
    // Waiting comes first, so that finishWrites finds the writes ended and can take them in.
    if (wait) store_->waitForWrites();
    return store_->finishWrites();
}

// isPlainSubstance answers no for a mixture as well as for an unknown key, so the row check sees
// the two alike.
std::optional<std::string> cDb::reactionProblem(const ReactionRow& reaction) const {
    return reactionRowProblem(reaction,
                              [this](const std::string& key) { return isPlainSubstance(key); });
}

// Flushes after each single row, which suits cAddReq and cAddReqR; a whole update goes through
// cKeepUpdateRows and cKeepUpdate to share one write.
void cDb::keep(const char* record, const std::string& key, const json& row) {
    if (!store_) return;
    store_->set(record, key, row);
    store_->flush(record);
}

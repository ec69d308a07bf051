#pragma once

#include "db/CloudRowBatch.h"
#include "db/CloudUpdate.h"
#include "db/ReactionRow.h"
#include "db/StoredMixture.h"
#include "db/Substance.h"
#include "db/TableWorld.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

class LocalStore;

// The chemical database: the substance, reaction and apparatus tables and the lookup that
// finds the reaction two substances (or one) undergo now in given states and at given
// temperatures; the rows that cloud updates brought and the user's stored mixtures, kept in
// the local store; the equation texts.
class cDb {
  public:
    // Store records.
    static constexpr const char* kMixtureStore = "Tessal_mdbt9";
    static constexpr const char* kCloudSubstanceStore = "Tessal_Cloudx16";
    static constexpr const char* kCloudReactionStore = "Tessal_CloudReactionx16";
    static constexpr const char* kCloudVersionStore = "Tessal_CloudVersionx16";

    // The built-in tables only; nothing is read or kept.
    explicit cDb(TableWorld& world);
    // The built-in tables with the cloud rows of the store laid over them, the stored
    // mixtures and the cloud version. New cloud rows are kept in the store. Stored rows that
    // fail the row check are passed over and told on `messages`.
    cDb(TableWorld& world, LocalStore& store, std::ostream& messages = std::cerr);
    cDb(const cDb&) = delete;
    cDb& operator=(const cDb&) = delete;

    TableWorld* cDm;
    std::map<std::string, Substance> SDb;
    std::map<std::string, ReactionRow> RDb;
    std::map<std::string, nlohmann::json> cData;
    std::map<std::string, StoredMixture> MDb;
    int MDbN = 0; // stored mixtures found at start; new ones are numbered on from it
    std::optional<std::string> cCloudVersion;  // of the last cloud update; none before any
    std::vector<RefusedRow> refusedStoredRows; // cloud rows of the store passed over at start

    // Loads the stored mixtures.
    void cReadSave();
    // Keeps one stored mixture of MDb in the store, in the form cReadSave reads back.
    void cSaveMixture(const std::string& key);
    // Lay the stored cloud substance rows and reaction rows over the tables.
    void cCloudLoad();
    void cCloudLoadr();
    void cSaveVersion(const std::string& version);
    void cLoadVersion();
    // Add one cloud substance or reaction row (its columns) to the table and keep it in the
    // store. False when the row fails the row check (see RowCheck.h).
    bool cAddReq(const std::vector<std::string>& columns);
    bool cAddReqR(const std::vector<std::string>& columns);
    // A cloud update goes in in three steps, none of which holds up a frame for long.
    // cPutUpdate moves the checked rows into the tables. cKeepUpdateRows hands the rows of
    // those keys to the store from `next` on, while `budget` lasts; true when all are handed.
    // cKeepUpdate starts writing them with the version in one write off this thread, so
    // that a kill leaves all or none; `written` hears whether they were written (false when
    // the store cannot write now: they are kept and written later), at once or from a later
    // cFinishWrites.
    void cPutUpdate(CloudRowBatch& rows);
    bool cKeepUpdateRows(const CloudUpdate& keys, size_t& next,
                         std::chrono::steady_clock::duration budget);
    void cKeepUpdate(const std::string& version, std::function<void(bool written)> written);
    // Takes in the store's writes that ended, after waiting for them when `wait`; true while
    // one still goes on.
    bool cFinishWrites(bool wait);
    // The equation of a reaction identifier or row key, as "2Ag + Br₂ = 2AgBr"; empty when
    // the table has no such reaction.
    std::string iGetFml(const std::string& reactionId) const;

    // Answers a question about a substance at room temperature; 0 for an unknown key.
    nlohmann::json cLoad(const std::string& key, const std::string& question) const;

    // One reactant as the reaction lookup sees it: its row, state code and °C.
    struct Reactant {
        const Substance& row;
        int state = 0;
        double temp = 0;
    };
    // The row of the reaction one reactant (second none) or two undergo now: the row of their
    // keys whose states and temperature window fit, else its second variant when the states
    // do not fit and the row has one; null when none fits.
    const ReactionRow* reactionNow(const Reactant& first, const Reactant* second,
                                   int variant = 0) const;

    bool isPlainSubstance(const std::string& key) const;
    double apparatusField(const std::string& type, const std::string& field) const;

    // Puts a substance or reaction row in place of any row of its key.
    void putSubstance(const std::string& key, const nlohmann::json& row);
    void putReaction(const std::string& key, const nlohmann::json& row);

  private:
    cDb(TableWorld& world, LocalStore* store, std::ostream& messages);
    // Whether the row passes the row check with the substances of the table.
    std::optional<std::string> reactionProblem(const ReactionRow& reaction) const;
    void keep(const char* record, const std::string& key, const nlohmann::json& row);
    void passOver(const std::string& key, const std::string& why);

    LocalStore* store_ = nullptr;
    std::ostream& messages_;

    struct PairKey {
        int first = -1, second = -1; // substance indexes, second -1 for one reactant
        int variant = 0;
    };
    std::optional<PairKey> parseReactionKey(const std::string& key) const;
    int substanceIndex(const std::string& key) const;
    // Numbers the substances in key order and indexes the reactions by their pairs, in time
    // and memory linear in the tables.
    void reindex();
    const ReactionRow* lookup(const Substance& first, const Substance* second, int variant) const;
    static uint64_t pairOf(int first, int second);

    // Reaction rows by variant, then by the pair of substance indexes (pairOf; second -1
    // for one reactant).
    std::unordered_map<uint64_t, const ReactionRow*> reactionsByPair_[2];
};

#pragma once

#include "db/CloudAnswer.h"
#include "db/ReactionRow.h"
#include "db/Substance.h"

#include <chrono>
#include <set>
#include <string>
#include <vector>

class cDb;

// A cloud row that was not added, and why.
struct RefusedRow {
    std::string key;
    std::string why;
};

// The rows of one cloud answer turned into table rows and checked, a few at a time so that
// a big answer never holds up a frame; what passes then enters the database at once.
class CloudRowBatch {
  public:
    // db: the tables the reaction rows may name substances of, besides this answer's.
    CloudRowBatch(const CloudAnswer& answer, const cDb& db);

    // Reads rows until they are all read or `budget` has passed; true when all are read.
    bool read(std::chrono::steady_clock::duration budget);
    // Reads every row.
    void readAll() { read(std::chrono::steady_clock::duration::max()); }

    std::vector<Substance> substances; // passed, in answer order
    std::vector<ReactionRow> reactions;
    std::vector<RefusedRow> refused;

  private:
    void readSubstance(const std::string& text);
    void readReaction(const std::string& text);

    const CloudAnswer& answer_;
    const cDb& db_;
    size_t next_ = 0;             // index over the substance rows, then the reaction rows
    std::set<std::string> added_; // keys of the substances passed so far
};

/*
 * Turns the row texts of an answer into decoded, checked rows, resuming at the kept index on each
 * call. Each row ends up either in the list of its kind or among the refused ones with its reason,
 * so one bad row does not stop the rest.
 */
#include "db/CloudRowBatch.h"

#include "db/CloudRowFormat.h"
#include "db/RowCheck.h"
#include "db/TextSplit.h"
#include "db/cDb.h"

// Both arguments are kept by reference and must outlive the batch.
CloudRowBatch::CloudRowBatch(const CloudAnswer& answer, const cDb& db) : answer_(answer), db_(db) {}

bool CloudRowBatch::read(std::chrono::steady_clock::duration budget) {
    const auto start = std::chrono::steady_clock::now();
    const size_t substanceRows = answer_.substanceRows.size();
    const size_t rows = substanceRows + answer_.reactionRows.size();
    while (next_ < rows) {
        // Substance rows before reaction rows, which name them.
        if (next_ < substanceRows) readSubstance(answer_.substanceRows[next_]);
        else
            readReaction(answer_.reactionRows[next_ - substanceRows]);
        ++next_;
        // The clock is read after a row, so even a zero budget moves on by one row per call.
        if (std::chrono::steady_clock::now() - start >= budget) break;
    }
    return next_ == rows;
}

void CloudRowBatch::readSubstance(const std::string& text) {
    const auto columns = splitText(text, '~');
    Substance row = Substance::decode(cloudSubstanceRow(columns));
    if (auto problem = substanceRowProblem(columns[0], row)) {
        refused.push_back({columns[0], *problem});
        return;
    }
    // Only passed substances are noted, so a reaction cannot rely on a row refused from this same
    // answer.
    added_.insert(columns[0]);
    substances.push_back(std::move(row));
}

void CloudRowBatch::readReaction(const std::string& text) {
    const auto columns = splitText(text, '~');
    ReactionRow row = ReactionRow::decode(columns[0], cloudReactionRow(columns));
    const auto isSubstance = [this](const std::string& key) {
        return added_.contains(key) || db_.isPlainSubstance(key);
    };
    if (auto problem = reactionRowProblem(row, isSubstance)) {
        refused.push_back({columns[0], *problem});
        return;
    }
    reactions.push_back(std::move(row));
}

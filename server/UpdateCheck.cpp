/*
 * Tries new update rows on tables of its own and collects the reasons against publishing them. It
 * first measures the full answer, then replays the earlier updates in order and notes the problems
 * the tables have by then. Next the new rows are read as a batch against those tables, and only if
 * none is refused are they put in and the tables checked again.
 */
#include "server/UpdateCheck.h"

#include "db/CloudAnswer.h"
#include "db/CloudRowBatch.h"
#include "db/TableCheck.h"
#include "db/TableWorld.h"
#include "db/TextSplit.h"
#include "db/cDb.h"

#include <algorithm>
#include <set>

namespace {

// The tables alone, with no world to make matters in: no stored mixture is loaded here.
class TablesOnly : public TableWorld {
  public:
    void useTables(cDb&) override {}
    double roomTemperature() const override { return 25; } // °C
    // With no world there is no matter to make, so a caller gets a null pointer.
    std::shared_ptr<cMatter> makeMatter(const std::string&, double, double) override {
        return nullptr;
    }
    MatterAmount amountOf(const cMatter&) const override { return {}; }
};

CloudAnswer answerOf(const std::vector<std::string>& substanceRows,
                     const std::vector<std::string>& reactionRows) {
    CloudAnswer answer;
    answer.status = "A";
    answer.substanceRows = substanceRows;
    answer.reactionRows = reactionRows;
    return answer;
}

std::vector<std::string> tableProblems(const cDb& db) {
    auto problems = checkSubstances(db);
    const auto reactions = checkReactions(db);
    problems.insert(problems.end(), reactions.begin(), reactions.end());
    return problems;
}

// Rows and bytes of the answer to a client that has no update yet.
std::vector<std::string> sizeProblems(const UpdateRows& rows,
                                      const std::vector<PublishedUpdate>& earlier) {
    size_t count = rows.substanceRows.size() + rows.reactionRows.size();
    size_t bytes = 0;
    const auto add = [&bytes](const std::vector<std::string>& texts) {
        // The 1 is the separator that follows a row in the answer, "*" or the bar after the field:
        // "a~1" and "b~2" count as 8 bytes.
        for (const auto& text : texts) bytes += text.size() + 1;
    };
    add(rows.substanceRows);
    add(rows.reactionRows);
    for (const auto& update : earlier) {
        count += update.substanceRows.size() + update.reactionRows.size();
        add(update.substanceRows);
        add(update.reactionRows);
    }
    std::vector<std::string> problems;
    if (count > CloudAnswer::kMaxRows)
        problems.push_back("the updates would hold " + std::to_string(count) +
                           " rows, more than the app takes in one answer (" +
                           std::to_string(CloudAnswer::kMaxRows) + ")");
    // Only rows were counted so far. The head of the answer, such as "A|3|12|", takes at most 43
    // bytes with a 19-digit version and a 20-digit count, and so fits in the 64.
    if (bytes + 64 > CloudAnswer::kMaxBytes)
        problems.emplace_back("the updates would make an answer larger than the app reads");
    return problems;
}

} // namespace

std::vector<std::string> checkUpdate(const UpdateRows& rows,
                                     const std::vector<PublishedUpdate>& earlier) {
    auto problems = sizeProblems(rows, earlier);
    TablesOnly world;
    cDb db(world);
    // Each batch is read against the tables as the updates before it left them, so an update must
    // be put in before the next is read. Rows refused here are not reported.
    for (const auto& update : earlier) {
        const auto answer = answerOf(update.substanceRows, update.reactionRows);
        CloudRowBatch batch(answer, db);
        batch.readAll();
        db.cPutUpdate(batch);
    }
    // Taken after the replay, so that problems already there are not blamed on the new rows.
    const auto before = tableProblems(db);

    const auto answer = answerOf(rows.substanceRows, rows.reactionRows);
    CloudRowBatch batch(answer, db);
    batch.readAll();
    std::set<std::string> substanceKeys;
    // The keys of the new substances decide whether a refusal below is worded as one of a
    // substance or of a reaction.
    for (const auto& row : rows.substanceRows) substanceKeys.insert(splitText(row, '~')[0]);
    for (const auto& refused : batch.refused)
        problems.push_back((substanceKeys.contains(refused.key) ? "substance " : "reaction ") +
                           refused.key + ": " + refused.why);
    // Stops before cPutUpdate, so the table checks do not run on an update with rows left out.
    // Size problems found earlier are still in the list.
    if (!batch.refused.empty()) return problems;

    db.cPutUpdate(batch);
    // Problems are compared by their text: one worded exactly as before the update counts as old.
    for (const auto& problem : tableProblems(db))
        if (std::find(before.begin(), before.end(), problem) == before.end())
            problems.push_back(problem);
    return problems;
}

// What a cloud update takes and refuses: the row check shared by the update, the start-up
// read and `corvane-db check`; answers refused whole; a big answer applied in slices and kept
// with its version in one write; a store of many cloud rows at start.
#include "db/CloudRowFormat.h"
#include "db/TableCheck.h"
#include "db/TextSplit.h"
#include "db/cCloudLab.h"
#include "db/cDb.h"
#include "platform/store/MemoryStore.h"
#include "sim/MatterLookup.h"
#include "sim/cDomain.h"
#include "sim/cMatter.h"
#include "sim/cReaction.h"
#include "tests/fixtures/CloudUpdateStubs.h"

#include <gtest/gtest.h>
#include <limits>
#include <sstream>
#include <utility>

namespace {

using nlohmann::json;

// One run: the store as a crash now would leave it, the world, the database and the updater.
struct Start {
    // Members are built in the order they are declared, so the store, messages and domain must
    // stay above db, and http above cloud. The badge exists by the time the body passes its
    // address to the updater.
    explicit Start(MemoryStore& kept) : store(kept), db(domain, store, messages) {
        cloud.iSetPan(&badge, db);
    }
    // A reference to the caller's store, which must outlive the run; the test can then look at it
    // or start another run from it.
    MemoryStore& store;
    std::ostringstream messages;
    cDomain domain;
    cDb db;
    NoHttp http;
    cCloudLab cloud{http, "http://cloud.invalid", messages};
    Badge badge;
};

// A sound row to spoil one column at a time. Its molar mass is 18 where the built-in water has
// 18.02, so mm tells whether the row replaced the built-in one.
const char* kWater = "H2O~H2O~4.18~~~1~~~0~100~18~0~~~~~16777215~0.3~~~~~2~~~~~~~~Water";

std::string withColumn(const std::string& row, size_t column, const std::string& text) {
    auto cells = splitText(row, '~');
    // Pads a short row with empty columns up to the wanted one: "a~b" with "x" for column 3
    // becomes "a~b~~x". It also makes sure that cells[0] exists.
    cells.resize(std::max(cells.size(), column + 1));
    cells[column] = text;
    std::string joined = cells[0];
    for (size_t c = 1; c < cells.size(); ++c) joined += "~" + cells[c];
    return joined;
}

CloudUpdate answer(Start& run, const std::string& text) {
    std::optional<CloudUpdate> outcome;
    // The callback writes to a local variable, so it must run before cAnswer() returns. That suits
    // runs that leave runSlices alone; the test that sets it calls cAnswer() itself.
    run.cloud.cAnswer(text, [&outcome](const CloudUpdate& u) { outcome = u; });
    EXPECT_TRUE(outcome);
    // Without an outcome the caller still gets a failed update to look at, so the test reports an
    // error instead of reading an empty optional.
    return outcome.value_or(CloudUpdate::failure("no outcome"));
}

TEST(CloudRowCheck, BadSubstanceRowIsRefusedAtTheUpdateAtStartAndByCheck) {
    // Each row is meant to fail for what its name says. The long key has 33 characters, with the
    // formula cut to "Q" so that only the key is long. The NUL key is built with its length of 5,
    // as a plain literal would end at "H2O" and be sound.
    const std::pair<const char*, std::string> cases[] = {
        {"negative molar mass", withColumn(withColumn(kWater, 10, "-18"), 9, "-50")},
        {"no heat capacity", withColumn(kWater, 2, "0")},
        {"melting above boiling", withColumn(kWater, 8, "150")},
        {"no liquid density", withColumn(kWater, 5, "0")},
        {"negative solid density", withColumn(kWater, 4, "-2.1")},
        {"key too long", withColumn(withColumn(kWater, 0, std::string(33, 'Q')), 1, "Q")},
        {"key with a blank", withColumn(kWater, 0, "H2 O")},
        {"key with a NUL", withColumn(kWater, 0, std::string("H2O\0x", 5))},
        {"empty key", withColumn(kWater, 0, "")},
    };
    for (const auto& [what, row] : cases) {
        SCOPED_TRACE(what);
        MemoryStore store;
        Start run(store);
        // The fields after "A" are the version, the number shown on the badge, the substance rows
        // and the reaction rows. Rows are parted by "*" and their columns by "~".
        const CloudUpdate done = answer(run, "A|5|1|" + row + "|");
        EXPECT_TRUE(done.substances.empty());
        ASSERT_EQ(done.refused.size(), 1u);
        EXPECT_NE(run.messages.str().find("is refused"), std::string::npos) << run.messages.str();
        EXPECT_DOUBLE_EQ(run.db.SDb.at("H2O").mm, 18.02) << "water was replaced";
        EXPECT_FALSE(run.db.cAddReq(splitText(row, '~')));

        // A row that an earlier version kept is passed over at start and named by check.
        const json stored = cloudSubstanceRow(splitText(row, '~'));
        const std::string key = stored["nm"];
        // Written straight to the store, past the check that cAddReq() makes, to stand for a row
        // kept earlier. The flush comes before afterCrash() so that the next run finds it.
        store.set(cDb::kCloudSubstanceStore, key, stored);
        store.flush(cDb::kCloudSubstanceStore);
        MemoryStore next = store.afterCrash();
        Start later(next);
        EXPECT_DOUBLE_EQ(later.db.SDb.at("H2O").mm, 18.02);
        ASSERT_EQ(later.db.refusedStoredRows.size(), 1u);
        EXPECT_NE(later.messages.str().find("passed over"), std::string::npos);
        const auto problems = checkSubstances(later.db);
        EXPECT_TRUE(std::any_of(problems.begin(), problems.end(), [](const std::string& p) {
            return p.starts_with("stored cloud row");
        }));
    }
}

TEST(CloudRowCheck, SoundRowsPassIncludingOnesThatSublime) {
    MemoryStore store;
    Start run(store);
    // Melting and boiling point are both -78: equal values pass, and only a melting point above
    // the boiling point is refused.
    const std::string sublimes =
        withColumn(withColumn(withColumn(kWater, 0, "Qs"), 8, "-78"), 9, "-78");
    const CloudUpdate done = answer(run, "A|5|1|" + sublimes + "*" + kWater + "|");
    EXPECT_EQ(done.substances, (std::vector<std::string>{"Qs", "H2O"}));
    EXPECT_TRUE(done.refused.empty());
}

TEST(CloudRowCheck, BadReactionRowIsRefusedAtTheUpdateAndAtStart) {
    const char* good = "Ag_H2O~Ag_H2O~1_1~1_2~AgCl~1~0_100~0.1~0.1~s~~~~~~";
    // Columns 0 and 1 change together where the reactants change, so the key still agrees with
    // them and isn't itself the reason for the refusal.
    const std::pair<const char*, std::string> cases[] = {
        {"unknown state", withColumn(good, 3, "1_7")},
        {"no such substance", withColumn(withColumn(good, 1, "Ag_Zz"), 0, "Ag_Zz")},
        {"no product", withColumn(good, 4, "")},
        {"three reactants", withColumn(withColumn(good, 1, "Ag_H2O_O2"), 2, "1_1_1")},
    };
    for (const auto& [what, row] : cases) {
        SCOPED_TRACE(what);
        MemoryStore store;
        Start run(store);
        // The field for substances is empty, so the reaction row is the only one in the answer.
        const CloudUpdate done = answer(run, "A|5|1||" + row);
        EXPECT_TRUE(done.reactions.empty());
        EXPECT_EQ(done.refused.size(), 1u);
        EXPECT_FALSE(run.db.cAddReqR(splitText(row, '~')));

        store.set(cDb::kCloudReactionStore, "Ag_H2O", cloudReactionRow(splitText(row, '~')));
        store.flush(cDb::kCloudReactionStore);
        MemoryStore next = store.afterCrash();
        Start later(next);
        EXPECT_EQ(later.db.refusedStoredRows.size(), 1u);
    }
    // A number no JSON text holds, in a row the store gives back.
    MemoryStore store;
    json endless = cloudReactionRow(splitText(good, '~'));
    // Set on the json object because text can't bring it in: cloudNumber() gives nothing for "inf"
    // or "1e999".
    endless["cHR"] = std::numeric_limits<double>::infinity();
    store.set(cDb::kCloudReactionStore, "Ag_H2O", endless);
    store.flush(cDb::kCloudReactionStore);
    Start later(store);
    EXPECT_FALSE(later.db.RDb.contains("Ag_H2O"));
}

TEST(CloudRowCheck, WholeNumberFieldsOutOfRangeReadAsAbsent) {
    MemoryStore store;
    Start run(store);
    // 1e308 stands in column 15, multi. It is a finite double but far beyond any int, and
    // converting it would be undefined, so the field counts as absent. The row itself is still
    // taken.
    const char* row = "Ag_H2O~Ag_H2O~1_1~1_2~AgCl~1~0_100~0.1~0.1~s~~~~~~1e308";
    const CloudUpdate done = answer(run, std::string("A|5|1||") + row);
    ASSERT_EQ(done.reactions, std::vector<std::string>{"Ag_H2O"});
    EXPECT_EQ(run.db.RDb.at("Ag_H2O").multi, 0);
}

TEST(CloudAnswerLimits, AnswersRefusedWholeChangeNothing) {
    std::string rows;
    // Runs from 0 to 5000 inclusive, which makes 5001 rows, one over the limit. At under 100 bytes
    // each they stay far below 4 MiB, so only the row count can refuse them.
    for (int n = 0; n <= 5000; ++n) rows += withColumn(kWater, 0, "Q" + std::to_string(n)) + "*";
    const std::pair<const char*, std::string> cases[] = {
        {"over 4 MiB", "A|5|1|" + std::string(size_t{4} * 1024 * 1024, '*') + "|"},
        {"over 5000 rows", "A|5|1|" + rows + "|"},
        {"a 200,000-digit version", "A|" + std::string(200000, '9') + "|1|" + kWater + "|"},
        {"a 21-digit version", "A|" + std::string(21, '1') + "|1|" + kWater + "|"},
        {"a version that is no number", std::string("A|7a|1|") + kWater + "|"},
        {"no version", std::string("A||1|") + kWater + "|"},
    };
    for (const auto& [what, text] : cases) {
        SCOPED_TRACE(what);
        MemoryStore store;
        Start run(store);
        // A refused answer may hold a sound water row, so the size, version, badge and store are
        // all checked to be untouched.
        const size_t substances = run.db.SDb.size();
        const CloudUpdate done = answer(run, text);
        EXPECT_FALSE(done.error.empty());
        EXPECT_FALSE(done.version);
        EXPECT_EQ(run.db.SDb.size(), substances);
        EXPECT_FALSE(run.db.cCloudVersion);
        EXPECT_TRUE(run.badge.shown.empty());
        EXPECT_EQ(store.afterCrash().values(cDb::kCloudVersionStore), json::object());
        EXPECT_NE(run.messages.str().find("the cloud update is refused"), std::string::npos);
    }
    MemoryStore store;
    Start run(store);
    // Twenty digits are the most accepted here, and 21 are refused above. Twenty nines don't fit
    // in 64 bits, so the version has to be kept and compared as text.
    EXPECT_EQ(answer(run, "A|" + std::string(20, '9') + "|1|" + kWater + "|").version,
              std::string(20, '9'));
}

TEST(CloudUpdateSlices, BigAnswerIsAppliedInSlicesAndKeptWithItsVersionAtOnce) {
    MemoryStore store;
    Start run(store);
    std::vector<std::function<bool()>> runners;
    // Keeps the slice function instead of running it, so the test decides when each slice runs and
    // can look at the store in between.
    run.cloud.runSlices = [&runners](std::function<bool()> slice) {
        runners.push_back(std::move(slice));
    };
    std::string substances, reactions;
    // 2500 substances and 2500 reactions make 5000 rows, which is within the limit even when they
    // are counted together. Each reaction needs a substance from the same answer.
    for (int n = 0; n < 2500; ++n) {
        const std::string key = "Q" + std::to_string(n);
        substances += withColumn(kWater, 0, key) + "*";
        reactions += "Ag_" + key + "~Ag_" + key + "~1_1~1_2~AgCl~1~0_100~0.1~0.1~s~~~~~~*";
    }
    std::optional<CloudUpdate> outcome;
    run.cloud.cAnswer("A|9|5000|" + substances + "|" + reactions,
                      [&outcome](const CloudUpdate& u) { outcome = u; });
    ASSERT_EQ(runners.size(), 1u);
    int slices = 1;
    // Each call applies one slice and returns true once the work is done. The count starts at 1
    // for that last call, which doesn't enter the loop body.
    while (!runners[0]()) {
        ++slices;
        // Until the last slice a crash leaves the store as it was.
        EXPECT_EQ(store.afterCrash().values(cDb::kCloudVersionStore), json::object());
        EXPECT_EQ(store.afterCrash().values(cDb::kCloudSubstanceStore), json::object());
    }
    EXPECT_GE(slices, 2);
    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome->substances.size(), 2500u);
    EXPECT_EQ(outcome->reactions.size(), 2500u);
    EXPECT_EQ(run.badge.shown, std::vector<int>{5000});

    // The test never flushes here, so the rows and the version are in the crash copy only if the
    // update wrote them out itself.
    MemoryStore next = store.afterCrash();
    Start later(next);
    EXPECT_EQ(later.db.cCloudVersion, "9");
    auto silver = later.domain.cCreatMatter("Ag", 10, 25);
    // The last substance and its reaction come from the end of the lists, so they are missing if a
    // later slice was lost.
    auto last = later.domain.cCreatMatter("Q2499", 10, 25);
    ASSERT_TRUE(silver && last);
    EXPECT_TRUE(cTry(later.db, *silver, last.get()));
}

TEST(CloudUpdateSlices, StoreOfManyCloudRowsStartsAndFindsItsReactions) {
    MemoryStore store;
    // Twice as many substances as one answer may bring, since a store can gather rows over several
    // updates.
    for (int n = 0; n < 10000; ++n) {
        const std::string key = "Q" + std::to_string(n);
        store.set(cDb::kCloudSubstanceStore, key,
                  cloudSubstanceRow(splitText(withColumn(kWater, 0, key), '~')));
        const std::string reaction = "Ag_" + key + "~Ag_" + key + "~1_1~1_2~AgCl~1~0_100~0.1~0.1~s";
        store.set(cDb::kCloudReactionStore, "Ag_" + key,
                  cloudReactionRow(splitText(reaction, '~')));
    }
    Start run(store);
    EXPECT_TRUE(run.db.refusedStoredRows.empty());
    auto silver = run.domain.cCreatMatter("Ag", 10, 25);
    auto cloudy = run.domain.cCreatMatter("Q9999", 10, 25);
    ASSERT_TRUE(silver && cloudy);
    // The cloud substance is passed first although the key is "Ag_Q9999", so the reaction must be
    // found whichever reactant does the asking.
    EXPECT_TRUE(cTry(run.db, *cloudy, silver.get()));
}

} // namespace

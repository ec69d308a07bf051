// The start-up database update end to end: the world's updater asks a real server on
// 127.0.0.1, the database adds and keeps the rows, and the next start finds them.
#include "db/cCloudLab.h"
#include "db/cDb.h"
#include "platform/http/QtHttpClient.h"
#include "platform/store/SqliteStore.h"
#include "sim/cDomain.h"
#include "tests/fixtures/CloudUpdateStubs.h"
#include "tests/fixtures/TempFolder.h"
#include "tests/fixtures/TestHttpServer.h"

#include <gtest/gtest.h>
#include <sstream>

namespace {

using namespace std::chrono_literals;
using Answer = TestHttpServer::Answer;

// One run of the program: its store, world, database and panel badge.
struct Start {
    // Members are built in declaration order, so messages exists before the store that writes to
    // it, and store and domain exist before the database that is handed both. Teardown runs the
    // other way round.
    explicit Start(const std::filesystem::path& file) : store(file, messages), db(domain, store) {}
    std::ostringstream messages;
    SqliteStore store;
    cDomain domain;
    cDb db;
    Badge badge;
};

const char* kQx = "Qx~Qx~500~~3~~~~100~900~80~0~~~~~255~1~~~~~2~~~~~~~~Quixium";
// The cell 2_1 gives the reactant coefficients in the order of the identifier, and AgCl~2 the
// product with its own, which reads back as 2Ag + Qx = 2AgCl.
const char* kAgQx = "Ag_Qx~Ag_Qx~2_1~1_1~AgCl~2~0_1000~0.1~0.5~s~~~~2~~";
// The eleventh cell, 58.5, is the molar mass. It differs from the built-in 58.44, so a test can
// tell which of the two rows is in force.
const char* kCloudNaCl = "NaCl~NaCl~40~~2.2~~~~801~1413~58.5~36~~~~~16777215~1~~~~~2~~~~~~~~"
                         "Table salt";

// The order of the members matters at teardown: run goes first, which ends the store and the
// updater built on http while the client, the folder and the server still exist.
class CloudUpdateTest : public ::testing::Test {
  protected:
    TestHttpServer server;
    TempFolder folder;
    QtHttpClient http{300ms};
    std::unique_ptr<Start> run = std::make_unique<Start>(SqliteStore::fileIn(folder.path()));

    // The reset comes first because make_unique would otherwise open a second store on the file
    // while the old one still holds it. References into the former run dangle after this call.
    Start& restart() {
        run.reset();
        run = std::make_unique<Start>(SqliteStore::fileIn(folder.path()));
        return *run;
    }

    // The start-up update against base, waited for.
    CloudUpdate update(const std::string& base) {
        auto& domain = run->domain;
        domain.cCL = std::make_unique<cCloudLab>(http, base);
        domain.cCL->iSetPan(&run->badge, run->db);
        // The callback writes to this local by reference, so the wait below has to see the outcome
        // before the function returns.
        std::optional<CloudUpdate> outcome;
        domain.cCL->cLoad([&outcome](const CloudUpdate& u) { outcome = u; });
        EXPECT_TRUE(runEventsUntil([&] { return outcome.has_value(); }));
        // A wait that runs out has already failed the test; the made-up failure only lets the
        // caller go on without reading an empty optional.
        return outcome.value_or(CloudUpdate::failure("no outcome"));
    }

    CloudUpdate update() { return update(server.base()); }

    std::string lastTarget() const {
        return server.requests().empty() ? "" : server.requests().back().target;
    }
};

TEST_F(CloudUpdateTest, UpdateIsAddedKeptAnnouncedAndAskedOnFrom) {
    server.answerWith(Answer::whole(200, std::string("A|7|2|") + kQx + "|" + kAgQx));
    const CloudUpdate done = update();
    EXPECT_EQ(lastTarget(), "/CloudLab/DDbRequest.aspx?v=null");
    EXPECT_EQ(done.error, "");
    EXPECT_EQ(done.version, "7");
    EXPECT_EQ(run->badge.shown, std::vector<int>{2});
    EXPECT_EQ(done.substances, std::vector<std::string>{"Qx"});
    EXPECT_EQ(done.reactions, std::vector<std::string>{"Ag_Qx"});

    // The first pass looks at the database that took the update, the second at one built anew from
    // the file, so db is bound again in each pass.
    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE(start == 0 ? "now" : "after a restart");
        const cDb& db = start == 0 ? run->db : restart().db;
        EXPECT_EQ(db.cLoad("Qx", "isNew"), true);
        EXPECT_EQ(db.cLoad("Qx", "aname"), "Quixium");
        ASSERT_TRUE(db.RDb.contains("Ag_Qx"));
        EXPECT_TRUE(db.RDb.at("Ag_Qx").cGExp);
        EXPECT_EQ(db.iGetFml("Ag_Qx"), "2Ag + Qx = 2AgCl");
        EXPECT_EQ(db.cCloudVersion, "7");
    }
    // By now run is the restarted program, so this checks that reading the kept rows back printed
    // no message.
    EXPECT_EQ(run->messages.str(), "");
    server.answerWith(Answer::whole(200, "N"));
    update();
    EXPECT_EQ(lastTarget(), "/CloudLab/DDbRequest.aspx?v=7");
}

TEST_F(CloudUpdateTest, RefusedRowsAreSkippedAndTheRestOfTheAnswerApplies) {
    // The eleventh cell, the molar mass, is 0, which is what gets this row refused.
    const std::string zeroMass = "Zx~Zx~500~~~~~~1~2~0~0~~~~~~~~~~~~~~~~~~~";
    const std::string unknownReactant = "Ag_Zz~Ag_Zz~1_1~1_1~AgCl~1~0_100~0~0.1~s~~~~~~";
    server.answerWith(Answer::whole(200, "A|8|3|" + std::string(kCloudNaCl) + "*" + zeroMass + "*" +
                                             kQx + "|" + unknownReactant + "*" + kAgQx));
    const CloudUpdate done = update();
    EXPECT_EQ(done.substances, (std::vector<std::string>{"NaCl", "Qx"}));
    EXPECT_EQ(done.reactions, std::vector<std::string>{"Ag_Qx"});
    EXPECT_EQ(done.refused, (std::vector<std::string>{"Zx", "Ag_Zz"}));
    // The third pass restarts a second time, which shows that loading the kept rows does not use
    // them up.
    for (int start = 0; start < 3; ++start) {
        SCOPED_TRACE("start " + std::to_string(start));
        const cDb& db = start == 0 ? run->db : restart().db;
        EXPECT_DOUBLE_EQ(db.SDb.at("NaCl").mm, 58.5);
        EXPECT_EQ(db.cLoad("NaCl", "isNew"), true);
        EXPECT_FALSE(db.SDb.contains("Zx"));
        EXPECT_FALSE(db.RDb.contains("Ag_Zz"));
        EXPECT_TRUE(db.RDb.contains("Ag_Qx"));
    }
}

TEST_F(CloudUpdateTest, AnswersWithoutAnUpdateAndFailedRequestsChangeNothing) {
    struct Case {
        const char* what;
        Answer answer;
        bool refusing = false;
    };
    const Case cases[] = {
        {"status N", Answer::whole(200, "N|9|4|" + std::string(kQx))},
        {"empty body", Answer::whole(200, "")},
        {"wrong status", Answer::whole(500, std::string("A|9|1|") + kQx)},
        {"broken answer", Answer::broken(200, std::string("A|9|1|") + kQx)},
        {"time-out", Answer::silent()},
        {"refused connection", Answer::silent(), true},
    };
    const size_t substances = run->db.SDb.size(), reactions = run->db.RDb.size();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        server.answerWith(c.answer);
        const CloudUpdate done =
            update(c.refusing ? TestHttpServer::refusingBase() : server.base());
        EXPECT_FALSE(done.version);
        EXPECT_EQ(run->db.SDb.size(), substances);
        EXPECT_EQ(run->db.RDb.size(), reactions);
        EXPECT_TRUE(run->badge.shown.empty());
        // Restarting also gives the next case a fresh badge and database, so nothing can carry
        // over from one case to another.
        EXPECT_EQ(restart().db.cCloudVersion, std::nullopt);
        EXPECT_FALSE(run->db.SDb.contains("Qx"));
    }
    server.answerWith(Answer::whole(200, "N"));
    update();
    EXPECT_EQ(lastTarget(), "/CloudLab/DDbRequest.aspx?v=null");
}

TEST_F(CloudUpdateTest, WithoutAServiceAddressNothingIsAsked) {
    const CloudUpdate done = update("");
    EXPECT_FALSE(done.error.empty());
    // Connections are counted, not requests, so even one that was opened and sent nothing would
    // fail the test.
    EXPECT_EQ(server.connections(), 0);
}

} // namespace

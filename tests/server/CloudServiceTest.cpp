// The cloud lab service on a real socket, over each of its stores: publishing updates and
// answering the app's update request, storing shared labs, and the request log. The app's
// own update reader, uploader and corvane-db are the clients.
#include "db/CloudAnswer.h"
#include "db/cCloudLab.h"
#include "db/cDb.h"
#include "labfile/LabText.h"
#include "net/Uploader.h"
#include "platform/store/MemoryStore.h"
#include "server/LabUpload.h"
#include "server/UpdatePublisher.h"
#include "sim/cDomain.h"
#include "tests/fixtures/TestHttpServer.h"
#include "tests/server/CloudServiceFixture.h"

#include <atomic>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <thread>

namespace {

using namespace std::chrono_literals;
using nlohmann::json;

// The rows of kFirstUpdate as the service sends them: columns joined by ~, with null and "" both
// left empty. Short rows are filled up, so Zy has 23 columns in the file and 31 here.
const char* kQxRow = "Qx~Qx~500~~3~~~~100~900~80~0~~~~~255~1~~~~~2~~~~~~~~Quixium";
const char* kZyRow = "Zy~Zy~400~~2~~~~50~300~60~10~~~~~65280~1~~~~~2~~~~~~~~";
// Lists are joined by _ inside a column, so [0, 1000] becomes 0_1000, and the 14 columns of the
// file are filled up to 16.
const char* kAgQxRow = "Ag_Qx~Ag_Qx~2_1~1_1~AgCl~2~0_1000~0.1~0.5~s~~~~2~~";

// The two substances and one reaction, as an update file writes them.
const json kFirstUpdate = json::parse(R"({
  "substances": [
    ["Qx", "Qx", 500, null, 3, null, null, null, 100, 900, 80, 0, null, null, null, null,
     255, 1, null, null, null, null, 2, null, null, null, null, null, null, null, "Quixium"],
    ["Zy", "Zy", 400, "", 2, "", "", "", 50, 300, 60, 10, "", "", "", "", 65280, 1, "", "", "",
     "", 2]
  ],
  "reactions": [["Ag_Qx", ["Ag", "Qx"], "2_1", [1, 1], "AgCl", [2], [0, 1000], 0.1, 0.5, "s",
                 null, null, null, 2]]
})");

// A lab of `containers` beakers, each holding two substances, with a display name that
// needs escaping in a query.
std::string labText(int containers, const std::string& displayName = "Beaker 1 & co: 50%") {
    LabText lab;
    for (int i = 0; i < containers; ++i) {
        LabRecord beaker;
        beaker.name = "id" + std::to_string(i + 1);
        // Keeps x between 100 and 899 however many beakers are asked for; beaker 801 is back at
        // 100.
        beaker.x = 100 + i % 800;
        beaker.y = 500;
        beaker.viewKind = "iDevice";
        beaker.modelType = "Beaker";
        beaker.modelKind = "cDevice";
        beaker.contents = {{"H2O", 50, 25, 1}, {"NaCl", 2.5, 25.5, 0}};
        beaker.uid = displayName;
        lab.records.push_back(beaker);
    }
    lab.sTemp = 25;
    lab.sAtmN = 1;
    lab.cSpeed = 1;
    lab.sExp = true;
    return LabTextFormat::write(lab);
}

// Gives ids that differ in their first character only: '3' makes
// 3123ABCD-0000-1111-2222-3333444455AB. A digit keeps the id well formed, which the upload cases
// rely on when they expect the content to be what is refused.
std::string labId(char digit) {
    std::string id = "0123ABCD-0000-1111-2222-3333444455AB";
    id[0] = digit;
    return id;
}

class CloudServiceTest : public CloudServiceFixture, public ::testing::WithParamInterface<Backend> {
  protected:
    // When startOn skips or fails fatally, GoogleTest leaves out the test body, so the tests can
    // use store and service without checking them.
    void SetUp() override { startOn(GetParam()); }

    std::string updateAnswer(const std::string& version) {
        const auto response = get("/CloudLab/DDbRequest.aspx", {{"v", version}});
        EXPECT_EQ(response.status, 200);
        return response.body;
    }

    // The lab travels in the query of a GET, not in a body, so its text is escaped on the way and
    // the request line grows with it.
    HttpResponse send(const std::string& id, const std::string& content) {
        return get("/CloudLab/LabSend.aspx",
                   {{"act", "csend"}, {"object", id}, {"content", content}, {"id", "42"}});
    }

    // Publishes the update file's rows; the exit status, with what was told in `told`.
    int publish(const json& update, std::string* told = nullptr) {
        const auto file = folder / "update.json";
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete before it is read. A later call overwrites it.
        std::ofstream(file) << update.dump();
        std::ostringstream out, errors;
        // Rows go straight into the store that the running service reads, so a request made
        // afterwards sees them without a restart.
        const int status = publishUpdateFile(*store, file.string(), out, errors);
        if (told) *told = errors.str();
        return status;
    }
};

TEST_P(CloudServiceTest, AClientReceivesEveryRowPublishedAfterItsVersion) {
    // "null" is what a client without a version sends, and N says that there is nothing newer.
    EXPECT_EQ(updateAnswer("null"), "N");
    ASSERT_EQ(publish(kFirstUpdate), 0);
    // The answer holds the version reached, the number of new substances, the substance rows
    // joined by * and then the reaction rows, with | between the parts.
    EXPECT_EQ(updateAnswer("null"), std::string("A|1|2|") + kQxRow + "*" + kZyRow + "|" + kAgQxRow);
    EXPECT_EQ(updateAnswer("1"), "N");

    // A second update sends Qx again, changed: it is one new substance, not two.
    json second = {{"substances",
                    {json::array({"Wq", "Wq", 300, "", 1, "", "", "", 10, 20, 40, 0}),
                     kFirstUpdate["substances"][0]}}};
    // Column 30 is the last one, the display name; the key in column 0 stays Qx, so this is a
    // changed row and not a new substance.
    second["substances"][1][30] = "Quixium, purer";
    ASSERT_EQ(publish(second), 0);
    const auto fromOne = CloudAnswer::read(updateAnswer("1"));
    EXPECT_EQ(fromOne.version, "2");
    EXPECT_EQ(fromOne.announced, 2);
    EXPECT_TRUE(fromOne.reactionRows.empty());
    const auto fromNothing = CloudAnswer::read(updateAnswer("0"));
    ASSERT_TRUE(fromNothing.bringsUpdate()) << fromNothing.refusal;
    // Counted by key there are three substances, Qx, Zy and Wq, but four rows are sent because Qx
    // stands in both updates.
    EXPECT_EQ(fromNothing.announced, 3);
    EXPECT_EQ(fromNothing.substanceRows.size(), 4u);
    EXPECT_EQ(updateAnswer("2"), "N");
    // A version beyond the newest is answered like the newest one, while 1.5 is no whole number
    // and is refused.
    EXPECT_EQ(updateAnswer("9"), "N");
    EXPECT_EQ(get("/CloudLab/DDbRequest.aspx", {{"v", "1.5"}}).status, 400);
}

TEST_P(CloudServiceTest, TheAppsUpdaterPutsThePublishedRowsInItsTables) {
    ASSERT_EQ(publish(kFirstUpdate), 0);
    cDomain domain;
    MemoryStore memory;
    cDb db(domain, memory);
    cCloudLab cloud(http, base);
    cloud.iSetPan(nullptr, db);
    std::optional<CloudUpdate> outcome;
    cloud.cLoad([&outcome](const CloudUpdate& update) { outcome = update; });
    // cLoad reports through its callback, which runs only while events are processed, so the
    // checks below have to wait for it.
    ASSERT_TRUE(runEventsUntil([&] { return outcome.has_value(); }));
    EXPECT_EQ(outcome->error, "");
    EXPECT_EQ(outcome->version, "1");
    EXPECT_EQ(outcome->announced, 2);
    EXPECT_EQ(outcome->substances, (std::vector<std::string>{"Qx", "Zy"}));
    EXPECT_EQ(outcome->reactions, (std::vector<std::string>{"Ag_Qx"}));
    EXPECT_TRUE(outcome->refused.empty());
    EXPECT_TRUE(db.SDb.contains("Qx"));
    EXPECT_EQ(db.iGetFml("Ag_Qx").empty(), false);

    // corvane-db, too, against the running service: the rows are in its tables afterwards.
    const std::string dataDir = (folder / "app").string();
    // The tool is a process of its own and asks the service in this one, hence runServed. The
    // dumps that follow are further processes on the same data folder, so they find the rows only
    // if the update saved them.
    const auto report = json::parse(
        runServed({CORVANE_DB_TOOL, "update", "--data-dir", dataDir, "--cloud", base}).out);
    EXPECT_EQ(report["version"], "1");
    EXPECT_EQ(report["substances"], json({"Qx", "Zy"}));
    const auto substances =
        json::parse(runServed({CORVANE_DB_TOOL, "dump", "substances", "--data-dir", dataDir}).out);
    // The 10 comes from column 11 of the Zy row.
    EXPECT_EQ(substances["Zy"]["solu"], 10);
    const auto reactions =
        json::parse(runServed({CORVANE_DB_TOOL, "dump", "reactions", "--data-dir", dataDir}).out);
    EXPECT_TRUE(reactions.contains("Ag_Qx"));
}

TEST_P(CloudServiceTest, AFailingUpdateIsRefusedWholeWithEveryFailingRowNamed) {
    ASSERT_EQ(publish(kFirstUpdate), 0);
    struct Case {
        const char* what;
        json update;
        std::vector<std::string> named; // each must be told
    };
    // A copy of the valid Zy row under a new key, so its zero molar mass in column 10 is the one
    // thing that can be refused.
    auto zeroMass = kFirstUpdate["substances"][1];
    zeroMass[0] = "Zz";
    zeroMass[10] = 0;
    const json goodRow = json::array({"Vv", "Vv", 300, "", 1, "", "", "", 10, 20, 40, 0});
    // No substance Nope exists, neither in the store nor in the file, so the reaction cannot be
    // accepted.
    const json unknownReactant =
        json::array({"Ag_Nope", "Ag_Nope", "1_1", "1_1", "AgCl", "1", "0_100", 0, 1, "s"});
    // A molar mass of 10 cannot fit the formula: potassium alone weighs about 39 and chlorine
    // about 35.
    const json wrongMass = json::array({"KCl2", "KCl", 50, "", 2, "", "", "", 700, 1400, 10, 30});
    // The ~ in a column would split it in two when the row is sent, moving the columns after it.
    // Forty columns are more than the 31 of a full substance row.
    const Case cases[] = {
        {"two bad rows among good ones",
         {{"substances", {goodRow, zeroMass}}, {"reactions", {unknownReactant}}},
         {"substance Zz", "reaction Ag_Nope"}},
        {"a separator in a column",
         {{"substances", {json::array({"A~b", "Ab", 1, "", 1, "", "", "", 1, 2, 3, 0})}}},
         {"substance A~b", "column 0"}},
        {"a row too long", {{"substances", {json(std::vector<int>(40, 1))}}}, {"40 columns"}},
        {"a key twice", {{"substances", {goodRow, goodRow}}}, {"substance Vv: comes twice"}},
        {"a molar mass the formula denies", {{"substances", {wrongMass}}}, {"KCl2", "mm 10"}},
        {"an unknown field", {{"substance", {goodRow}}}, {"unknown field \"substance\""}},
        {"no rows", json::object(), {"no rows"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string told;
        EXPECT_EQ(publish(c.update, &told), 1);
        for (const auto& name : c.named) EXPECT_NE(told.find(name), std::string::npos) << told;
        // Still version 1 after each case, so the good rows that stand beside bad ones were not
        // stored either.
        EXPECT_EQ(store->newestVersion(), 1);
    }
    // A reaction may use a substance of an earlier update.
    const json later = {
        {"reactions",
         {json::array({"Qx_Zy", "Qx_Zy", "1_1", "1_1", "Ag", "1", "0_100", 0, 1, "s"})}}};
    std::string told;
    EXPECT_EQ(publish(later, &told), 0) << told;
    // The refused files used up no version number, so the next accepted one is 2.
    EXPECT_EQ(store->newestVersion(), 2);
}

TEST_P(CloudServiceTest, AnUpdateIsPublishedOnlyAfterTheOnesItWasCheckedAgainst) {
    // publishAfter stores its rows only if the given version is still the newest. The first call
    // finds version 0 and makes 1; the second names 0 again and gets nothing back.
    EXPECT_EQ(store->publishAfter(0, {kQxRow}, {}), 1);
    // A second publisher checked against version 0 too: it must check again.
    EXPECT_EQ(store->publishAfter(0, {kZyRow}, {kAgQxRow}), std::nullopt);
    const auto updates = store->updatesAfter(0);
    ASSERT_EQ(updates.size(), 1u);
    EXPECT_EQ(updates[0].substanceRows, std::vector<std::string>{kQxRow});
    // publish names no version to compare with and simply takes the next number.
    EXPECT_EQ(store->publish({kZyRow}, {}), 2);
}

TEST_P(CloudServiceTest, ALabIsStoredUnderItsIdAndBadUploadsStoreNothing) {
    const std::string lab = labText(2);
    // The app's own uploader, twice, under two ids.
    Uploader uploader(http, base);
    int completed = 0;
    for (char digit : {'1', '2'}) {
        uploader.iSend(lab, labId(digit), [&] { ++completed; });
        // Turns the digit into the number of uploads that must be complete by now, so the second
        // is not sent before the first has ended.
        const int wanted = digit - '0';
        ASSERT_TRUE(runEventsUntil([&] { return completed == wanted; }));
    }
    EXPECT_EQ(store->lab(labId('1')), lab);
    EXPECT_EQ(store->lab(labId('2')), lab);
    // Sending the same lab again under its id succeeds; only different content for a used id is a
    // conflict, the 409 below.
    EXPECT_EQ(send(labId('1'), lab).status, 200); // the same content again

    struct Case {
        const char* what;
        std::string id;
        std::string content;
        int status;
    };
    // The display name alone is as long as the limit, so the text around it takes the lab over.
    const std::string big = labText(1, std::string(LabUpload::kMaxLabBytes, 'x'));
    // Bad ids and broken encoding give 400, as the byte 0xFF never occurs in UTF-8; readable text
    // that is no usable lab gives 422. The cases that fail on content use the unused id '3', so
    // anything stored by mistake would show.
    const Case cases[] = {
        {"an id too short", "0123ABCD-0000-1111-2222-3333444455A", lab, 400},
        {"an id in small letters", "0123abcd-0000-1111-2222-3333444455ab", lab, 400},
        {"an id with a quote", "0123ABCD-0000-1111-2222-3333444455A'", lab, 400},
        {"content that is no lab", labId('3'), "<script>alert(1)</script>", 422},
        {"an empty content", labId('3'), "", 422},
        {"content that is not UTF-8", labId('3'), labText(1, "Beaker \xff"), 400},
        {"a lab the app cannot open, with a line break", labId('3'), labText(1, "Be\naker"), 422},
        {"content over 256 KiB", labId('3'), big, 413},
        {"an id that holds another lab", labId('1'), labText(3), 409},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(send(c.id, c.content).status, c.status);
        // Id '1' must still hold the first lab, also after the conflict; the other ids must hold
        // nothing.
        EXPECT_EQ(store->lab(c.id), c.id == labId('1') ? std::optional(lab) : std::nullopt);
    }
    // The app writes a tube whose second end is still loose; its lab is kept like any other.
    const std::string looseTube = "id5_400_500_iTube_Tube_cTube_*" + labText(1);
    EXPECT_EQ(send(labId('4'), looseTube).status, 200);
    EXPECT_EQ(store->lab(labId('4')), looseTube);
    EXPECT_EQ(get("/CloudLab/LabSend.aspx", {{"act", "cget"}, {"object", labId('3')}}).status, 400);
    EXPECT_EQ(get("/CloudLab/Nothing.aspx", {}).status, 404);
}

TEST_P(CloudServiceTest, ALongLabIsStoredWholeAndTheLogCarriesNoContent) {
    // About 200 KiB of lab text, most of it escaped in the query.
    const std::string lab = labText(2200);
    // These bounds keep the case meaningful if the lab format changes: long enough to strain the
    // request, yet within the limit, so that 200 is the right answer.
    ASSERT_GT(lab.size(), 190u * 1024);
    ASSERT_LE(lab.size(), LabUpload::kMaxLabBytes);
    EXPECT_EQ(send(labId('7'), lab).status, 200);
    EXPECT_EQ(store->lab(labId('7')), lab);
    // A refused upload must leave its text out of the log as well.
    send(labId('8'), "secret-looking text");

    const std::string logged = log.str();
    EXPECT_NE(logged.find("GET /CloudLab/LabSend.aspx 200 "), std::string::npos) << logged;
    EXPECT_NE(logged.find("GET /CloudLab/LabSend.aspx 422 "), std::string::npos) << logged;
    // The ? stands for the query as a whole: the log may name the path but nothing after it.
    for (const char* secret : {"?", "csend", "Beaker", "H2O", "secret-looking"})
        EXPECT_EQ(logged.find(secret), std::string::npos) << secret << " in " << logged;
}

// An answer made later, as a picture the app draws for seconds, holds up no other request:
// while it was drawn the service answered nothing, neither updates nor shares.
TEST_P(CloudServiceTest, AnAnswerMadeLaterHoldsUpNoOtherRequest) {
    // Atomic because the test sets it on its own thread while the answer is being made on another.
    std::atomic<bool> release = false;
    service->route("/slow", [&release](const WebRequest&, LabStore&) {
        WebResponse pending;
        // The work holds a reference to a local variable of the test, so the wait for the slow
        // answer at the end also keeps release alive while it is being read.
        pending.later = [&release] {
            // Made on the serving thread, it would stop it for good: three seconds at most.
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
            while (!release && std::chrono::steady_clock::now() < until)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            return WebResponse::text(200, "drawn\n");
        };
        return pending;
    });
    std::optional<HttpResponse> slow;
    const auto waiting = http.get(base + "/slow", {}, [&](const HttpResponse& r) { slow = r; });
    EXPECT_EQ(get("/CloudLab/DDbRequest.aspx", {{"v", "null"}}).status, 200);
    // The second request was sent after the first and is answered already, so the first did not
    // block it.
    EXPECT_FALSE(slow) << "the slow answer is still being made";
    release = true;
    ASSERT_TRUE(runEventsUntil([&] { return slow.has_value(); }));
    EXPECT_EQ(slow->status, 200);
    EXPECT_EQ(slow->body, "drawn\n");
}

// Runs the tests once for each store. The names become part of the test names, so they must differ
// and hold no spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(Stores, CloudServiceTest,
                         ::testing::Values(Backend::sqlite, Backend::postgres),
                         [](const auto& info) {
                             return info.param == Backend::sqlite ? "SQLite" : "PostgreSQL";
                         });

} // namespace

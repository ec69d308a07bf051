// corvane-db as a user runs it: equations, questions, usage errors, and a cloud update
// against a server on 127.0.0.1 whose rows the other commands then show.
#include "tests/fixtures/ProgramRun.h"
#include "tests/fixtures/TempFolder.h"
#include "tests/fixtures/TestHttpServer.h"

#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

using Answer = TestHttpServer::Answer;
using nlohmann::json;

// The arguments as one line, to name a case.
std::string joined(const std::vector<std::string>& args) {
    // The space goes in only once the line holds text, so {"fml", "Ag_Br2"} gives "fml Ag_Br2" and
    // no arguments give an empty string.
    std::string line;
    for (const std::string& arg : args) line += (line.empty() ? "" : " ") + arg;
    return line;
}

class DbToolTest : public ::testing::Test {
  protected:
    TempFolder config; // the user's configuration folder, empty unless a test writes to it
    TempFolder data;
    TestHttpServer server;

    // Runs the tool while this program's events (the server) keep going.
    ProgramRun tool(const std::vector<std::string>& args) {
        std::vector<std::string> arguments{CORVANE_DB_TOOL};
        arguments.insert(arguments.end(), args.begin(), args.end());
        // Pointing XDG_CONFIG_HOME at the temporary folder keeps the developer's own settings out
        // of the run. The server lives in this process, so a wait that blocked its events would
        // leave an update unanswered.
        return runProgram(arguments, {.environment = {"XDG_CONFIG_HOME=" + config.path().string()},
                                      .waiting = runEventsUntil});
    }

    std::string dataDir() const { return data.path().string(); }

    // Must run before tool(), which hands the same folder over as XDG_CONFIG_HOME. The unnamed
    // stream closes at the end of its statement, so the text is on disk when the tool starts.
    void configureService(const std::string& base) {
        std::filesystem::create_directories(config / "corvane");
        std::ofstream(config / "corvane" / "corvane.ini") << "[cloud]\nservice = " << base << "\n";
    }
};

TEST_F(DbToolTest, FmlPrintsTheEquation) {
    const auto run = tool({"fml", "Ag_Br2"});
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(run.out, "2Ag + Br\u2082 = 2AgBr\n");
}

TEST_F(DbToolTest, LoadAnswersAtRoomTemperature) {
    // Each case pairs a command line with the JSON value expected on stdout. H2O gives state 0 at
    // 0 degrees and 3 at 150, so --temp has to reach the answer. A null value and an unknown
    // substance still count as answers and exit 0.
    const std::pair<std::vector<std::string>, json> cases[] = {
        {{"load", "NaCl", "cDensity"}, 2.165},
        {{"load", "HCl", "cState"}, 3},
        {{"load", "H2O", "cState", "--temp", "0"}, 0},
        {{"load", "H2O", "cState", "--temp", "150"}, 3},
        {{"load", "H2SO4_", "mixn"}, "98%"},
        {{"load", "NaCl", "ptn3"}, nullptr},
        {{"load", "Unobtainium", "cState"}, 0},
    };
    for (const auto& [args, expected] : cases) {
        const auto run = tool(args);
        EXPECT_EQ(run.code, 0) << joined(args);
        // With exceptions off, output that is not JSON parses to a discarded value, which equals
        // none of the expected ones: the case fails and the loop goes on.
        EXPECT_EQ(json::parse(run.out, nullptr, false), expected) << joined(args);
    }
}

TEST_F(DbToolTest, WrongCommandLinesPrintUsageAndExit2) {
    // Covers no command, an unknown one, missing and surplus arguments, an option without its
    // value, a temperature that is no number, and --cloud given to a command other than update.
    const std::vector<std::string> cases[] = {
        {},
        {"frobnicate"},
        {"fml"},
        {"fml", "Ag_Br2", "extra"},
        {"check", "--verbose", "1"},
        {"check", "--data-dir"},
        {"load", "NaCl", "cState", "--temp", "warm"},
        {"dump", "everything"},
        {"update"},
        {"fml", "Ag_Br2", "--cloud", "http://127.0.0.1:1"},
    };
    for (const auto& args : cases) {
        const auto run = tool(args);
        EXPECT_EQ(run.code, 2) << joined(args);
        // Usage belongs on stderr; stdout stays empty so that a program reading answers from it
        // gets none.
        EXPECT_NE(run.err.find("usage: corvane-db"), std::string::npos);
        EXPECT_EQ(run.out, "");
    }
}

TEST_F(DbToolTest, UpdateAppliesTheAnswerThatDumpAndCheckThenShow) {
    configureService(server.base());
    server.answerWith(
        Answer::whole(200, "A|7|2|Qx~Qx~500~~3~~~~100~900~80~0~~~~~255~1~~~~~2~~~~~~~~Quixium|"
                           "Ag_Qx~Ag_Qx~2_1~1_1~AgCl~2~0_1000~0.1~0.5~s~~~~~~"));
    const auto run = tool({"update", "--data-dir", dataDir()});
    ASSERT_EQ(run.code, 0) << run.err;
    // The first three fields of the answer come back as status "A", version "7" and announced 2;
    // the names Qx and Ag_Qx come from its two records.
    const json expected = {{"status", "A"},          {"version", "7"},
                           {"announced", 2},         {"substances", {"Qx"}},
                           {"reactions", {"Ag_Qx"}}, {"refused", json::array()}};
    EXPECT_EQ(json::parse(run.out, nullptr, false), expected);
    // Nothing has been stored in this data folder yet, so the request carries "null" as its
    // version.
    EXPECT_EQ(server.requests().at(0).target, "/CloudLab/DDbRequest.aspx?v=null");

    const json substances = json::parse(tool({"dump", "substances", "--data-dir", dataDir()}).out);
    EXPECT_EQ(substances["Qx"]["isNew"], true);
    // Without --data-dir the new substance is absent, so the update stayed in the folder it was
    // given.
    EXPECT_FALSE(json::parse(tool({"dump", "substances"}).out).contains("Qx"));
    EXPECT_EQ(tool({"fml", "Ag_Qx", "--data-dir", dataDir()}).out, "2Ag + Qx = 2AgCl\n");
    EXPECT_EQ(tool({"check", "--data-dir", dataDir()}).code, 0);

    // A failed update reports its error and leaves the store as it was; the next request
    // carries the version stored.
    const auto failed =
        tool({"update", "--data-dir", dataDir(), "--cloud", TestHttpServer::refusingBase()});
    EXPECT_EQ(failed.code, 1);
    EXPECT_TRUE(json::parse(failed.out, nullptr, false).contains("error")) << failed.out;
    // An answer of "N" alone yields only the status, with no version or lists.
    server.answerWith(Answer::whole(200, "N"));
    const auto again = tool({"update", "--data-dir", dataDir()});
    EXPECT_EQ(json::parse(again.out, nullptr, false), json({{"status", "N"}}));
    // The refused update never reached this server, so back() is the request just made. It carries
    // 7, the version from the first update.
    EXPECT_EQ(server.requests().back().target, "/CloudLab/DDbRequest.aspx?v=7");
}

TEST_F(DbToolTest, UpdateWithoutAServiceReportsIt) {
    const auto run = tool({"update", "--data-dir", dataDir()});
    EXPECT_EQ(run.code, 1);
    EXPECT_TRUE(json::parse(run.out, nullptr, false).contains("error"));
    // No corvane.ini was written and no --cloud given, so the tool has no address to ask and this
    // server must see no connection.
    EXPECT_EQ(server.connections(), 0);
}

} // namespace

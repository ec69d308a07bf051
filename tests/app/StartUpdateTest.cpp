// The start-up database update against a real server on 127.0.0.1: its count reaches the
// badge once the panel is at rest, and the next start asks for the version it brought, in
// the app stepped here as the window steps it and in the headless program alike.
#include "tests/fixtures/AppFixture.h"

#include "app/iWelcome.h"
#include "panel/ButtonSet.h"
#include "platform/gui/TextField.h"
#include "platform/http/QtHttpClient.h"
#include "tests/fixtures/ProgramRun.h"
#include "tests/fixtures/TempFolder.h"
#include "tests/fixtures/TestHttpServer.h"

#include <fstream>
#include <nlohmann/json.hpp>

namespace {

using namespace std::chrono_literals;

// An update to version 7 that brings two new substances.
const std::string kTwoNew = "A|7|2|Qx~Qx~500~~3~~~~100~900~80~0~~~~~255~1~~~~~2~~~~~~~~Quixium*"
                            "Zy~Zy~400~~2~~~~50~700~60~0~~~~~65280~1~~~~~2~~~~~~~~Zyrium|";

// The version that the request asked for.
std::string askedVersion(const TestHttpServer::Request& request) {
    const auto at = request.target.find("v=");
    return at == std::string::npos ? std::string{} : request.target.substr(at + 2);
}

} // namespace

class StartUpdateTest : public AppFixture {
  protected:
    TestHttpServer server;
    QtHttpClient http{2s};

    void startOnline() {
        root.reset();
        stage = std::make_shared<Stage>();
        root = std::make_shared<AppRoot>(
            AppServices{*stage, store, sound, tilt, desktop, &http, server.base()});
        stage->addChild(root);
        frames(AppRoot::kIntroFrames);
        ASSERT_TRUE(runEventsUntil([this] { return !stepUntilUpdated(); }));
    }
    ButtonSet& buttons() { return *panel().btnSet; }
    // One frame, as the window steps them while the answer comes and is applied; whether
    // the update is still pending.
    bool stepUntilUpdated() {
        stage->tick();
        return root->cloudUpdatePending();
    }
};

TEST_F(StartUpdateTest, AFirstStartShowsTheNewCountOnceTheWelcomeIsClosed) {
    server.answerWith(TestHttpServer::Answer::whole(200, kTwoNew));
    startOnline();
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(askedVersion(server.requests()[0]), "null");
    ASSERT_TRUE(root->iWc) << "a first start";
    EXPECT_EQ(panel().iNewNum, 2) << "kept while the welcome card is up";
    EXPECT_FALSE(buttons().NewNum->isShown());

    tap(*root->iWc->child("btnDone"));
    frames(iWelcome::kFrames + 6);
    EXPECT_TRUE(buttons().NewNum->isShown());
    EXPECT_EQ(buttons().txtNum->text(), "2");

    server.answerWith(TestHttpServer::Answer::whole(200, "N"));
    startOnline();
    ASSERT_EQ(server.requests().size(), 2u);
    EXPECT_EQ(askedVersion(server.requests()[1]), "7");
}

TEST_F(StartUpdateTest, ACountThatComesWhileTheSubstanceChooserIsOpenWaitsForItToClose) {
    store.set(AppRoot::kWelcomeStore, "pass", 1);
    server.answerWith(TestHttpServer::Answer::whole(200, kTwoNew, 300ms));
    root.reset();
    stage = std::make_shared<Stage>();
    root = std::make_shared<AppRoot>(
        AppServices{*stage, store, sound, tilt, desktop, &http, server.base()});
    stage->addChild(root);
    frames(AppRoot::kIntroFrames + 10);
    panel().add_Sub();
    ASSERT_TRUE(runEventsUntil([this] { return !stepUntilUpdated(); }));
    EXPECT_FALSE(buttons().NewNum->isShown());
    panel().closeCreate();
    frames(30);
    ASSERT_TRUE(buttons().atRest());
    EXPECT_TRUE(buttons().NewNum->isShown());
    EXPECT_EQ(buttons().txtNum->text(), "2");
}

// The headless program, run while this test's event loop serves the update.
class HeadlessUpdateTest : public ::testing::Test {
  protected:
    TestHttpServer server;
    TempFolder folder;

    void SetUp() override {
        std::filesystem::create_directories(folder / "config/corvane");
        std::ofstream(folder / "config/corvane/corvane.ini")
            << "[cloud]\nservice = " << server.base() << "\n";
    }

    // Runs the program headless on the script; the state it dumped at its end.
    nlohmann::json run(const std::string& script) {
        std::ofstream(folder / "play.txt")
            << script << "dump " << (folder / "state.json").string() << "\n";
        const ProgramRun app =
            runProgram({CORVANE_APP, "--headless", "--data-dir", (folder / "data").string(),
                        "--script", (folder / "play.txt").string()},
                       {.environment = {"XDG_CONFIG_HOME=" + (folder / "config").string()},
                        .limit = 60s,
                        .waiting = runEventsUntil});
        EXPECT_EQ(app.code, 0) << app.err;
        std::ifstream in(folder / "state.json");
        return nlohmann::json::parse(in, nullptr, false);
    }
};

TEST_F(HeadlessUpdateTest, AsksAtStartAndShowsTheCountAfterTheWelcome) {
    server.answerWith(TestHttpServer::Answer::whole(200, kTwoNew));
    const auto first = run("wait 130\ntap @btnDone\nwait 50\n");
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(askedVersion(server.requests()[0]), "null");
    EXPECT_EQ(first["panel"]["badge"], "2");

    server.answerWith(TestHttpServer::Answer::whole(200, "N"));
    const auto second = run("wait 130\n");
    ASSERT_EQ(server.requests().size(), 2u);
    EXPECT_EQ(askedVersion(server.requests()[1]), "7");
    EXPECT_EQ(second["panel"]["badge"], "");
}

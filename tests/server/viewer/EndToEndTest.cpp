// The whole way of a shared lab, each part a real program: corvane-cloud serves an update
// and the viewer, the headless app takes the update, builds a bench, shares it by mail, and
// headless Chromium opens the viewer link of the mail. Over SQLite and over PostgreSQL.
#include "platform/process/ChildProcess.h"
#include "tests/fixtures/BackgroundProgram.h"
#include "tests/server/PostgresServer.h"
#include "tests/server/viewer/ViewerFixture.h"

#include <QImage>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <regex>

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;
using ViewerFixture::readFile;

// Two new substances and a reaction of one of them, as `corvane-cloud publish` takes them.
constexpr const char* kUpdate = R"({
  "substances": [
    ["Vx", "Vx", 500, null, 3, null, null, null, 100, 900, 80, 0, null, null, null, null,
     255, 1, null, null, null, null, 2, null, null, null, null, null, null, null, "Vexium"],
    ["Wy", "Wy", 400, "", 2, "", "", "", 50, 300, 60, 10, "", "", "", "", 65280, 1, "", "", "",
     "", 2]
  ],
  "reactions": [["Ag_Vx", ["Ag", "Vx"], "2_1", [1, 1], "AgCl", [2], [0, 1000], 0.1, 0.5, "s",
                 null, null, null, 2]]
})";

// A student's first minutes: past the welcome (the state then shows the badge), a beaker out
// of the apparatus strip, water and aluminium sulfide out of the substance strip, the
// reaction found, then the settings' share page and its mail button.
constexpr const char* kScript = R"(wait 120
tap @btnDone
wait 90
dump start.json
tap @btnEquip
wait 30
down 0 55 110
move 0 55 122
wait 1
move 0 55 140
wait 1
move 0 55 155
wait 1
move 0 380 560
wait 1
up 0 380 560
wait 40
tap 800 650
wait 30
tap @btnSub
wait 30
down 0 @H2O
move 0 218 200
wait 1
move 0 380 495
wait 1
move 0 380 495.1
wait 1
up 0 380 495
wait 30
tap 61 103
wait 30
down 0 @Al2S3
move 0 848 200
wait 1
move 0 380 541
wait 1
move 0 380 541.1
wait 1
up 0 380 541
wait 200
tap 800 650
wait 30
tap @pMenu
wait 30
tap @btnShare
wait 30
tap @btnEmail
wait 450
dump end.json
)";

enum class Backend { sqlite, postgres };

class EndToEndTest : public ::testing::TestWithParam<Backend> {
  protected:
    void SetUp() override {
        folder = ViewerFixture::scratchFolder(GetParam() == Backend::sqlite ? "e2e-sqlite"
                                                                            : "e2e-postgres");
        store = {"--data-dir", (folder / "service").string()};
        if (GetParam() == Backend::postgres) {
            std::string whyNot;
            PostgresServer* server = PostgresServer::shared(whyNot);
            if (!server) GTEST_SKIP() << "no PostgreSQL server for the test: " << whyNot;
            store = {"--database", server->newDatabase()};
        }
        fs::create_directories(folder / "service");
    }

    // Runs a program to its end in the test's folder; its output.
    std::string run(const std::vector<std::string>& arguments, const std::string& name,
                    const std::vector<std::string>& environment = {}) {
        const fs::path log = folder / (name + ".log");
        const ChildExit exit = runChild(arguments, environment, log, 120s, folder);
        EXPECT_EQ(exit.code, 0) << name << ": " << readFile(log);
        return readFile(log);
    }

    fs::path folder;
    std::vector<std::string> store;
};

TEST_P(EndToEndTest, AnUpdateTheAppTakesAndALabSharedByMailThatTheViewerShows) {
    std::vector<std::string> serve = {CORVANE_CLOUD, "--listen", "127.0.0.1:0", "--app",
                                      CORVANE_APP};
    serve.insert(serve.end(), store.begin(), store.end());
    // The service works in its own folder, where it keeps its pictures.
    const BackgroundProgram service(serve, folder / "service.log", folder / "service");
    const std::string base = service.awaitOutput(std::regex("listening on (http://[0-9.:]+)"));
    ASSERT_FALSE(base.empty()) << service.output();

    std::ofstream(folder / "update.json") << kUpdate;
    std::vector<std::string> publish = {CORVANE_CLOUD, "publish"};
    publish.insert(publish.end(), store.begin(), store.end());
    publish.push_back((folder / "update.json").string());
    run(publish, "publish");

    fs::create_directories(folder / "config/corvane");
    std::ofstream(folder / "config/corvane/corvane.ini")
        << "[cloud]\nservice = " << base << "\n[share]\nviewer = " << base << "/viewer\n";
    std::ofstream(folder / "script.txt") << kScript;
    const std::string app =
        run({CORVANE_APP, "--headless", "--data-dir", (folder / "app").string(), "--script",
             (folder / "script.txt").string(), "--shot", (folder / "app.png").string()},
            "app",
            {"XDG_CONFIG_HOME=" + (folder / "config").string(),
             "QT_LOGGING_RULES=corvane.desktop.info=true"});

    const auto start = nlohmann::json::parse(readFile(folder / "start.json"));
    EXPECT_EQ(start["panel"]["badge"], "2");
    const auto substances = nlohmann::json::parse(
        run({CORVANE_DB_TOOL, "dump", "substances", "--data-dir", (folder / "app").string()},
            "substances"));
    EXPECT_TRUE(substances.contains("Vx") && substances.contains("Wy"));
    const auto reactions = nlohmann::json::parse(
        run({CORVANE_DB_TOOL, "dump", "reactions", "--data-dir", (folder / "app").string()},
            "reactions"));
    EXPECT_TRUE(reactions.contains("Ag_Vx"));
    const auto end = nlohmann::json::parse(readFile(folder / "end.json"));
    ASSERT_EQ(end["formulas"], nlohmann::json::array({"Al2S3_H2O"}));

    // The mail link, as the headless app would have opened it.
    std::smatch mail;
    ASSERT_TRUE(std::regex_search(
        app, mail, std::regex("Not opened in a headless run: (mailto:\\S*Link:%20(\\S+))")))
        << app;
    const std::string link = mail[2];
    std::smatch id;
    ASSERT_TRUE(
        std::regex_match(link, id,
                         std::regex(std::regex_replace(base, std::regex("[.]"), "[.]") +
                                    "/viewer[?]id=([0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-"
                                    "[0-9A-F]{12})")))
        << link;

    const std::vector<std::string> chromium = {
        CORVANE_CHROMIUM, "--headless",        "--no-sandbox",
        "--disable-gpu",  "--hide-scrollbars", "--user-data-dir=" + (folder / "profile").string()};
    auto withChromium = [&](std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), chromium.begin(), chromium.end());
        arguments.push_back(link);
        return arguments;
    };
    const std::string dom = run(withChromium({"--dump-dom"}), "dom", {"HOME=" + folder.string()});
    const std::string shown[] = {
        "<h3>Beaker(250mL)1",
        "H<sub>2</sub>O<span class=\"name\">Water</span>",
        "Al<sub>2</sub>S<sub>3</sub>",
        // One equation, split for the line's length.
        "<li>Al<sub>2</sub>S<sub>3</sub> + 6H<sub>2</sub>O = 2Al(OH)<sub>3</sub> + " // NOLINT(bugprone-suspicious-missing-comma)
        "3H<sub>2</sub>S</li>",
        "<dt>Atmosphere</dt>",
        "og:image\" content=\"" + base + "/viewer/" + std::string(id[1]) + ".png\"",
    };
    for (const std::string& snippet : shown)
        EXPECT_NE(dom.find(snippet), std::string::npos) << snippet;

    run(withChromium(
            {"--screenshot=" + (folder / "viewer.png").string(), "--window-size=1280,900"}),
        "screenshot", {"HOME=" + folder.string()});
    const QImage screenshot(QString::fromStdString((folder / "viewer.png").string()));
    ASSERT_EQ(screenshot.size(), QSize(1280, 900));
    // The picture of the bench was drawn for the page and is kept by the service.
    EXPECT_NE(service.output().find("GET /viewer/" + std::string(id[1]) + ".png 200"),
              std::string::npos)
        << service.output();
    EXPECT_TRUE(fs::exists(folder / "service/pictures" / (std::string(id[1]) + ".png")));
    // Where the bench's picture sits, the page shows the bench: its back wall is darker than
    // the page's panels around it, and it is not one flat colour.
    EXPECT_NE(screenshot.pixel(200, 200), screenshot.pixel(200, 150));
}

INSTANTIATE_TEST_SUITE_P(Stores, EndToEndTest,
                         ::testing::Values(Backend::sqlite, Backend::postgres),
                         [](const auto& info) {
                             return info.param == Backend::sqlite ? "SQLite" : "PostgreSQL";
                         });

} // namespace

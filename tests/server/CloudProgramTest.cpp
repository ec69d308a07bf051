// The corvane-cloud program itself: publishing from the command line, and serving what was
// published on the port it reports.
#include "platform/http/QtHttpClient.h"
#include "tests/fixtures/BackgroundProgram.h"
#include "tests/fixtures/ProgramRun.h"
#include "tests/fixtures/TempFolder.h"
#include "tests/fixtures/TestHttpServer.h"

#include <fstream>
#include <gtest/gtest.h>
#include <regex>

namespace {

using namespace std::chrono_literals;

// The order of the steps matters: one file is published, a second is refused, and only then does
// the service start on the same folder. Its answer must still give version 1 with one substance,
// which shows that the refused file left nothing behind.
TEST(CloudProgramTest, PublishesFromTheCommandLineAndServesWhatWasPublished) {
    TempFolder folder;
    const std::string dir = folder.path().string();
    const auto good = folder / "good.json";
    std::ofstream(good) << R"({"substances": [["Qq", "Qq", 400, null, 2, null, null, null,
                               50, 300, 60, 10]]})";
    // Differs from the good file in its key and in column 10, the molar mass, which is 0 here.
    const auto bad = folder / "bad.json";
    std::ofstream(bad) << R"({"substances": [["Qr", "Qr", 400, null, 2, null, null, null,
                              50, 300, 0, 10]]})";

    const ProgramRun published =
        runProgram({CORVANE_CLOUD, "publish", "--data-dir", dir, good.string()});
    EXPECT_EQ(published.code, 0) << published.err;
    EXPECT_EQ(published.out, "published version 1: 1 substances, 0 reactions\n");
    const ProgramRun refused =
        runProgram({CORVANE_CLOUD, "publish", "--data-dir", dir, bad.string()});
    // Exit code 1 means that the file was refused; 2, below, that the command line itself could
    // not be used.
    EXPECT_EQ(refused.code, 1);
    EXPECT_NE(refused.err.find("substance Qr"), std::string::npos) << refused.err;
    EXPECT_EQ(runProgram({CORVANE_CLOUD, "publish", "--data-dir", dir}).code, 2);
    EXPECT_EQ(runProgram({CORVANE_CLOUD, "--listen", "nowhere"}).code, 2);

    // Declared before the service, so the folder outlives the program that logs into it.
    const TempFolder logs;
    // Port 0 lets the system choose a free port; the number is then read from the program's own
    // output through the group in the pattern.
    const BackgroundProgram service({CORVANE_CLOUD, "--data-dir", dir, "--listen", "127.0.0.1:0"},
                                    logs / "service.log");
    const std::string port =
        service.awaitOutput(std::regex("listening on http://127\\.0\\.0\\.1:([0-9]+)\n"));
    ASSERT_FALSE(port.empty()) << service.output();
    QtHttpClient http(10s);
    std::optional<HttpResponse> answer;
    const auto request = http.get("http://127.0.0.1:" + port + "/CloudLab/DDbRequest.aspx",
                                  {{"v", "null"}}, [&](const HttpResponse& r) { answer = r; });
    ASSERT_TRUE(runEventsUntil([&] { return answer.has_value(); }));
    EXPECT_EQ(answer->body.substr(0, 9), "A|1|1|Qq~");
    // The whole pattern is a group because the text it captures is what shows that the line came.
    EXPECT_FALSE(service.awaitOutput(std::regex("(GET /CloudLab/DDbRequest.aspx 200 )")).empty())
        << service.output();
}

} // namespace

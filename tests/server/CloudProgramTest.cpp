// The corvane-cloud program itself: publishing from the command line, and serving what was
// published on the port it reports.
#include "platform/http/QtHttpClient.h"
#include "tests/fixtures/TempFolder.h"
#include "tests/fixtures/TestHttpServer.h"

#include <QProcess>
#include <fstream>
#include <gtest/gtest.h>
#include <regex>

namespace {

using namespace std::chrono_literals;

struct CloudRun {
    int status = -1;
    std::string out, errors;
};

CloudRun runCloud(const QStringList& args) {
    QProcess process;
    process.start(CORVANE_CLOUD, args);
    process.waitForFinished(60000);
    return {process.exitCode(), process.readAllStandardOutput().toStdString(),
            process.readAllStandardError().toStdString()};
}

TEST(CloudProgramTest, PublishesFromTheCommandLineAndServesWhatWasPublished) {
    TempFolder folder;
    const QString dir = QString::fromStdString(folder.path().string());
    const auto good = folder / "good.json";
    std::ofstream(good) << R"({"substances": [["Qq", "Qq", 400, null, 2, null, null, null,
                               50, 300, 60, 10]]})";
    const auto bad = folder / "bad.json";
    std::ofstream(bad) << R"({"substances": [["Qr", "Qr", 400, null, 2, null, null, null,
                              50, 300, 0, 10]]})";

    const CloudRun published =
        runCloud({"publish", "--data-dir", dir, QString::fromStdString(good)});
    EXPECT_EQ(published.status, 0) << published.errors;
    EXPECT_EQ(published.out, "published version 1: 1 substances, 0 reactions\n");
    const CloudRun refused = runCloud({"publish", "--data-dir", dir, QString::fromStdString(bad)});
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.errors.find("substance Qr"), std::string::npos) << refused.errors;
    EXPECT_EQ(runCloud({"publish", "--data-dir", dir}).status, 2);
    EXPECT_EQ(runCloud({"--listen", "nowhere"}).status, 2);

    QProcess service;
    service.start(CORVANE_CLOUD, {"--data-dir", dir, "--listen", "127.0.0.1:0"});
    std::string told;
    std::smatch port;
    const std::regex listening("listening on http://127\\.0\\.0\\.1:([0-9]+)\n");
    ASSERT_TRUE(runEventsUntil([&] {
        told += service.readAllStandardError().toStdString();
        return std::regex_search(told, port, listening);
    })) << told;
    QtHttpClient http(10s);
    std::optional<HttpResponse> answer;
    const auto request = http.get("http://127.0.0.1:" + port[1].str() + "/CloudLab/DDbRequest.aspx",
                                  {{"v", "null"}}, [&](const HttpResponse& r) { answer = r; });
    ASSERT_TRUE(runEventsUntil([&] { return answer.has_value(); }));
    EXPECT_EQ(answer->body.substr(0, 9), "A|1|1|Qq~");
    EXPECT_TRUE(runEventsUntil([&] {
        told += service.readAllStandardError().toStdString();
        return told.find("GET /CloudLab/DDbRequest.aspx 200 ") != std::string::npos;
    })) << told;
    service.terminate();
    service.waitForFinished();
}

} // namespace

// The bench's picture of a shared lab: drawn by the app, kept, and refused with a 503 when
// the drawing fails or takes too long.
#include "server/viewer/BenchPicture.h"
#include "platform/store/SqliteStore.h"
#include "server/LabStoreOpen.h"
#include "server/WebService.h"
#include "server/viewer/NoWorld.h"
#include "server/viewer/Viewer.h"
#include "server/viewer/ViewerRoutes.h"
#include "server/viewer/ViewerTables.h"
#include "tests/server/viewer/ViewerFixture.h"

#include <fstream>
#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using ViewerFixture::scratchFolder;
using ViewerFixture::script;

constexpr const char* kId = "0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9";
constexpr const char* kLab = "id1_512_600_iDevice_Beaker1_cDevice_false_H2O~50~25~1^_Beaker1*"
                             "$$0$25$1$1$1";

TEST(BenchPictureTest, TheAppDrawsThePictureOnceAndItIsKept) {
    const auto folder = scratchFolder("kept");
    ViewerTables tables;
    BenchPicture pictures(CORVANE_APP, folder / "pictures");
    const Viewer viewer([](const std::string&) { return std::string(kLab); }, tables.tables(),
                        pictures);
    const ViewerReply reply = viewer.picture(std::string(kId) + ".png");
    ASSERT_EQ(reply.status, 200) << pictures.lastProblem();
    EXPECT_EQ(reply.contentType, "image/png");
    EXPECT_EQ(ViewerFixture::pngSize(reply.body), std::pair(1024, 768));

    // A second request, even after a restart and with no app at all, is the kept picture.
    BenchPicture restarted("/nonexistent/corvane", folder / "pictures");
    EXPECT_EQ(restarted.png(kId, kLab), reply.body);
    // Nothing of the drawing is left behind but the picture.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder / "pictures"), {}), 1);
}

// The app is given the lab held still, so that its first frames run no reaction on: the
// picture shows the bench the page lists.
TEST(BenchPictureTest, TheAppDrawsTheLabHeldStill) {
    const auto folder = scratchFolder("still");
    const auto keepsTheLab = script(folder / "keeps", "while [ \"$1\" != --open ]; do shift; done; "
                                                      "cp \"$2\" \"$0.lab\"; exit 1");
    BenchPicture pictures(keepsTheLab, folder / "pictures");
    EXPECT_FALSE(pictures.png(kId, kLab));
    std::ifstream given(folder / "keeps.lab");
    std::string text;
    std::getline(given, text);
    EXPECT_EQ(text, "id1_512_600_iDevice_Beaker1_cDevice_false_H2O~50~25~1^_Beaker1*$$0$25$1$0$1");
}

// A lab made with a substance of the service's updates is drawn by an app that knows it: the
// app's fresh data folder holds the published rows, as if it had taken the updates.
TEST(BenchPictureTest, TheAppDrawsWithTheRowsTheServicePublished) {
    const auto folder = scratchFolder("published");
    const auto store = openLabStore((folder / "service").string(), std::nullopt);
    store->publish({"Vx~Vx~500~~3~~~~100~900~80~0~~~~~255~1~~~~~2~~~~~~~~Vexium"},
                   {"Ag_Vx~Ag_Vx~2_1~1_1~AgCl~2~0_1000~0.1~0.5~s~~~~2~~"});
    store->publish({"Wy~Wy~400~~2~~~~50~300~60~10~~~~~65280~1~~~~~2"}, {});
    const std::string lab =
        "id1_300_600_iDevice_Beaker1_cDevice_false_Vx~2~25~1^_Beaker1*$$0$25$1$1$1";
    ASSERT_EQ(store->putLab(kId, lab), LabPut::stored);

    const auto keepsTheData = script(folder / "keeps", "while [ \"$1\" != --data-dir ]; do shift; "
                                                       "done; cp -r \"$2\" \"$0.data\"; exit 1");
    BenchPicture pictures(keepsTheData, folder / "pictures");
    ViewerTables tables;
    WebService service(*store);
    addViewerRoutes(service, tables, pictures);
    WebRequest request;
    request.method = "GET";
    request.path = "/viewer/" + std::string(kId) + ".png";
    const WebResponse drawn = service.handle(request);
    ASSERT_TRUE(drawn.later);
    EXPECT_EQ(drawn.later().status, 503);

    SqliteStore given(SqliteStore::fileIn(folder / "keeps.data"));
    NoWorld world;
    const cDb known(world, given);
    EXPECT_TRUE(known.SDb.contains("Vx") && known.SDb.contains("Wy"));
    EXPECT_TRUE(known.RDb.contains("Ag_Vx"));
    EXPECT_EQ(known.cCloudVersion, "2");
}

TEST(BenchPictureTest, AFailedDrawingIsA503AndIsTriedAgain) {
    const auto folder = scratchFolder("failed");
    const auto fails = script(folder / "fails", "echo drawn >> \"$0.runs\"; exit 1");
    const auto hangs = script(folder / "hangs", "exec sleep 30");
    const auto noPicture = script(folder / "no-picture", "exit 0");
    // Writes a text where the picture should be.
    const auto notPng = script(folder / "not-png", "while [ \"$1\" != --shot ]; do shift; done; "
                                                   "echo hello > \"$2\"");
    struct Case {
        std::filesystem::path app;
        const char* problem;
    };
    const Case cases[] = {
        {fails, "exit code 1"},  {hangs, "longer than the limit"},     {noPicture, "exit code 0"},
        {notPng, "exit code 0"}, {folder / "missing", "cannot start"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.app);
        BenchPicture pictures(c.app, folder / "pictures", 500ms);
        const auto started = std::chrono::steady_clock::now();
        EXPECT_FALSE(pictures.png(kId, kLab));
        EXPECT_LT(std::chrono::steady_clock::now() - started, 10s);
        EXPECT_NE(pictures.lastProblem().find(c.problem), std::string::npos)
            << pictures.lastProblem();
    }
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder / "pictures"), {}), 0);

    std::filesystem::remove(fails.string() + ".runs");
    ViewerTables tables;
    BenchPicture pictures(fails, folder / "pictures", 5s);
    const Viewer viewer([](const std::string&) { return std::string(kLab); }, tables.tables(),
                        pictures);
    for (int attempt = 0; attempt < 2; ++attempt) {
        const ViewerReply reply = viewer.picture(std::string(kId) + ".png");
        EXPECT_EQ(reply.status, 503);
        EXPECT_NE(reply.body.find("The picture is not ready"), std::string::npos);
    }
    EXPECT_EQ(ViewerFixture::readFile(fails.string() + ".runs"), "drawn\ndrawn\n");
    // The page does not depend on the picture.
    EXPECT_EQ(viewer.page(kId, "http://127.0.0.1:1").status, 200);
}

} // namespace

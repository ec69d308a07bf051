// The bench's picture of a shared lab: drawn by the app, kept, and refused with a 503 when
// the drawing fails or takes too long.
#include "server/viewer/BenchPicture.h"
#include "server/viewer/Viewer.h"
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

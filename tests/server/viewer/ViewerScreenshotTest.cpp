// The viewer's page as a browser shows it, on a desktop and on a phone: headless Chromium
// takes screenshots of a saved page with its bench's picture beside it.
#include "platform/process/ChildProcess.h"
#include "server/viewer/BenchPicture.h"
#include "server/viewer/Viewer.h"
#include "server/viewer/ViewerTables.h"
#include "tests/server/viewer/ViewerFixture.h"

#include <QImage>
#include <fstream>
#include <gtest/gtest.h>
#include <set>

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

constexpr const char* kId = "5E6F7081-92A3-B4C5-D6E7-00000ABC1234";
constexpr const char* kLab =
    "id1_330_560_iDevice_Beaker1_cDevice_false_H2O~80~25~1^CuSO4~6~25~1^_Beaker(250mL)1*"
    "id2_640_560_iDevice_Boiler_cDevice_false_H2O~40~60~1^Zn~4~25~2^_Flask1*"
    "$HCl_NaOH,C_O2$2$22$3$1$1";

// The distinct colours of a picture, counted up to `enough`.
size_t colours(const QImage& image, size_t enough) {
    std::set<QRgb> seen;
    for (int y = 0; y < image.height() && seen.size() < enough; y += 3)
        for (int x = 0; x < image.width() && seen.size() < enough; x += 3)
            seen.insert(image.pixel(x, y));
    return seen.size();
}

TEST(ViewerScreenshotTest, ThePageShowsOnADesktopAndOnAPhone) {
    const fs::path folder = ViewerFixture::scratchFolder("screenshot");
    ViewerTables tables;
    BenchPicture pictures(CORVANE_APP, folder / "viewer");
    const Viewer viewer([](const std::string&) { return std::string(kLab); }, tables.tables(),
                        pictures);
    ASSERT_EQ(viewer.picture(std::string(kId) + ".png").status, 200) << pictures.lastProblem();
    const fs::path page = folder / "page.html";
    std::ofstream(page) << viewer.page(kId, "http://127.0.0.1:8080").body;

    struct Screen {
        const char* name;
        int width, height;
    };
    for (const Screen screen : {Screen{"desktop", 1280, 900}, Screen{"phone", 390, 844}}) {
        SCOPED_TRACE(screen.name);
        const fs::path shot = folder / (std::string(screen.name) + ".png");
        const ChildExit exit = runChild(
            {CORVANE_CHROMIUM, "--headless", "--no-sandbox", "--disable-gpu", "--hide-scrollbars",
             "--user-data-dir=" + (folder / "profile").string(), "--screenshot=" + shot.string(),
             "--window-size=" + std::to_string(screen.width) + "," + std::to_string(screen.height),
             "file://" + page.string()},
            {"HOME=" + folder.string()}, folder / (std::string(screen.name) + ".log"), 60s);
        ASSERT_EQ(exit.code, 0) << ViewerFixture::readFile(folder /
                                                           (std::string(screen.name) + ".log"));
        const QImage image(QString::fromStdString(shot.string()));
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.width(), screen.width);
        EXPECT_EQ(image.height(), screen.height);
        // A page of text and a picture, not one flat colour.
        EXPECT_GT(colours(image, 200), 100u);
        // Kept where a person can look at it.
        fs::copy_file(shot,
                      fs::path(CORVANE_SHOTS) / ("viewer-" + std::string(screen.name) + ".png"),
                      fs::copy_options::overwrite_existing);
    }
}

} // namespace

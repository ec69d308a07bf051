// The app's mail share button, pressed on the settings' share page of a headless run, uploads
// the bench to the running service and writes the mail link with the viewer link of the new
// id to its log.
#include "labfile/LabText.h"
#include "platform/store/SqliteStatement.h"
#include "server/LabUpload.h"
#include "server/SqliteLabStore.h"
#include "tests/server/CloudServiceFixture.h"

#include <fstream>
#include <regex>

namespace {

class ShareByMailTest : public CloudServiceFixture {
  protected:
    void SetUp() override { startOn(Backend::sqlite); }

    // The ids of the labs in the service's SQLite file.
    std::vector<std::string> storedIds() const {
        sqlite3* db = nullptr;
        sqlite3_open((folder / SqliteLabStore::kFileName).c_str(), &db);
        std::vector<std::string> ids;
        {
            SqliteStatement select(db, "SELECT id FROM labs");
            while (select.step() == SQLITE_ROW) ids.push_back(select.text(0));
        }
        sqlite3_close(db);
        return ids;
    }
};

TEST_F(ShareByMailTest, TheMailLinkCarriesTheViewerLinkOfTheStoredLab) {
    const auto config = folder / "config";
    std::filesystem::create_directories(config / "corvane");
    std::ofstream(config / "corvane" / "corvane.ini")
        << "[cloud]\nservice = " << base << "\n[share]\nviewer = " << base << "/viewer\n";
    std::ofstream(folder / "play.txt")
        << "wait 140\ntap @btnDone\nwait 50\ntap @pMenu\nwait 30\n"
           "tap @main.btnShare\nwait 30\ntap @share.btnEmail\n"
           "wait 15000\n"; // frames run unpaced: ample time for the upload to complete
    const std::string said =
        runServed({CORVANE_APP, "--headless", "--data-dir", (folder / "app").string(), "--script",
                   (folder / "play.txt").string()},
                  {"XDG_CONFIG_HOME=" + config.string(),
                   "QT_LOGGING_RULES=corvane.desktop.info=true", "QT_QPA_PLATFORM=offscreen"})
            .err;

    // The one lab stored, under an id of the shared labs' form.
    const std::regex logged("GET /CloudLab/LabSend.aspx 200 ");
    EXPECT_TRUE(std::regex_search(log.str(), logged)) << log.str();
    std::smatch shown;
    const std::regex opened("Not opened in a headless run: (mailto:[^\\n]*)");
    ASSERT_TRUE(std::regex_search(said, shown, opened)) << said;
    const std::string link = shown[1];
    const std::string prefix = "mailto:?subject=My%20Experiment&body=%0AMy%20Experiment%20by%20"
                               "Corvane%0ALink:%20" +
                               base + "/viewer?id=";
    ASSERT_EQ(link.substr(0, prefix.size()), prefix) << link;
    // The log shows the whole link: the id is what follows the prefix.
    const auto ids = storedIds();
    ASSERT_EQ(ids.size(), 1u);
    EXPECT_TRUE(LabUpload::isLabId(ids[0])) << ids[0];
    EXPECT_EQ(link.substr(prefix.size()), ids[0]);
    EXPECT_TRUE(LabTextFormat::read(store->lab(ids[0]).value()).passedOver.empty());
}

} // namespace

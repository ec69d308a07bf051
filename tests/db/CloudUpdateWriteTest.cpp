// The last step of a cloud update, the write of its rows with the version, on a slow disk:
// the frames go on while it is written, and its outcome comes only once it is done.
#include "db/cCloudLab.h"
#include "db/cDb.h"
#include "platform/store/SqliteStore.h"
#include "sim/cDomain.h"
#include "tests/fixtures/CloudUpdateStubs.h"
#include "tests/fixtures/FullDiskVfs.h"
#include "tests/fixtures/TempFolder.h"

#include <gtest/gtest.h>
#include <optional>
#include <sstream>
#include <thread>

namespace {

using namespace std::chrono_literals;

const std::string kTwoNew = "A|7|2|Qx~Qx~500~~3~~~~100~900~80~0~~~~~255~1~~~~~2~~~~~~~~Quixium|"
                            "Ag_Qx~Ag_Qx~2_1~1_1~AgCl~2~0_1000~0.1~0.5~s~~~~2~~";

// What a start on the file finds of the update.
struct Found {
    std::optional<std::string> version;
    bool substance = false;
};

Found foundIn(const std::filesystem::path& file) {
    std::ostringstream quiet;
    SqliteStore store(file, quiet);
    cDomain domain;
    cDb db(domain, store, quiet);
    return {db.cCloudVersion, db.SDb.contains("Qx")};
}

TEST(CloudUpdateWrite, FramesGoOnWhileTheUpdateIsWrittenAndItsOutcomeComesAfter) {
    for (const HeldWriteCase& c : kHeldWriteCases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        const auto file = SqliteStore::fileIn(folder.path());
        FullDiskVfs disk;
        std::ostringstream messages;
        SqliteStore store(file, messages);
        store.set("warm", "k", 1);
        ASSERT_TRUE(store.flush("warm")); // the writer is ready
        cDomain domain;
        cDb db(domain, store, messages);
        NoHttp http;
        cCloudLab cloud(http, "http://cloud.invalid", messages);
        Badge badge;
        cloud.iSetPan(&badge, db);
        std::function<bool()> frameTask;
        cloud.runSlices = [&frameTask](std::function<bool()> slice) {
            frameTask = std::move(slice);
        };
        std::optional<CloudUpdate> outcome;

        disk.holdSyncs(5s);
        cloud.cAnswer(kTwoNew, [&outcome](const CloudUpdate& u) { outcome = u; });
        ASSERT_TRUE(frameTask);
        // A frame every millisecond until the writer is held at the disk.
        const auto started = std::chrono::steady_clock::now();
        while (!disk.syncIsHeld(0s)) {
            ASSERT_FALSE(frameTask());
            ASSERT_LT(std::chrono::steady_clock::now() - started, 10s) << "no write started";
            std::this_thread::sleep_for(1ms);
        }
        for (int frame = 0; frame < 10; ++frame) EXPECT_FALSE(frameTask());
        EXPECT_TRUE(disk.syncIsHeld(0s)) << "a frame waited for the write";
        EXPECT_FALSE(outcome);
        EXPECT_TRUE(badge.shown.empty());
        EXPECT_TRUE(db.SDb.contains("Qx")) << "the rows are in the tables for this run";

        disk.setFull(c.diskFills);
        disk.letGo();
        const auto until = std::chrono::steady_clock::now() + 10s;
        while (!frameTask() && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(1ms);
        ASSERT_TRUE(outcome);
        EXPECT_EQ(outcome->error.empty(), !c.diskFills) << outcome->error;
        EXPECT_EQ(badge.shown, c.diskFills ? std::vector<int>{} : std::vector<int>{2});
        const Found found = foundIn(file);
        EXPECT_EQ(found.version, c.diskFills ? std::nullopt : std::optional<std::string>("7"));
        EXPECT_EQ(found.substance, !c.diskFills);
    }
}

} // namespace

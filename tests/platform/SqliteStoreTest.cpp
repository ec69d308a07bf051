// The SQLite store: what a reopen finds, files it cannot use, a writer killed mid-flush, and
// writes in the background on a slow disk.
#include "platform/store/SqliteStore.h"
#include "tests/fixtures/FullDiskVfs.h"
#include "tests/fixtures/TempFolder.h"

#include <csignal>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <sqlite3.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

std::string contentsOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class SqliteStoreTest : public ::testing::Test {
  protected:
    TempFolder folder;
    fs::path file = SqliteStore::fileIn(folder.path());
    std::ostringstream messages;

    std::unique_ptr<SqliteStore> open() { return std::make_unique<SqliteStore>(file, messages); }

    std::vector<fs::path> asideFiles() const {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(folder.path()))
            if (entry.path().filename().string().find(".unusable-") != std::string::npos)
                found.push_back(entry.path());
        return found;
    }
};

TEST_F(SqliteStoreTest, FlushedValuesOfEveryKindAreFoundAfterAReopen) {
    const json values = {{"text", "Ätzend \"quoted\" 'x'; DROP TABLE record_value; --"},
                         {"number", 2.5},
                         {"whole", 12},
                         {"flag", true},
                         {"list", {1, "two", nullptr}},
                         {"dictionary", {{"a", {{"b", 1}}}}},
                         {"nothing", nullptr}};
    {
        auto store = open();
        for (const auto& [key, value] : values.items()) store->set("Corvane_Lab2", key, value);
        store->set("other", "k", "v");
        ASSERT_TRUE(store->flush("Corvane_Lab2"));
        ASSERT_TRUE(store->flush("other"));
    }
    auto store = open();
    EXPECT_EQ(store->values("Corvane_Lab2"), values);
    EXPECT_EQ(store->value("other", "k"), "v");
    EXPECT_EQ(store->values("never written"), json::object());
    EXPECT_EQ(messages.str(), "");
}

TEST_F(SqliteStoreTest, ChangesNotFlushedAreSeenNowAndLostAfterAReopen) {
    {
        auto store = open();
        store->set("r", "a", 1);
        ASSERT_TRUE(store->flush("r"));
        store->set("r", "a", 2);
        store->set("r", "b", 3);
        store->set("s", "c", 4);
        // Flushing one record leaves the changes of another pending.
        ASSERT_TRUE(store->flush("s"));
        store->set("t", "d", 5);
        EXPECT_EQ(store->values("r"), json({{"a", 2}, {"b", 3}}));
    }
    auto store = open();
    EXPECT_EQ(store->values("r"), json({{"a", 1}}));
    EXPECT_EQ(store->values("s"), json({{"c", 4}}));
    EXPECT_EQ(store->values("t"), json::object());
}

void writeForeignDatabase(const fs::path& file) {
    sqlite3* db = nullptr;
    sqlite3_open(file.string().c_str(), &db);
    sqlite3_exec(db, "CREATE TABLE notes (text TEXT); INSERT INTO notes VALUES ('mine');", nullptr,
                 nullptr, nullptr);
    sqlite3_close(db);
}

// A store of ours with one of its pages overwritten.
void writeDamagedStore(const fs::path& file) {
    {
        SqliteStore store(file);
        for (int i = 0; i < 200; ++i)
            store.set("r", "k" + std::to_string(i), std::string(100, 'x'));
        store.flush("r");
    }
    std::fstream out(file, std::ios::in | std::ios::out | std::ios::binary);
    out.seekp(4096);
    out << std::string(64, '\xFF');
}

TEST_F(SqliteStoreTest, UnusableFileIsMovedAsideAndAFreshStoreStarts) {
    const std::pair<const char*, void (*)(const fs::path&)> cases[] = {
        {"not a database", [](const fs::path& f) { std::ofstream(f) << "lab text, not SQLite\n"; }},
        {"a foreign database", writeForeignDatabase},
        {"a damaged store", writeDamagedStore},
    };
    for (const auto& [what, write] : cases) {
        SCOPED_TRACE(what);
        for (const auto& aside : asideFiles()) fs::remove(aside);
        fs::remove(file);
        write(file);
        const std::string before = contentsOf(file);
        messages.str("");
        {
            auto store = open();
            EXPECT_TRUE(store->persistent());
            EXPECT_EQ(store->values("r"), json::object());
            store->set("r", "fresh", true);
            EXPECT_TRUE(store->flush("r"));
        }
        const auto aside = asideFiles();
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(contentsOf(aside[0]), before);
        EXPECT_NE(messages.str().find(file.string()), std::string::npos) << messages.str();
        EXPECT_NE(messages.str().find(aside[0].string()), std::string::npos) << messages.str();
        EXPECT_EQ(open()->value("r", "fresh"), true);
    }
}

// Runs a check without the superuser's rights, which write to read-only files: in a child
// process as "nobody" (who then owns the folder) when the test runs as root. The check's
// failures, one a line; empty when it passed.
std::string withoutSuperuserRights(const fs::path& folder,
                                   const std::function<std::string()>& check) {
    if (geteuid() != 0) return check();
    constexpr uid_t kNobody = 65534;
    fs::permissions(folder, fs::perms::all);
    if (chown(folder.c_str(), kNobody, kNobody) != 0) return "cannot give the folder away";
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return "no pipe";
    const pid_t child = fork();
    if (child == 0) {
        close(pipeEnds[0]);
        if (setgid(kNobody) != 0 || setuid(kNobody) != 0) _exit(2);
        const std::string failures = check();
        const bool told = write(pipeEnds[1], failures.data(), failures.size()) ==
                          static_cast<ssize_t>(failures.size());
        _exit(told ? 0 : 1);
    }
    close(pipeEnds[1]);
    std::string failures;
    char buffer[512];
    for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        failures.append(buffer, static_cast<size_t>(n));
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) failures += "the check did not finish\n";
    return failures;
}

// Something that keeps a store from being written for a while.
struct WriteBlock {
    const char* what;
    std::string problem; // as told after "Changes cannot be saved: "
    std::function<void(const fs::path&folder, FullDiskVfs&disk)> block, unblock;
};

// A store that was written before, opened while it cannot be written, changed, and written
// again once it can: the failures, one a line.
std::string storeOutlivesTheBlock(const fs::path& folder, const WriteBlock& block) {
    std::ostringstream failures;
    auto expect = [&failures](bool ok, const std::string& what) {
        if (!ok) failures << what << "\n";
    };
    const fs::path file = SqliteStore::fileIn(folder);
    FullDiskVfs disk;
    std::ostringstream quiet, log;
    {
        SqliteStore store(file, quiet);
        store.set("r", "k", 1);
        store.set("s", "k", 1);
        store.flushTogether({"r", "s"});
    }
    block.block(folder, disk);
    {
        SqliteStore store(file, log);
        std::vector<std::string> shown;
        store.onCannotSave([&shown](const std::string& text) { shown.push_back(text); });
        expect(store.persistent() && store.value("r", "k") == 1, "the store is not read");
        const std::vector<std::string> told{"Changes cannot be saved: " + block.problem};
        expect(shown == told, "not shown once at start: " + json(shown).dump());
        store.set("r", "k", 2);
        expect(!store.flush("r"), "a flush that cannot write succeeds");
        store.set("s", "k", 2);
        expect(!store.flush("s"), "a second flush that cannot write succeeds");
        expect(store.value("r", "k") == 2, "a change is not kept for the run");
        expect(shown == told, "shown more than once: " + json(shown).dump());
        block.unblock(folder, disk);
        store.set("t", "k", 3);
        expect(store.flush("t"), "the next write after the block fails");
        expect(shown.size() == 2 && shown.back().empty(), "the message is not taken back");
    }
    const std::string told = log.str();
    expect(told.find("Changes cannot be saved: " + block.problem) != std::string::npos &&
               told.find("Changes cannot be saved") == told.rfind("Changes cannot be saved"),
           "not logged once: " + told);
    for (const auto& entry : fs::directory_iterator(folder))
        expect(entry.path().filename().string().find(".unusable-") == std::string::npos,
               "moved aside: " + entry.path().string());
    SqliteStore reopened(file, quiet);
    const json expected = {{"r", 2}, {"s", 2}, {"t", 3}};
    for (const auto& [record, value] : expected.items())
        expect(reopened.value(record, "k") == value, "record " + record + " was not written");
    return failures.str();
}

TEST_F(SqliteStoreTest, StoreThatCannotBeWrittenNowIsReadKeptAndWrittenLater) {
    const auto readOnly = fs::perms::owner_read | fs::perms::owner_exec;
    const WriteBlock blocks[] = {
        {"a full disk", "the disk is full",
         [](const fs::path&, FullDiskVfs& disk) { disk.setFull(true); },
         [](const fs::path&, FullDiskVfs& disk) { disk.setFull(false); }},
        {"a read-only file", "the store is read-only",
         [](const fs::path& f, FullDiskVfs&) {
             fs::permissions(SqliteStore::fileIn(f), fs::perms::owner_read);
         },
         [](const fs::path& f, FullDiskVfs&) {
             fs::permissions(SqliteStore::fileIn(f), fs::perms::owner_all);
         }},
        {"a read-only folder", "the data folder cannot be written to",
         [readOnly](const fs::path& f, FullDiskVfs&) { fs::permissions(f, readOnly); },
         [](const fs::path& f, FullDiskVfs&) { fs::permissions(f, fs::perms::owner_all); }},
    };
    for (const auto& block : blocks) {
        SCOPED_TRACE(block.what);
        TempFolder data;
        EXPECT_EQ(withoutSuperuserRights(data.path(),
                                         [&] { return storeOutlivesTheBlock(data.path(), block); }),
                  "");
    }
}

// A store that another program held locked through the open was read as empty. Once the lock
// was gone, the run wrote what it had built from nothing, an empty bench, over the user's.
TEST_F(SqliteStoreTest, StoreLockedThroughTheOpenIsNotWrittenOver) {
    {
        auto first = open();
        first->set("bench", "main", "the user's lab");
        ASSERT_TRUE(first->flushTogether({"bench"}));
    }
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.string().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    auto locked = open();
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    EXPECT_EQ(locked->values("bench"), json::object());
    EXPECT_NE(messages.str().find("in use by another program"), std::string::npos)
        << messages.str();
    locked->set("bench", "main", "an empty bench");
    EXPECT_FALSE(locked->flushTogether({"bench"}));
    locked.reset();
    EXPECT_EQ(open()->values("bench"), json({{"main", "the user's lab"}}));
}

// The same for a store file that could not be read at the open for want of the right to.
TEST_F(SqliteStoreTest, StoreUnreadableThroughTheOpenIsNotWrittenOver) {
    TempFolder data;
    const fs::path at = SqliteStore::fileIn(data.path());
    const std::string failures = withoutSuperuserRights(data.path(), [&at] {
        std::ostringstream failed, quiet;
        {
            SqliteStore first(at, quiet);
            first.set("bench", "main", "the user's lab");
            first.flushTogether({"bench"});
        }
        fs::permissions(at, fs::perms::none);
        {
            std::ostringstream log;
            SqliteStore unread(at, log);
            if (unread.values("bench") != json::object()) failed << "the file was read\n";
            if (log.str().find("kept for this run only") == std::string::npos)
                failed << "not told: " << log.str();
            fs::permissions(at, fs::perms::owner_read | fs::perms::owner_write);
            unread.set("bench", "main", "an empty bench");
            if (unread.flushTogether({"bench"})) failed << "it wrote\n";
        }
        if (SqliteStore(at, quiet).values("bench") != json({{"main", "the user's lab"}}))
            failed << "the user's lab was written over\n";
        return failed.str();
    });
    EXPECT_EQ(failures, "");
}

// The values of a record as the file holds them now, read past the store.
json onDisk(const fs::path& file, const std::string& record) {
    std::ostringstream quiet;
    return SqliteStore(file, quiet).values(record);
}

TEST_F(SqliteStoreTest, WriteOnASlowDiskHoldsNoLaterFlushAndIsNotOvertakenByThem) {
    for (const HeldWriteCase& c : kHeldWriteCases) {
        SCOPED_TRACE(c.what);
        TempFolder data;
        const fs::path at = SqliteStore::fileIn(data.path());
        FullDiskVfs disk;
        std::ostringstream log;
        {
            SqliteStore earlier(at, log);
            earlier.set("settings", "volume", 3);
            ASSERT_TRUE(earlier.flush("settings"));
        }
        auto store = std::make_unique<SqliteStore>(at, log);
        std::vector<std::string> shown;
        store->onCannotSave([&shown](const std::string& text) { shown.push_back(text); });
        store->set("lab", "main", "old");
        ASSERT_TRUE(store->flush("lab")); // also waits for the writer to be ready

        store->set("cloud", "row", 1);
        store->set("lab", "main", "first");
        disk.holdSyncs(std::chrono::seconds(5));
        std::optional<bool> written;
        store->flushTogetherInBackground({"cloud", "lab"}, [&written](bool ok) { written = ok; });
        ASSERT_TRUE(disk.syncIsHeld());
        store->set("lab", "main", "second");
        store->set("settings", "sound", true);
        EXPECT_TRUE(store->flush("lab"));
        EXPECT_TRUE(store->flush("settings"));
        EXPECT_TRUE(disk.syncIsHeld(std::chrono::seconds(0))) << "a later flush waited for it";
        EXPECT_TRUE(store->finishWrites());
        EXPECT_FALSE(written);
        EXPECT_EQ(store->value("lab", "main"), "second");
        EXPECT_EQ(store->value("cloud", "row"), 1);
        EXPECT_EQ(store->value("settings", "volume"), 3) << "a stored value is not read";

        disk.setFull(c.diskFills);
        disk.letGo();
        store->waitForWrites();
        ASSERT_TRUE(written);
        EXPECT_EQ(*written, !c.diskFills);
        if (c.diskFills) {
            EXPECT_EQ(shown, std::vector<std::string>{"Changes cannot be saved: the disk is full"});
            EXPECT_EQ(onDisk(at, "cloud"), json::object()) << "a part of the failed write";
            EXPECT_EQ(onDisk(at, "lab"), json({{"main", "old"}}));
            EXPECT_EQ(store->value("lab", "main"), "second");
            disk.setFull(false);
            store->set("other", "k", 1);
            EXPECT_TRUE(store->flush("other"));
            EXPECT_EQ(shown.back(), "");
        }
        // Leaving the store finishes what it was asked to write.
        store->set("settings", "sound", false);
        store->flushTogetherInBackground({"settings"}, {});
        store.reset();
        EXPECT_EQ(onDisk(at, "cloud"), json({{"row", 1}}));
        EXPECT_EQ(onDisk(at, "lab"), json({{"main", "second"}}));
        EXPECT_EQ(onDisk(at, "settings"), json({{"volume", 3}, {"sound", false}}));
    }
}

// The child: flushes two records at once whose values all carry the same count, and tells
// each count that a flush confirmed.
[[noreturn]] void writeForever(const fs::path& file, int confirmations) {
    std::ostringstream quiet;
    SqliteStore store(file, quiet);
    long count = store.value("r", "a").get<long>();
    const std::string filler(30000, 'x'); // several pages per flush
    for (;;) {
        ++count;
        store.set("r", "a", count);
        store.set("r", "b", filler + std::to_string(count));
        store.set("r", "c", count);
        store.set("s", "a", count);
        if (!store.flushTogether({"r", "s"})) _exit(3);
        if (write(confirmations, &count, sizeof count) != sizeof count) _exit(4);
    }
}

TEST_F(SqliteStoreTest, KilledWriterLeavesEveryRecordWholeAndEveryConfirmedFlush) {
    {
        auto store = open();
        store->set("r", "a", 0);
        store->set("r", "b", "x0");
        store->set("r", "c", 0);
        store->set("s", "a", 0);
        ASSERT_TRUE(store->flushTogether({"r", "s"}));
    }
    long confirmed = 0;
    for (int round = 1; round <= 12; ++round) {
        int pipeEnds[2];
        ASSERT_EQ(pipe(pipeEnds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(pipeEnds[0]);
            writeForever(file, pipeEnds[1]);
        }
        close(pipeEnds[1]);
        // Let it flush a few times (more each round), then kill it a little later each
        // round, so that the kill lands at different points of a flush.
        long told = 0;
        for (int n = 0; n < round * 3; ++n) {
            if (read(pipeEnds[0], &told, sizeof told) != sizeof told) break;
            confirmed = told;
        }
        usleep(static_cast<useconds_t>(round % 6) * 700);
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself: " << status;
        while (read(pipeEnds[0], &told, sizeof told) == sizeof told) confirmed = told;
        close(pipeEnds[0]);

        auto store = open();
        const json r = store->values("r");
        const long a = r["a"].get<long>();
        EXPECT_EQ(r["c"], a) << "round " << round;
        EXPECT_EQ(store->value("s", "a"), a) << "round " << round;
        EXPECT_TRUE(r["b"].get<std::string>().ends_with("x" + std::to_string(a)));
        EXPECT_GE(a, confirmed) << "a confirmed flush was lost";
        EXPECT_LE(a, confirmed + 1);
    }
    EXPECT_EQ(messages.str(), "");
}

} // namespace

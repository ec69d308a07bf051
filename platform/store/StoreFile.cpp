#include "platform/store/StoreFile.h"

#include "platform/store/SqliteStatement.h"

#include <chrono>
#include <ostream>
#include <string>
#include <system_error>

namespace {

namespace fs = std::filesystem;

constexpr long long kApplicationId = 0x43525653; // marks a file as a store of ours
constexpr long long kLayoutVersion = 1;
constexpr int kBusyWaitMs = 3000;

std::string layoutSql() {
    return "BEGIN;"
           "CREATE TABLE record_value ("
           "    record TEXT NOT NULL,"
           "    key TEXT NOT NULL,"
           "    value TEXT NOT NULL,"
           "    PRIMARY KEY (record, key)) WITHOUT ROWID;"
           "PRAGMA application_id = " +
           std::to_string(kApplicationId) +
           ";"
           "PRAGMA user_version = " +
           std::to_string(kLayoutVersion) +
           ";"
           "COMMIT;";
}

enum class Verdict { usable, unusable, inUse };

struct Attempt {
    SqliteHandle db;
    Verdict verdict = Verdict::unusable;
    std::string problem;
};

bool isBusy(int code) {
    const int primary = code & 0xFF;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

Attempt refuse(sqlite3* db, const std::string& what, int code) {
    Attempt attempt;
    attempt.verdict = isBusy(code) ? Verdict::inUse : Verdict::unusable;
    attempt.problem = what + (db ? std::string(": ") + sqlite3_errmsg(db) : std::string());
    return attempt;
}

// Reads the single value of a one-row query into text; false when the query fails.
bool queryOne(sqlite3* db, const char* sql, std::string& text, int& code) {
    SqliteStatement query(db, sql);
    code = query.prepared() ? query.step() : sqlite3_errcode(db);
    if (code != SQLITE_ROW) return false;
    text = query.text(0);
    return true;
}

Attempt checkLayout(SqliteHandle db) {
    int code = SQLITE_OK;
    std::string text;
    // The first read tells a database from any other file.
    if (!queryOne(db.get(), "PRAGMA quick_check", text, code))
        return refuse(db.get(), "it cannot be read", code);
    if (text != "ok") return refuse(nullptr, "it is damaged (" + text + ")", code);
    std::string id, tables, layout;
    if (!queryOne(db.get(), "PRAGMA application_id", id, code) ||
        !queryOne(db.get(), "SELECT count(*) FROM sqlite_schema", tables, code) ||
        !queryOne(db.get(), "PRAGMA user_version", layout, code))
        return refuse(db.get(), "it cannot be read", code);
    if (id == "0" && tables == "0") {
        if (sqlite3_exec(db.get(), layoutSql().c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
            return refuse(db.get(), "it cannot be written", sqlite3_errcode(db.get()));
    } else if (id != std::to_string(kApplicationId)) {
        return refuse(nullptr, "it is not a Corvane store", SQLITE_OK);
    } else if (layout != std::to_string(kLayoutVersion)) {
        return refuse(nullptr, "it has an unknown layout " + layout, SQLITE_OK);
    }
    // Rewriting a header field proves that the file and its folder take writes.
    const std::string probe = "PRAGMA user_version = " + std::to_string(kLayoutVersion);
    if (sqlite3_exec(db.get(), probe.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
        return refuse(db.get(), "it cannot be written", sqlite3_errcode(db.get()));
    return {std::move(db), Verdict::usable, {}};
}

Attempt open(const std::string& name) {
    sqlite3* raw = nullptr;
    const int code =
        sqlite3_open_v2(name.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    SqliteHandle db(raw);
    if (code != SQLITE_OK) return refuse(db.get(), "it cannot be opened", code);
    sqlite3_extended_result_codes(db.get(), 1);
    sqlite3_busy_timeout(db.get(), kBusyWaitMs);
    if (sqlite3_db_readonly(db.get(), "main") == 1)
        return refuse(nullptr, "it is read-only", SQLITE_OK);
    // Each flush reaches the disk before it returns.
    sqlite3_exec(db.get(), "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr);
    return checkLayout(std::move(db));
}

fs::path asideName(const fs::path& file) {
    const auto stamp = std::chrono::duration_cast<std::chrono::seconds>(
                           std::chrono::system_clock::now().time_since_epoch())
                           .count();
    fs::path aside = file;
    aside += ".unusable-" + std::to_string(stamp);
    for (int n = 2; fs::exists(aside); ++n) {
        aside = file;
        aside += ".unusable-" + std::to_string(stamp) + "-" + std::to_string(n);
    }
    return aside;
}

// Moves the file and the journals that belong to it; the aside name, or empty on failure.
fs::path moveAside(const fs::path& file, std::error_code& error) {
    fs::path aside = asideName(file);
    fs::rename(file, aside, error);
    if (error) return {};
    for (const char* suffix : {"-journal", "-wal", "-shm"}) {
        fs::path from = file, to = aside;
        from += suffix;
        to += suffix;
        std::error_code ignored;
        if (fs::exists(from, ignored)) fs::rename(from, to, ignored);
    }
    return aside;
}

StoreDatabase inMemory(std::ostream& messages, const fs::path& file, const std::string& why) {
    messages << "corvane: " << why << "; changes will not be kept after this run (store "
             << file.string() << ")\n";
    Attempt attempt = open(":memory:");
    return {std::move(attempt.db), false};
}

} // namespace

StoreDatabase openStoreFile(const fs::path& file, std::ostream& messages) {
    std::error_code error;
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), error);
    Attempt attempt = open(file.string());
    if (attempt.verdict == Verdict::usable) return {std::move(attempt.db), true};
    attempt.db.reset();
    if (attempt.verdict == Verdict::inUse)
        return inMemory(messages, file, "the store is in use by another program");

    const fs::path aside = moveAside(file, error);
    if (aside.empty())
        return inMemory(messages, file,
                        "cannot use the store (" + attempt.problem + ") nor move it aside (" +
                            error.message() + ")");
    messages << "corvane: cannot use the store " << file.string() << " (" << attempt.problem
             << "); moved it to " << aside.string() << " and started a fresh store\n";
    Attempt fresh = open(file.string());
    if (fresh.verdict == Verdict::usable) return {std::move(fresh.db), true};
    return inMemory(messages, file, "cannot start a fresh store (" + fresh.problem + ")");
}

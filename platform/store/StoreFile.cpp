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

// usable: a store of ours that can be read (maybe not written); foreign: a file that cannot
// be read as one; inUse: locked by another program; unavailable: no file could be opened.
enum class Verdict { usable, foreign, inUse, unavailable };

struct Attempt {
    SqliteHandle db;
    Verdict verdict = Verdict::unavailable;
    std::string problem;     // why it is not usable
    std::string cannotWrite; // why a usable store cannot be written now
};

Attempt refuse(sqlite3* db, const std::string& what, int code) {
    Attempt attempt;
    switch (code & 0xFF) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        attempt.verdict = Verdict::inUse;
        attempt.problem = "the store is in use by another program";
        return attempt;
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
    case SQLITE_OK: // the file read, but not as a store of ours
        attempt.verdict = Verdict::foreign;
        break;
    default:
        attempt.verdict = Verdict::unavailable;
    }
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

// Runs a write; why it failed, or empty. A failed write leaves no transaction open.
std::string tryWrite(sqlite3* db, const std::string& sql) {
    const int code = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
    if (code == SQLITE_OK) return {};
    std::string problem = writeProblem(db, code);
    if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    return problem;
}

Attempt checkLayout(SqliteHandle db) {
    int code = SQLITE_OK;
    std::string text;
    // The first read tells a database from any other file.
    if (!queryOne(db.get(), "PRAGMA quick_check", text, code))
        return refuse(db.get(), "it cannot be read", code);
    if (text != "ok") return refuse(nullptr, "it is damaged (" + text + ")", SQLITE_CORRUPT);
    std::string id, tables, layout;
    if (!queryOne(db.get(), "PRAGMA application_id", id, code) ||
        !queryOne(db.get(), "SELECT count(*) FROM sqlite_schema", tables, code) ||
        !queryOne(db.get(), "PRAGMA user_version", layout, code))
        return refuse(db.get(), "it cannot be read", code);
    Attempt usable{nullptr, Verdict::usable, {}, {}};
    if (id == "0" && tables == "0") {
        // A new store: until its layout is written it reads as empty.
        usable.cannotWrite = tryWrite(db.get(), layoutSql());
    } else if (id != std::to_string(kApplicationId)) {
        return refuse(nullptr, "it is not a Corvane store", SQLITE_OK);
    } else if (layout != std::to_string(kLayoutVersion)) {
        return refuse(nullptr, "it has an unknown layout " + layout, SQLITE_OK);
    } else {
        // Rewriting a header field proves that the file and its folder take writes now.
        usable.cannotWrite =
            tryWrite(db.get(), "PRAGMA user_version = " + std::to_string(kLayoutVersion));
    }
    usable.db = std::move(db);
    return usable;
}

Attempt open(const std::string& name) {
    sqlite3* raw = nullptr;
    // A file that cannot be written is opened for reading.
    const int code =
        sqlite3_open_v2(name.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    SqliteHandle db(raw);
    if (code != SQLITE_OK) {
        Attempt attempt;
        attempt.problem = "the store cannot be opened: " + writeProblem(db.get(), code);
        return attempt;
    }
    sqlite3_extended_result_codes(db.get(), 1);
    sqlite3_busy_timeout(db.get(), kBusyWaitMs);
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

StoreDatabase databaseOf(Attempt attempt) {
    if (attempt.verdict == Verdict::usable)
        return {std::move(attempt.db), std::move(attempt.cannotWrite)};
    return {nullptr, std::move(attempt.problem)};
}

} // namespace

std::string writeProblem(sqlite3* db, int code) {
    if (code == SQLITE_READONLY_DIRECTORY) return "the data folder cannot be written to";
    switch (code & 0xFF) {
    case SQLITE_FULL:
        return "the disk is full";
    case SQLITE_READONLY:
        return "the store is read-only";
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
        return "the data folder cannot be written to";
    default:
        return db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    }
}

StoreDatabase openStoreFile(const fs::path& file, std::ostream& messages) {
    std::error_code error;
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), error);
    Attempt attempt = open(file.string());
    if (attempt.verdict != Verdict::foreign) {
        StoreDatabase opened = databaseOf(std::move(attempt));
        opened.unread = !opened.db && fs::exists(file, error);
        return opened;
    }
    attempt.db.reset();
    const fs::path aside = moveAside(file, error);
    if (aside.empty())
        return {nullptr, "the store cannot be used (" + attempt.problem + ") nor moved aside (" +
                             error.message() + ")"};
    messages << "corvane: cannot use the store " << file.string() << " (" << attempt.problem
             << "); moved it to " << aside.string() << " and started a fresh store\n";
    return databaseOf(open(file.string()));
}

StoreDatabase reopenStoreFile(const fs::path& file) {
    return databaseOf(open(file.string()));
}

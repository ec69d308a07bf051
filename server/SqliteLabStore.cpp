/*
 * Stores labs and numbered updates in two tables of an SQLite file. The constructor opens the
 * file, sets the lock timeout, switches to WAL and creates the tables. Each later operation
 * prepares a statement, binds its values from index 1 and steps it, and failed() turns an
 * unexpected step result into LabStoreError. Inserts skip an existing key, and sqlite3_changes
 * then tells whether a row was written.
 */
#include "server/SqliteLabStore.h"

#include "platform/store/SqliteStatement.h"
#include "server/RowList.h"

namespace {

constexpr const char* kSchema = "CREATE TABLE IF NOT EXISTS labs ("
                                "  id TEXT PRIMARY KEY, content TEXT NOT NULL,"
                                "  stored_at TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP);"
                                "CREATE TABLE IF NOT EXISTS updates ("
                                "  version INTEGER PRIMARY KEY,"
                                "  substance_rows TEXT NOT NULL, reaction_rows TEXT NOT NULL);";

// A statement that must prepare; its failure is the store's.
struct Statement : SqliteStatement {
    // The base is fully built when this throws, so its destructor still runs.
    Statement(sqlite3* db, const char* sql) : SqliteStatement(db, sql) {
        if (!prepared()) throw LabStoreError(std::string("cannot prepare: ") + sqlite3_errmsg(db));
    }
};

} // namespace

SqliteLabStore::SqliteLabStore(const std::filesystem::path& folder) {
    std::error_code error;
    // This overload reports through `error` instead of throwing. A folder that could not be made
    // shows as a failure to open the file below.
    std::filesystem::create_directories(folder, error);
    const std::string file = (folder / kFileName).string();
    if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK)
        failed("cannot open " + file);
    // Comes before the first statements, since switching to WAL and making the tables can already
    // meet another process's lock.
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    run("PRAGMA journal_mode=WAL");
    run(kSchema);
}

SqliteLabStore::~SqliteLabStore() {
    sqlite3_close(db_);
}

void SqliteLabStore::run(const char* sql) {
    if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) failed(sql);
}

// sqlite3_errmsg describes the latest call on the connection, so this has to run before any other
// call on db_. The handle is null only when SQLite could not allocate it.
void SqliteLabStore::failed(const std::string& what) {
    throw LabStoreError(what + ": " + (db_ ? sqlite3_errmsg(db_) : "out of memory"));
}

LabPut SqliteLabStore::putLab(const std::string& id, const std::string& content) {
    Statement insert(db_, "INSERT INTO labs (id, content) VALUES (?1, ?2) "
                          "ON CONFLICT (id) DO NOTHING");
    insert.bind(1, id);
    insert.bind(2, content);
    if (insert.step() != SQLITE_DONE) failed("cannot store a lab");
    // Counts the rows of the latest finished write on this connection: 1 for a new id, 0 when the
    // conflict clause skipped it. Read it before any other write.
    if (sqlite3_changes(db_) == 1) return LabPut::stored;
    return lab(id) == content ? LabPut::alreadyStored : LabPut::conflict;
}

std::optional<std::string> SqliteLabStore::lab(const std::string& id) {
    Statement select(db_, "SELECT content FROM labs WHERE id = ?1");
    select.bind(1, id);
    const int step = select.step();
    // DONE on the first step means no row has this id, which is an answer and not an error.
    // Anything else but ROW, such as a lock held past the timeout, throws.
    if (step == SQLITE_DONE) return std::nullopt;
    if (step != SQLITE_ROW) failed("cannot read a lab");
    return select.text(0);
}

std::int64_t SqliteLabStore::newestVersion() {
    Statement select(db_, "SELECT COALESCE(MAX(version), 0) FROM updates");
    if (select.step() != SQLITE_ROW) failed("cannot read the versions");
    return std::stoll(select.text(0));
}

std::vector<PublishedUpdate> SqliteLabStore::updatesAfter(std::int64_t version) {
    // The version is passed as a decimal string; the CAST makes the comparison one of integers.
    Statement select(db_, "SELECT version, substance_rows, reaction_rows FROM updates "
                          "WHERE version > CAST(?1 AS INTEGER) ORDER BY version");
    select.bind(1, std::to_string(version));
    std::vector<PublishedUpdate> updates;
    int step = 0;
    while ((step = select.step()) == SQLITE_ROW)
        updates.push_back(
            {std::stoll(select.text(0)), rowListOf(select.text(1)), rowListOf(select.text(2))});
    // The loop ends on any result but a row. Only DONE means the list is complete, so a failure
    // halfway throws instead of returning part of the updates.
    if (step != SQLITE_DONE) failed("cannot read the updates");
    return updates;
}

std::optional<std::int64_t>
SqliteLabStore::publishAfter(std::int64_t newest, const std::vector<std::string>& substanceRows,
                             const std::vector<std::string>& reactionRows) {
    // Versions follow one another, so the next one is free exactly while `newest` is newest.
    Statement insert(db_, "INSERT INTO updates (version, substance_rows, reaction_rows) "
                          "VALUES (CAST(?1 AS INTEGER), ?2, ?3) ON CONFLICT (version) DO NOTHING");
    insert.bind(1, std::to_string(newest + 1));
    insert.bind(2, rowListText(substanceRows));
    insert.bind(3, rowListText(reactionRows));
    if (insert.step() != SQLITE_DONE) failed("cannot publish the update");
    // With newest = 4 this tries version 5. If another process has published 5 already, nothing
    // changes and the caller gets none.
    if (sqlite3_changes(db_) != 1) return std::nullopt;
    return newest + 1;
}

/*
 * Stores labs and numbered updates in two PostgreSQL tables over a single libpq connection. The
 * constructor connects and creates the tables; from then on the store's methods go through
 * query(), which restores a connection known to be lost, runs one SQL string and turns an
 * unexpected status into LabStoreError. Both inserts use ON CONFLICT DO NOTHING with RETURNING, so
 * the database settles a race between instances and the number of rows returned tells this one
 * whether it won.
 */
#include "server/PostgresLabStore.h"

#include "server/RowList.h"

#include <memory>

namespace {

// Two commands in one string: PQexec accepts that, PQexecParams does not. query() takes the PQexec
// path because the constructor passes no values.
constexpr const char* kSchema = "CREATE TABLE IF NOT EXISTS labs ("
                                "  id TEXT PRIMARY KEY, content TEXT NOT NULL,"
                                "  stored_at TIMESTAMPTZ NOT NULL DEFAULT now());"
                                "CREATE TABLE IF NOT EXISTS updates ("
                                "  version BIGINT PRIMARY KEY,"
                                "  substance_rows TEXT NOT NULL, reaction_rows TEXT NOT NULL)";

// libpq ends its messages with a newline, which is cut off here. The connection is null only when
// libpq could not allocate it, and then there is no message to ask for.
std::string errorOf(PGconn* connection) {
    std::string message = connection ? PQerrorMessage(connection) : "out of memory";
    while (!message.empty() && (message.back() == '\n' || message.back() == ' '))
        message.pop_back();
    return message;
}

} // namespace

// Owns the PGresult and frees it with PQclear, so a Result can be moved but not copied. text()
// copies the bytes out, and the string stays valid after the Result is gone.
struct PostgresLabStore::Result {
    std::unique_ptr<PGresult, decltype(&PQclear)> result{nullptr, &PQclear};

    int rows() const { return PQntuples(result.get()); }
    std::string text(int row, int column) const {
        return {PQgetvalue(result.get(), row, column),
                static_cast<size_t>(PQgetlength(result.get(), row, column))};
    }
};

PostgresLabStore::PostgresLabStore(std::string url) : url_(std::move(url)) {
    connection_ = PQconnectdb(url_.c_str());
    if (PQstatus(connection_) != CONNECTION_OK)
        throw LabStoreError("cannot connect to the database: " + errorOf(connection_));
    // A notice such as "relation already exists" is no news on the service's output.
    PQsetNoticeProcessor(
        connection_, [](void*, const char*) {}, nullptr);
    query(kSchema, {}, PGRES_COMMAND_OK);
}

PostgresLabStore::~PostgresLabStore() {
    PQfinish(connection_);
}

void PostgresLabStore::reconnectIfLost() {
    // PQstatus reports what libpq last saw and does not probe the server. A connection dropped
    // while idle is noticed by the statement that fails on it, and the next query() resets it.
    if (PQstatus(connection_) == CONNECTION_OK) return;
    PQreset(connection_);
    if (PQstatus(connection_) != CONNECTION_OK)
        throw LabStoreError("lost the database: " + errorOf(connection_));
}

PostgresLabStore::Result PostgresLabStore::query(const char* sql,
                                                 const std::vector<std::string>& values,
                                                 ExecStatusType wanted) {
    reconnectIfLost();
    std::vector<const char*> texts;
    std::vector<int> lengths;
    // The pointers borrow from `values`, which must stay unchanged until PQexecParams returns.
    for (const auto& value : values) {
        texts.push_back(value.c_str());
        lengths.push_back(static_cast<int>(value.size()));
    }
    Result result;
    // The null types leave the server to infer each parameter and the null formats make them all
    // text, hence the $1::bigint casts where versions are passed.
    if (values.empty()) result.result.reset(PQexec(connection_, sql));
    else
        result.result.reset(PQexecParams(connection_, sql, static_cast<int>(values.size()), nullptr,
                                         texts.data(), lengths.data(), nullptr, 0));
    // A null result counts as PGRES_FATAL_ERROR, so running out of memory in libpq ends here too.
    if (PQresultStatus(result.result.get()) != wanted)
        throw LabStoreError("database: " + errorOf(connection_));
    return result;
}

LabPut PostgresLabStore::putLab(const std::string& id, const std::string& content) {
    const auto inserted = query("INSERT INTO labs (id, content) VALUES ($1, $2) "
                                "ON CONFLICT (id) DO NOTHING RETURNING id",
                                {id, content});
    if (inserted.rows() == 1) return LabPut::stored;
    // No row came back, so the id is taken. With "x" stored under it, putting "x" again gives
    // alreadyStored and putting "y" gives conflict; the stored text stays as it was.
    return lab(id) == content ? LabPut::alreadyStored : LabPut::conflict;
}

std::optional<std::string> PostgresLabStore::lab(const std::string& id) {
    const auto found = query("SELECT content FROM labs WHERE id = $1", {id});
    if (found.rows() == 0) return std::nullopt;
    return found.text(0, 0);
}

std::int64_t PostgresLabStore::newestVersion() {
    // MAX over an empty table is NULL; COALESCE makes it 0, so there is one row of digits to parse
    // even before the first update.
    return std::stoll(query("SELECT COALESCE(MAX(version), 0) FROM updates", {}).text(0, 0));
}

std::vector<PublishedUpdate> PostgresLabStore::updatesAfter(std::int64_t version) {
    const auto found = query("SELECT version, substance_rows, reaction_rows FROM updates "
                             "WHERE version > $1::bigint ORDER BY version",
                             {std::to_string(version)});
    std::vector<PublishedUpdate> updates;
    updates.reserve(static_cast<size_t>(found.rows()));
    for (int row = 0; row < found.rows(); ++row)
        updates.push_back({std::stoll(found.text(row, 0)), rowListOf(found.text(row, 1)),
                           rowListOf(found.text(row, 2))});
    return updates;
}

std::optional<std::int64_t>
PostgresLabStore::publishAfter(std::int64_t newest, const std::vector<std::string>& substanceRows,
                               const std::vector<std::string>& reactionRows) {
    // Versions follow one another, so the next one is free exactly while `newest` is newest.
    const auto inserted =
        query("INSERT INTO updates (version, substance_rows, reaction_rows) "
              "VALUES ($1::bigint, $2, $3) ON CONFLICT (version) DO NOTHING RETURNING version",
              {std::to_string(newest + 1), rowListText(substanceRows), rowListText(reactionRows)});
    // If two instances both hold newest = 7, both try to insert 8. One gets its row back and
    // returns 8; the other gets no row and returns none, with nothing written.
    if (inserted.rows() != 1) return std::nullopt;
    return newest + 1;
}

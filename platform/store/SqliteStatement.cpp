/*
 * Wraps one SQLite statement from preparing to finalizing. Values are bound, step runs the
 * statement or fetches the next row, and text reads from the current row; restart comes before
 * binding again for another run. A statement that failed to prepare stays null, and step then
 * reports SQLITE_MISUSE.
 */
#include "platform/store/SqliteStatement.h"

SqliteStatement::SqliteStatement(sqlite3* db, const char* sql) {
    if (sqlite3_prepare_v2(db, sql, -1, &statement_, nullptr) != SQLITE_OK) {
        sqlite3_finalize(statement_);
        statement_ = nullptr;
    }
}

SqliteStatement::~SqliteStatement() {
    sqlite3_finalize(statement_);
}

void SqliteStatement::restart() {
    // A reset alone keeps the bound values, so they are cleared separately.
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
}

// Positions count from 1, unlike the columns in text, which count from 0. SQLITE_TRANSIENT makes
// SQLite take its own copy, so `text` may go away before step.
void SqliteStatement::bind(int position, const std::string& text) {
    sqlite3_bind_text(statement_, position, text.data(), static_cast<int>(text.size()),
                      SQLITE_TRANSIENT);
}

int SqliteStatement::step() {
    return statement_ ? sqlite3_step(statement_) : SQLITE_MISUSE;
}

std::string SqliteStatement::text(int column) const {
    // The text is asked for before its size, since fetching it may convert the value and change
    // the byte count. The bytes are copied out because the pointer does not survive the next step;
    // a NULL column gives an empty string.
    const auto* bytes = sqlite3_column_text(statement_, column);
    const int size = sqlite3_column_bytes(statement_, column);
    return bytes ? std::string(reinterpret_cast<const char*>(bytes), static_cast<size_t>(size))
                 : std::string();
}

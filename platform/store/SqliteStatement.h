#pragma once

#include <sqlite3.h>
#include <string>

// One prepared SQL statement with its values bound by position.
class SqliteStatement {
  public:
    SqliteStatement(sqlite3* db, const char* sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    bool prepared() const { return statement_ != nullptr; }
    // Clears the previous run and its bindings.
    void restart();
    void bind(int position, const std::string& text);
    // SQLITE_ROW while rows come, SQLITE_DONE at the end, an error code otherwise.
    int step();
    std::string text(int column) const;

  private:
    sqlite3_stmt* statement_ = nullptr;
};

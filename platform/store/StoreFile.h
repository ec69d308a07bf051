#pragma once

#include <filesystem>
#include <iosfwd>
#include <memory>
#include <sqlite3.h>
#include <string>

struct SqliteCloser {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using SqliteHandle = std::unique_ptr<sqlite3, SqliteCloser>;

// The database behind a store.
struct StoreDatabase {
    SqliteHandle db;         // none when the file could not be opened at all
    std::string cannotWrite; // why changes cannot be written now; empty when they can
    bool unread = false;     // a store file is there that could not be read now
};

// Opens the store file for reading and writing, creating it when it is new. A file that
// cannot be read as a store of ours (no SQLite file, another program's database, damaged) is
// moved aside and a fresh store takes its place; both are told on `messages`. A store that
// can be read but not written now (a full disk, a read-only file or folder) stays as it is.
StoreDatabase openStoreFile(const std::filesystem::path& file, std::ostream& messages);

// Opens the store file again to write what could not be written before; never moves it.
StoreDatabase reopenStoreFile(const std::filesystem::path& file);

// A plain account of why a write failed, from its SQLite result code.
std::string writeProblem(sqlite3* db, int code);

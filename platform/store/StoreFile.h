#pragma once

#include <filesystem>
#include <iosfwd>
#include <memory>
#include <sqlite3.h>

struct SqliteCloser {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using SqliteHandle = std::unique_ptr<sqlite3, SqliteCloser>;

// The database behind a store, ready for reading and writing records.
struct StoreDatabase {
    SqliteHandle db;
    bool persistent = false; // false when only memory could be had
};

// Opens the store file, creating it when it is new. A file that is no usable store (damaged,
// foreign, read-only) is moved aside and a fresh store takes its place; when no file can be
// used at all the store lives in memory. Each of these is told on `messages`.
StoreDatabase openStoreFile(const std::filesystem::path& file, std::ostream& messages);

#pragma once

#include "platform/store/LocalStore.h"

#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <set>

// The local store kept in one SQLite file. A flush is one transaction, so a crash or a kill
// at any moment leaves each record as it was before or after a flush.
class SqliteStore : public LocalStore {
  public:
    // The store file inside a data folder.
    static std::filesystem::path fileIn(const std::filesystem::path& dataFolder);

    // Opens the file, or starts afresh when it cannot be used (see openStoreFile); problems
    // are told on `messages`.
    explicit SqliteStore(const std::filesystem::path& file, std::ostream& messages = std::cerr);
    ~SqliteStore() override;
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    nlohmann::json values(const std::string& record) const override;
    void set(const std::string& record, const std::string& key, nlohmann::json value) override;
    bool flush(const std::string& record) override;

    // False when no file could be used and the store lives in memory only.
    bool persistent() const;

  private:
    struct Database;
    nlohmann::json& cached(const std::string& record) const;

    std::unique_ptr<Database> database_;
    std::ostream& messages_;
    mutable std::map<std::string, nlohmann::json> records_;
    std::map<std::string, std::set<std::string>> unflushed_;
    bool failing_ = false; // a failed flush was told and none has succeeded since
};

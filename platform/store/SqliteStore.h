#pragma once

#include "platform/store/LocalStore.h"

#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <set>

// The local store kept in one SQLite file. A flush is one transaction, so a crash or a kill
// at any moment leaves each record as it was before or after a flush. When the file cannot
// be written now (a full disk, a read-only file or folder) the store still reads it, keeps
// the changes in memory and tries again at every flush; "Changes cannot be saved: ..." is
// told once on `messages` and to whoever listens, until a write succeeds again.
class SqliteStore : public LocalStore {
  public:
    // The store file inside a data folder.
    static std::filesystem::path fileIn(const std::filesystem::path& dataFolder);

    // Opens the file, or moves it aside when it is no store of ours (see openStoreFile);
    // problems are told on `messages`.
    explicit SqliteStore(const std::filesystem::path& file, std::ostream& messages = std::cerr);
    ~SqliteStore() override;
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    nlohmann::json values(const std::string& record) const override;
    void set(const std::string& record, const std::string& key, nlohmann::json value) override;
    bool flushTogether(const std::vector<std::string>& records) override;

    // False when the file could not be opened at all and the store lives in memory for now.
    bool persistent() const;
    // Why changes cannot be saved now; empty when they can.
    const std::string& cannotSave() const { return cannotSave_; }
    void onCannotSave(CannotSave listener) override;

  private:
    struct Database;
    nlohmann::json& cached(const std::string& record) const;
    bool write(const std::set<std::string>& records);
    void reopenIfItCannotWrite();
    void tell(const std::string& problem);

    std::filesystem::path file_;
    std::unique_ptr<Database> database_;
    std::ostream& messages_;
    mutable std::map<std::string, nlohmann::json> records_;
    // The changed values as they will be written, by record and key.
    std::map<std::string, std::map<std::string, std::string>> unflushed_;
    std::set<std::string> waiting_; // records whose flush failed; they go with the next one
    std::string cannotSave_;
    CannotSave listener_;
};

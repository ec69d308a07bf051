#pragma once

#include "server/LabStore.h"

#include <filesystem>
#include <sqlite3.h>

// The service's store in one SQLite file of the data folder, in WAL mode so that readers
// never wait for a writer; other processes on the same machine may share the file.
class SqliteLabStore : public LabStore {
  public:
    static constexpr const char* kFileName = "cloud.sqlite";
    static constexpr int kBusyTimeoutMs = 5000;

    // Opens or makes the store in the folder (made when missing); throws LabStoreError.
    explicit SqliteLabStore(const std::filesystem::path& folder);
    ~SqliteLabStore() override;
    SqliteLabStore(const SqliteLabStore&) = delete;
    SqliteLabStore& operator=(const SqliteLabStore&) = delete;

    LabPut putLab(const std::string& id, const std::string& content) override;
    std::optional<std::string> lab(const std::string& id) override;
    std::int64_t newestVersion() override;
    std::vector<PublishedUpdate> updatesAfter(std::int64_t version) override;
    std::optional<std::int64_t> publishAfter(std::int64_t newest,
                                             const std::vector<std::string>& substanceRows,
                                             const std::vector<std::string>& reactionRows) override;

  private:
    void run(const char* sql);
    [[noreturn]] void failed(const std::string& what);

    sqlite3* db_ = nullptr;
};

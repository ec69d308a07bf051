#pragma once

#include "server/LabStore.h"

#include <libpq-fe.h>
#include <string>
#include <vector>

// The service's store in a PostgreSQL database, which several service instances may share.
// Every query is parameterised.
class PostgresLabStore : public LabStore {
  public:
    // Connects and makes the tables when missing; throws LabStoreError (without the address,
    // which may hold a password).
    explicit PostgresLabStore(std::string url);
    ~PostgresLabStore() override;
    PostgresLabStore(const PostgresLabStore&) = delete;
    PostgresLabStore& operator=(const PostgresLabStore&) = delete;

    LabPut putLab(const std::string& id, const std::string& content) override;
    std::optional<std::string> lab(const std::string& id) override;
    std::int64_t newestVersion() override;
    std::vector<PublishedUpdate> updatesAfter(std::int64_t version) override;
    std::optional<std::int64_t> publishAfter(std::int64_t newest,
                                             const std::vector<std::string>& substanceRows,
                                             const std::vector<std::string>& reactionRows) override;

  private:
    struct Result;
    // Runs the statement with its text values; the result must have the status wanted.
    Result query(const char* sql, const std::vector<std::string>& values,
                 ExecStatusType wanted = PGRES_TUPLES_OK);
    // Connects again when the connection was lost.
    void reconnectIfLost();

    std::string url_;
    PGconn* connection_ = nullptr;
};

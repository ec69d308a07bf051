#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

// One published database update: its version and its rows in the answer's row format.
struct PublishedUpdate {
    std::int64_t version = 0;
    std::vector<std::string> substanceRows;
    std::vector<std::string> reactionRows;
};

// What came of storing a shared lab.
enum class LabPut {
    stored,        // new under its id
    alreadyStored, // the id already held this very content
    conflict,      // the id already holds other content; nothing changed
};

// A storage failure (the database cannot be reached or written).
struct LabStoreError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Where the service keeps shared labs by id and database updates by version. Every write is
// one transaction; several service instances may share one store. Failures throw
// LabStoreError.
class LabStore {
  public:
    virtual ~LabStore() = default;

    virtual LabPut putLab(const std::string& id, const std::string& content) = 0;
    virtual std::optional<std::string> lab(const std::string& id) = 0;

    // 0 before any update.
    virtual std::int64_t newestVersion() = 0;
    // The updates of versions above `version`, oldest first.
    virtual std::vector<PublishedUpdate> updatesAfter(std::int64_t version) = 0;
    // Adds the rows under the version after `newest` and returns it; none, and nothing
    // changed, when another update has taken that version, so that an update goes out only
    // after the updates it was checked against.
    virtual std::optional<std::int64_t>
    publishAfter(std::int64_t newest, const std::vector<std::string>& substanceRows,
                 const std::vector<std::string>& reactionRows) = 0;
    // Adds the rows under the next version, whatever came before, and returns it.
    std::int64_t publish(const std::vector<std::string>& substanceRows,
                         const std::vector<std::string>& reactionRows) {
        for (;;)
            if (auto version = publishAfter(newestVersion(), substanceRows, reactionRows))
                return *version;
    }
};

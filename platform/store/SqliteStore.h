#pragma once

#include "platform/store/LocalStore.h"
#include "platform/store/StoreWriter.h"

#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

// The local store kept in one SQLite file, read whole when it is opened. A flush is one
// transaction, so a crash or a kill at any moment leaves each record as it was before or
// after a flush. Flushes are written by a writer thread in the order they were asked for; a
// flush asked while a background write goes on is queued behind it. When the file cannot be
// written now (a full disk, a read-only file or folder) the store still reads it, keeps the
// changes in memory and tries again at every flush; "Changes cannot be saved: ..." is told
// once on `messages` and to whoever listens, until a write succeeds again. A store file that
// could not be read at the open (another program held it, say) is not written in that run at
// all. Used from one thread.
class SqliteStore : public LocalStore {
  public:
    // The store file inside a data folder.
    static std::filesystem::path fileIn(const std::filesystem::path& dataFolder);

    // Opens the file, or moves it aside when it is no store of ours (see openStoreFile);
    // problems are told on `messages`.
    explicit SqliteStore(const std::filesystem::path& file, std::ostream& messages = std::cerr);
    // Finishes every write asked for; their outcomes are logged but heard by no one.
    ~SqliteStore() override;
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    nlohmann::json values(const std::string& record) const override;
    void set(const std::string& record, const std::string& key, nlohmann::json value) override;
    bool flushTogether(const std::vector<std::string>& records) override;
    void flushTogetherInBackground(const std::vector<std::string>& records,
                                   std::function<void(bool written)> written) override;
    bool finishWrites() override;
    void waitForWrites() override;

    // False when the file could not be opened at all and the store lives in memory for now.
    bool persistent() const;
    // Why changes cannot be saved now; empty when they can.
    const std::string& cannotSave() const { return cannotSave_; }
    void onCannotSave(CannotSave listener) override;

  private:
    struct Opened;
    using Written = std::function<void(bool written)>;
    SqliteStore(const std::filesystem::path& file, std::ostream& messages, Opened opened);
    nlohmann::json& cached(const std::string& record);
    // What a flush of these records writes: those of them with changes, and the records
    // whose write failed.
    std::set<std::string> dueOf(const std::set<std::string>& records) const;
    // Hands the changes of the records due with these to the writer; `hearers` hear at once
    // when there is nothing to write.
    void begin(const std::set<std::string>& records, std::vector<Written> hearers);
    // Keeps a flush asked while a write goes on, to start when it ends.
    void queue(const std::set<std::string>& records, std::vector<Written> hearers);
    // Takes in the outcome of the write that ended, starts the queued flush and tells who
    // waited for the write.
    void takeIn(const std::string& problem);
    void tell(const std::string& problem);

    std::filesystem::path file_;
    bool persistent_ = false; // the file could be opened
    bool unread_ = false;     // the file could not be read at the open: never written
    std::ostream& messages_;
    std::map<std::string, nlohmann::json> records_; // every value, flushed or not
    StoreRows unflushed_;                           // changes not handed to the writer yet
    std::set<std::string> waiting_; // records whose write failed; they go with the next one
    bool writing_ = false;          // a write goes on
    std::shared_ptr<const StoreRows> inWrite_; // what the writer writes, kept for a failure
    std::vector<Written> hearing_;             // who waits for the write that goes on
    std::set<std::string> queued_;             // records asked to flush while a write goes on
    std::vector<Written> queuedHearing_;       // who waits for the queued flush
    std::string cannotSave_;
    CannotSave listener_;
    StoreWriter writer_;
};

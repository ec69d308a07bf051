#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

// Named records of keyed values that outlive the program. A change is held in memory until
// its record is flushed; a flush writes the record's changes all at once or not at all.
class LocalStore {
  public:
    using CannotSave = std::function<void(const std::string& problem)>;

    virtual ~LocalStore() = default;

    // Every value of the record, keyed by name, flushed or not; an empty object for a
    // record that holds nothing.
    virtual nlohmann::json values(const std::string& record) const = 0;
    virtual void set(const std::string& record, const std::string& key, nlohmann::json value) = 0;
    // Writes the changes of the records all at once or not at all; false when they could not
    // be written (they stay pending, and the next flush tries again). A store that writes in
    // the background queues a flush asked while a write goes on behind it and returns true;
    // its outcome is told as any other (onCannotSave), and on failure it stays pending.
    virtual bool flushTogether(const std::vector<std::string>& records) = 0;
    bool flush(const std::string& record) { return flushTogether({record}); }
    // As flushTogether, but the caller need not wait for the disk: `written` hears whether
    // the changes were written, on the calling thread, at once or from a later finishWrites
    // or waitForWrites. Writes keep the order in which they were asked for.
    // NOLINTBEGIN(performance-unnecessary-value-param): overrides keep the callback
    virtual void flushTogetherInBackground(const std::vector<std::string>& records,
                                           std::function<void(bool written)> written) {
        const bool done = flushTogether(records);
        if (written) written(done);
    }
    // NOLINTEND(performance-unnecessary-value-param)
    // Takes in the writes that ended: tells their outcomes and starts the queued ones. True
    // while a write still goes on. Meant to be called often (once a frame).
    virtual bool finishWrites() { return false; }
    // Waits until every write asked for has ended, and takes them in.
    virtual void waitForWrites() {}
    // Hears "Changes cannot be saved: ..." each time saving stops working (at once when it
    // does not work now), and an empty text when it works again; none to stop listening.
    // NOLINTNEXTLINE(performance-unnecessary-value-param): overrides keep the listener
    virtual void onCannotSave(CannotSave) {}

    // One value of a record; null when the record has no such key.
    nlohmann::json value(const std::string& record, const std::string& key) const {
        const auto all = values(record);
        auto it = all.find(key);
        return it == all.end() ? nlohmann::json() : *it;
    }
};

#pragma once

#include "platform/store/LocalStore.h"

#include <map>

// A store that lives only as long as the program, for tests of the model. It keeps what was
// flushed apart from what was only set, so a test can see what a crash would leave.
class MemoryStore : public LocalStore {
  public:
    nlohmann::json values(const std::string& record) const override {
        auto it = pending_.find(record);
        return it == pending_.end() ? nlohmann::json::object() : it->second;
    }

    void set(const std::string& record, const std::string& key, nlohmann::json value) override {
        auto& values = pending_[record];
        if (!values.is_object()) values = nlohmann::json::object();
        values[key] = std::move(value);
    }

    bool flushTogether(const std::vector<std::string>& records) override {
        for (const auto& record : records)
            if (auto it = pending_.find(record); it != pending_.end())
                flushed_[record] = it->second;
        return true;
    }

    // The store as a new run would find it if this one were killed now.
    MemoryStore afterCrash() const {
        MemoryStore next;
        next.pending_ = flushed_;
        next.flushed_ = flushed_;
        return next;
    }

  private:
    std::map<std::string, nlohmann::json> pending_;
    std::map<std::string, nlohmann::json> flushed_;
};

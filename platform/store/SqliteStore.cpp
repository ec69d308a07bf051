#include "platform/store/SqliteStore.h"

#include "platform/store/SqliteStatement.h"
#include "platform/store/StoreFile.h"

namespace {

// Every record of a store, keyed by name; values that do not parse are passed over.
std::map<std::string, nlohmann::json> recordsIn(sqlite3* db) {
    std::map<std::string, nlohmann::json> records;
    if (!db) return records;
    SqliteStatement read(db, "SELECT record, key, value FROM record_value");
    if (!read.prepared()) return records;
    while (read.step() == SQLITE_ROW) {
        auto value = nlohmann::json::parse(read.text(2), nullptr, false);
        if (value.is_discarded()) continue;
        auto [record, added] = records.try_emplace(read.text(0), nlohmann::json::object());
        record->second[read.text(1)] = std::move(value);
    }
    return records;
}

} // namespace

// The store file as it was opened and read.
struct SqliteStore::Opened {
    explicit Opened(StoreDatabase opened)
        : records(recordsIn(opened.db.get())), persistent(opened.db != nullptr),
          unread(opened.unread), cannotWrite(opened.cannotWrite), file(std::move(opened)) {}

    std::map<std::string, nlohmann::json> records;
    bool persistent = false;
    bool unread = false;
    std::string cannotWrite;
    StoreDatabase file;
};

std::filesystem::path SqliteStore::fileIn(const std::filesystem::path& dataFolder) {
    return dataFolder / "store.sqlite3";
}

SqliteStore::SqliteStore(const std::filesystem::path& file, std::ostream& messages)
    : SqliteStore(file, messages, Opened(openStoreFile(file, messages))) {}

// The file is read whole before the writer takes over its connection, so no read ever waits
// for a write.
SqliteStore::SqliteStore(const std::filesystem::path& file, std::ostream& messages, Opened opened)
    : file_(file), persistent_(opened.persistent), unread_(opened.unread), messages_(messages),
      records_(std::move(opened.records)), writer_(file, std::move(opened.file)) {
    if (!opened.cannotWrite.empty()) tell(opened.cannotWrite);
}

SqliteStore::~SqliteStore() {
    listener_ = nullptr;
    hearing_.clear();
    queuedHearing_.clear();
    waitForWrites();
}

bool SqliteStore::persistent() const {
    return persistent_;
}

void SqliteStore::onCannotSave(CannotSave listener) {
    listener_ = std::move(listener);
    if (listener_ && !cannotSave_.empty()) listener_("Changes cannot be saved: " + cannotSave_);
}

nlohmann::json& SqliteStore::cached(const std::string& record) {
    return records_.try_emplace(record, nlohmann::json::object()).first->second;
}

nlohmann::json SqliteStore::values(const std::string& record) const {
    auto it = records_.find(record);
    return it == records_.end() ? nlohmann::json::object() : it->second;
}

void SqliteStore::set(const std::string& record, const std::string& key, nlohmann::json value) {
    // Text that is not UTF-8 is kept with replacement characters rather than failing.
    unflushed_[record][key] = value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    cached(record)[key] = std::move(value);
}

bool SqliteStore::flushTogether(const std::vector<std::string>& records) {
    finishWrites();
    // Behind a write that goes on, the flush is queued and its outcome told as any other.
    if (writing_) {
        flushTogetherInBackground(records, {});
        return true;
    }
    bool written = true;
    flushTogetherInBackground(records, [&written](bool ok) { written = ok; });
    waitForWrites();
    return written;
}

void SqliteStore::flushTogetherInBackground(const std::vector<std::string>& records,
                                            std::function<void(bool written)> written) {
    finishWrites();
    const std::set<std::string> asked(records.begin(), records.end());
    std::vector<Written> hearers;
    if (written) hearers.push_back(std::move(written));
    if (writing_) queue(asked, std::move(hearers));
    else
        begin(asked, std::move(hearers));
}

bool SqliteStore::finishWrites() {
    if (!writing_) return false;
    if (auto problem = writer_.outcome()) takeIn(*problem);
    return writing_;
}

void SqliteStore::waitForWrites() {
    while (writing_) takeIn(writer_.wait());
}

std::set<std::string> SqliteStore::dueOf(const std::set<std::string>& records) const {
    std::set<std::string> due = waiting_;
    for (const auto& record : records)
        if (unflushed_.contains(record)) due.insert(record);
    return due;
}

void SqliteStore::begin(const std::set<std::string>& records, std::vector<Written> hearers) {
    // A run that could not read its store file writes nothing to it: what it has was not read
    // from the file, and would take the place of what the file holds.
    if (unread_) {
        for (const auto& hearer : hearers) hearer(false);
        return;
    }
    const auto due = dueOf(records);
    if (due.empty()) {
        for (const auto& hearer : hearers) hearer(true);
        return;
    }
    auto rows = std::make_shared<StoreRows>();
    for (const auto& record : due)
        if (auto it = unflushed_.find(record); it != unflushed_.end())
            rows->insert(unflushed_.extract(it));
    waiting_.clear();
    inWrite_ = rows;
    hearing_ = std::move(hearers);
    writing_ = true;
    writer_.start(std::move(rows));
}

void SqliteStore::queue(const std::set<std::string>& records, std::vector<Written> hearers) {
    queued_.insert(records.begin(), records.end());
    for (auto& hearer : hearers) queuedHearing_.push_back(std::move(hearer));
}

void SqliteStore::takeIn(const std::string& problem) {
    const bool written = problem.empty();
    if (!written) {
        // The changes go back to wait for the next flush, under any made since.
        for (const auto& [record, changes] : *inWrite_) {
            waiting_.insert(record);
            for (const auto& [key, text] : changes) unflushed_[record].try_emplace(key, text);
        }
    } else if (!persistent_) {
        // The file can be opened now: what it holds is found beside this run's changes.
        for (auto& [record, values] : recordsIn(reopenStoreFile(file_).db.get()))
            records_.try_emplace(record, std::move(values));
        persistent_ = true;
    }
    inWrite_.reset();
    writing_ = false;
    tell(problem);
    const auto heard = std::exchange(hearing_, {});
    if (!queued_.empty() || !queuedHearing_.empty())
        begin(std::exchange(queued_, {}), std::exchange(queuedHearing_, {}));
    for (const auto& hearer : heard) hearer(written);
}

void SqliteStore::tell(const std::string& problem) {
    if (problem == cannotSave_) return;
    const bool wasSaving = cannotSave_.empty();
    cannotSave_ = problem;
    if (problem.empty()) {
        messages_ << "corvane: changes are saved again (store " << file_.string() << ")\n";
    } else if (wasSaving) {
        messages_ << "corvane: Changes cannot be saved: " << problem << " (store " << file_.string()
                  << (unread_ ? "); they are kept for this run only\n"
                              : "); they are kept for this run and saved when it works again\n");
    } else {
        return;
    }
    if (listener_) listener_(problem.empty() ? problem : "Changes cannot be saved: " + problem);
}

#include "platform/store/SqliteStore.h"

#include "platform/store/SqliteStatement.h"
#include "platform/store/StoreFile.h"

struct SqliteStore::Database {
    explicit Database(StoreDatabase opened)
        : file(std::move(opened)),
          read(file.db.get(), "SELECT key, value FROM record_value WHERE record = ?1"),
          write(file.db.get(), "INSERT INTO record_value (record, key, value) VALUES (?1, ?2, ?3) "
                               "ON CONFLICT (record, key) DO UPDATE SET value = excluded.value") {}

    // Runs a statement; its result code.
    int exec(const char* sql) {
        if (!file.db) return SQLITE_CANTOPEN;
        return sqlite3_exec(file.db.get(), sql, nullptr, nullptr, nullptr);
    }

    // Whether writes can be tried on this connection: a file opened for writing, with the
    // layout of a store.
    bool canTryWrites() const {
        return file.db && write.prepared() && sqlite3_db_readonly(file.db.get(), "main") == 0;
    }

    StoreDatabase file;
    SqliteStatement read;
    SqliteStatement write;
};

std::filesystem::path SqliteStore::fileIn(const std::filesystem::path& dataFolder) {
    return dataFolder / "store.sqlite3";
}

SqliteStore::SqliteStore(const std::filesystem::path& file, std::ostream& messages)
    : file_(file), database_(std::make_unique<Database>(openStoreFile(file, messages))),
      messages_(messages) {
    if (!database_->file.cannotWrite.empty()) tell(database_->file.cannotWrite);
}

SqliteStore::~SqliteStore() = default;

bool SqliteStore::persistent() const {
    return database_->file.db != nullptr;
}

void SqliteStore::onCannotSave(CannotSave listener) {
    listener_ = std::move(listener);
    if (listener_ && !cannotSave_.empty()) listener_("Changes cannot be saved: " + cannotSave_);
}

nlohmann::json& SqliteStore::cached(const std::string& record) const {
    if (auto it = records_.find(record); it != records_.end()) return it->second;
    auto values = nlohmann::json::object();
    auto& read = database_->read;
    if (read.prepared()) {
        read.restart();
        read.bind(1, record);
        while (read.step() == SQLITE_ROW) {
            auto value = nlohmann::json::parse(read.text(1), nullptr, false);
            if (!value.is_discarded()) values[read.text(0)] = std::move(value);
        }
        read.restart();
    }
    return records_[record] = std::move(values);
}

nlohmann::json SqliteStore::values(const std::string& record) const {
    return cached(record);
}

void SqliteStore::set(const std::string& record, const std::string& key, nlohmann::json value) {
    // Text that is not UTF-8 is kept with replacement characters rather than failing.
    unflushed_[record][key] = value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    cached(record)[key] = std::move(value);
}

bool SqliteStore::flushTogether(const std::vector<std::string>& records) {
    std::set<std::string> due = waiting_;
    for (const auto& record : records)
        if (unflushed_.contains(record)) due.insert(record);
    if (due.empty()) return true;
    reopenIfItCannotWrite();
    if (!write(due)) {
        waiting_ = std::move(due);
        return false;
    }
    for (const auto& record : due) unflushed_.erase(record);
    waiting_.clear();
    if (!cannotSave_.empty()) tell({});
    return true;
}

bool SqliteStore::write(const std::set<std::string>& records) {
    auto& database = *database_;
    if (!database.canTryWrites()) {
        tell(database.file.cannotWrite.empty() ? "the store cannot be written"
                                               : database.file.cannotWrite);
        return false;
    }
    int code = database.exec("BEGIN IMMEDIATE");
    for (auto record = records.begin(); code == SQLITE_OK && record != records.end(); ++record) {
        for (const auto& [key, text] : unflushed_[*record]) {
            auto& write = database.write;
            write.restart();
            write.bind(1, *record);
            write.bind(2, key);
            write.bind(3, text);
            const int step = write.step();
            write.restart();
            if (step != SQLITE_DONE) {
                code = step;
                break;
            }
        }
    }
    if (code == SQLITE_OK) code = database.exec("COMMIT");
    if (code == SQLITE_OK) return true;
    const std::string problem = writeProblem(database.file.db.get(), code);
    if (!sqlite3_get_autocommit(database.file.db.get())) database.exec("ROLLBACK");
    tell(problem);
    return false;
}

void SqliteStore::reopenIfItCannotWrite() {
    if (database_->canTryWrites()) return;
    StoreDatabase reopened = reopenStoreFile(file_);
    // A file that still cannot be written keeps the connection that reads it.
    if (!reopened.db || !reopened.cannotWrite.empty()) {
        if (!reopened.cannotWrite.empty()) database_->file.cannotWrite = reopened.cannotWrite;
        return;
    }
    database_ = std::make_unique<Database>(std::move(reopened));
}

void SqliteStore::tell(const std::string& problem) {
    if (problem == cannotSave_) return;
    const bool wasSaving = cannotSave_.empty();
    cannotSave_ = problem;
    if (problem.empty()) {
        messages_ << "corvane: changes are saved again (store " << file_.string() << ")\n";
    } else if (wasSaving) {
        messages_ << "corvane: Changes cannot be saved: " << problem << " (store " << file_.string()
                  << "); they are kept for this run and saved when it works "
                     "again\n";
    } else {
        return;
    }
    if (listener_) listener_(problem.empty() ? problem : "Changes cannot be saved: " + problem);
}
